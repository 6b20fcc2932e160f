// The balloon over a dirty bed that shows the wanted item, on the guests' small stage: one bed
// free (dirty from the start), one locked, guests that walk in, sleep and redraw the want.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/core/ItemTypeExtension.h"
#include "game/guests/WantedItemBalloon.h"
#include "tests/game/guests/GuestStage.h"

namespace {

using engine::GameObject;
using test::ChildOf;

// The stage's bed with the balloon as the shipped bed carries it: the balloon above the bed and,
// in it, one icon per field item.
engine::Template BedWithBalloon() {
    return engine::Template("BedSlot", [](GameObject& root) {
        auto* controller = root.AddComponent<OpenConditionController>();
        controller->openConditionType = OpenConditionType::Bed;
        GameObject* complete = ChildOf(root, "CompleteModel");
        controller->completeModel = complete;
        controller->completeModelTransform = complete->GetTransform();
        GameObject* bedObject = ChildOf(*complete, "Bed");
        bedObject->SetTag("Bed");
        auto* bed = bedObject->AddComponent<Bed>();
        bed->baseModel = ChildOf(*bedObject, "Base");
        bed->sheetsModel = ChildOf(*bedObject, "Sheets");
        bed->yogosiModels = {ChildOf(*bedObject, "Mess")};
        controller->SetBed(bed);
        auto* cue = bedObject->AddComponent<WantedItemBalloon>();
        cue->balloon = ChildOf(*bedObject, "Cue", engine::Vector3(0.0f, 2.4f, 0.0f));
        GameObject* icons = ChildOf(*cue->balloon, "WantedItemBalloon");
        for (int i = 0; i < 4; ++i) cue->icons.push_back(ChildOf(*icons, "Icon" + std::to_string(i)));
    });
}

class WantedItemBalloonTest : public test::GuestStageTest {
protected:
    void BuildStage() override {
        test::BuildGuestStage();
        GameObject::FindWithTag("GameController")->GetComponent<Game>()->bedTemplate = BedWithBalloon();
    }
    std::vector<OpenConditionBedMaster> BedRows() const override {
        return {test::StageTables::Bed(1, 1, 1, 0), test::StageTables::Bed(1, 1, 2, 50)};
    }

    static WantedItemBalloon* CueOf(Bed* bed) { return bed->GetComponent<WantedItemBalloon>(); }
    // The field-item indexes whose icons the player sees over the bed.
    static std::vector<int> Shown(Bed* bed) {
        std::vector<int> shown;
        const WantedItemBalloon* cue = CueOf(bed);
        for (std::size_t i = 0; i < cue->icons.size(); ++i) {
            if (cue->icons[i]->ActiveInHierarchy()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }
    static std::vector<int> IndexOf(ItemType itemType) {
        return {ItemTypeExtension::GetFieldItemIndex(itemType)};
    }
};

TEST_F(WantedItemBalloonTest, ADirtyBedShowsItsWantedItemAndALockedBedNothing) {
    Bed* open = BedAt(0);
    Bed* locked = BedAt(1);
    ASSERT_FALSE(open->IsBlank());
    ASSERT_FALSE(locked->GetGameObject()->ActiveInHierarchy());

    EXPECT_EQ(Shown(open), IndexOf(open->TargetItemType()));
    EXPECT_TRUE(CueOf(open)->balloon->ActiveInHierarchy());
    EXPECT_TRUE(Shown(locked).empty());
    EXPECT_FALSE(CueOf(locked)->balloon->ActiveInHierarchy());
    Run(2.0);
    EXPECT_TRUE(Shown(locked).empty()) << "a bed not yet bought asks for nothing";
}

TEST_F(WantedItemBalloonTest, TheIconFollowsTheWantedItem) {
    Bed* bed = BedAt(0);
    for (const ItemType itemType :
         {ItemType::FieldItem3, ItemType::FieldItem2, ItemType::FieldItem4, ItemType::FieldItem1}) {
        bed->SetTargetItemType(itemType);
        RunFrames(1, kStep);
        EXPECT_EQ(Shown(bed), IndexOf(itemType)) << "wanting field item " << static_cast<int>(itemType);
        EXPECT_EQ(CueOf(bed)->ShownIndex(), IndexOf(itemType).front());
    }
}

TEST_F(WantedItemBalloonTest, CleaningPutsItAwayAndTheNextGuestsWantShowsWhenItWakes) {
    Bed* bed = BedAt(0);
    CleanAndSend(bed);
    RunFrames(1, kStep);
    EXPECT_TRUE(Shown(bed).empty()) << "a clean bed wants nothing";
    Run(0.2);
    EXPECT_FALSE(CueOf(bed)->balloon->ActiveSelf()) << "the balloon should have shrunk away";
    EXPECT_FLOAT_EQ(CueOf(bed)->balloon->GetTransform()->LocalScale().x, 1.0f)
        << "put away at its own size for the next showing";

    // The guest walks in, sleeps, gets up and leaves the bed dirty with a want of its own.
    for (int i = 0; i < 3000 && bed->IsBlank(); ++i) RunFrames(1, kStep);
    ASSERT_FALSE(bed->IsBlank()) << "the guest never got up";
    RunFrames(1, kStep);
    EXPECT_EQ(Shown(bed), IndexOf(bed->TargetItemType()));
    EXPECT_TRUE(CueOf(bed)->balloon->ActiveInHierarchy());
}

TEST_F(WantedItemBalloonTest, AnIndexWithoutAnIconIsOutOfRange) {
    WantedItemBalloon* cue = CueOf(BedAt(0));
    for (const int index : {-1, 4}) {
        try {
            cue->Show(index);
            ADD_FAILURE() << "Show(" << index << ") did not fail";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "itemIndex");
        }
    }
}

}  // namespace
