// The shipped stage with the shipped tables: the balloon over a dirty bed shows the wanted item
// in the carried item's own look, and a player whose full stack no bed wants gets rid of it at
// the bin and goes on to clean the bed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Game.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/Collectable.h"
#include "game/guests/Bed.h"
#include "game/player/Player.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Drives the shipped stage through its real frame loop and reads the result back from the scene
// and from the permanent store. SetUp opens the stage in play and looks up the game and the
// player, which the helpers and both tests then use. One test compares a bed's balloon icons with
// the pooled items and the shelf displays; the other moves the player between bed, shelf and bin
// by setting its position and letting frames pass. Field-item indices tie it together: the same
// index picks an icon, a shelf and a stock count.
class StageBinTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        OpenStagePlaying();
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player")->GetComponent<Player>();
    }

    // The icons over a bed, by field-item index.
    static std::vector<GameObject*> Icons(const Bed& bed) {
        // Child order under the balloon gives the index, so reordering those children breaks the
        // match with GetFieldItemIndex. A bed without the balloon yields an empty list.
        std::vector<GameObject*> icons;
        if (Transform* balloon = FindBelow(*bed.GetTransform(), "WantedItemBalloon")) {
            for (Transform* child : balloon->Children()) icons.push_back(child->GetGameObject());
        }
        return icons;
    }
    // Indices of the icons that are active together with all their parents; an icon under an
    // inactive bed is left out even if its own flag is on.
    static std::vector<int> Shown(const Bed& bed) {
        std::vector<int> shown;
        const std::vector<GameObject*> icons = Icons(bed);
        for (std::size_t i = 0; i < icons.size(); ++i)
            if (icons[i]->ActiveInHierarchy()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // A one-element list to compare with Shown, so a match means that this icon shows and no other
    // does.
    static std::vector<int> IndexOf(ItemType itemType) {
        return {ItemTypeExtension::GetFieldItemIndex(itemType)};
    }
    // A pooled item of the type, as the stack carries it.
    Collectable* PooledItem(ItemType itemType) const {
        // Takes the first match whether or not it is active, and gives null when the pool holds
        // none of the type.
        for (Transform* child : game->CollectableItemPool()->Children()) {
            auto* item = child->GetGameObject()->GetComponent<Collectable>();
            if (item && item->GetItemType() == itemType) return item;
        }
        return nullptr;
    }
    // Puts the character on the middle of an object's trigger volume, standing.
    void StandIn(const GameObject& object) {
        // The volume's centre can lie away from the object's own position, so the collider's
        // bounds are used. The object must have a collider.
        const engine::Bounds volume = object.GetComponent<engine::Collider>()->GetBounds();
        player->GetTransform()->SetPosition(Vector3(volume.center.x, 0.0f, volume.center.z));
        RunFrames(1);
    }
    int Carried(ItemType itemType) const {
        return Store::PermanentStore::Instance().player->stock->fieldItems[static_cast<std::size_t>(
            ItemTypeExtension::GetFieldItemIndex(itemType))];
    }
    // Counts 60 frames to the second; adding 0.5 rounds to the nearest frame, so 0.2 s runs 12
    // even if the product falls just short.
    void Wait(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    Game* game = nullptr;
    Player* player = nullptr;
};

TEST_F(StageBinTest, ADirtyBedShowsTheWantedItemInTheCarriedItemsOwnLook) {
    ASSERT_GE(game->BedList().size(), 2u);
    Bed& open = *game->BedList()[0];
    Bed& locked = *game->BedList()[1];
    ASSERT_FALSE(open.IsBlank());
    ASSERT_FALSE(locked.GetGameObject()->ActiveInHierarchy()) << "the second bed is for sale on stage 1";

    const std::vector<GameObject*> icons = Icons(open);
    // One icon per field item type, which makes the indexing by item type below valid.
    ASSERT_EQ(icons.size(), ItemTypeExtension::FieldItemTypes().size());
    for (const ItemType itemType : game->TargetItemTypes()) {
        const auto index = static_cast<std::size_t>(ItemTypeExtension::GetFieldItemIndex(itemType));
        Collectable* item = PooledItem(itemType);
        ASSERT_NE(item, nullptr);
        const GameObject* model = item->GetTransform()->Find("Model")->GetGameObject();
        const auto* icon = icons[index]->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->SharedMaterial(), model->GetComponent<engine::MeshRenderer>()->SharedMaterial());
        EXPECT_EQ(icons[index]->GetComponent<engine::MeshFilter>()->sharedMesh,
                  model->GetComponent<engine::MeshFilter>()->sharedMesh);
        const Transform* display = game->ItemServers()[index]->GetTransform()->Find("Display");
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(icon->SharedMaterial(),
                  display->GetGameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial());
    }

    EXPECT_EQ(Shown(open), IndexOf(open.TargetItemType()));
    EXPECT_TRUE(Shown(locked).empty());
    for (const ItemType itemType : game->TargetItemTypes()) {
        open.SetTargetItemType(itemType);
        RunFrames(1);
        EXPECT_EQ(Shown(open), IndexOf(itemType));
    }
}

TEST_F(StageBinTest, AFullStackNoBedWantsGoesInTheBinAndThenTheBedIsCleaned) {
    Bed& bed = *game->BedList()[0];
    // The bed wants one type while the stack is filled with the other, so nothing carried can
    // clean it.
    bed.SetTargetItemType(ItemType::FieldItem1);
    while (player->CanPutItem(ItemType::FieldItem2, 1)) player->PutItem(ItemType::FieldItem2, nullptr);
    const int load = Carried(ItemType::FieldItem2);
    // With an empty stack the later check for zero items would pass without the bin doing
    // anything.
    ASSERT_GT(load, 0);
    const int money = Store::PermanentStore::Instance().player->stock->money;

    // The bed turns the wrong items away, and the full stack takes nothing more at the shelf.
    StandIn(*bed.GetGameObject());
    Wait(0.5);
    EXPECT_FALSE(bed.IsBlank());
    GameObject* towels = game->ItemServers()[0];
    StandIn(*towels);
    Wait(1.0);
    EXPECT_EQ(Carried(ItemType::FieldItem1), 0);

    GameObject* bin = GameObject::FindWithTag("ItemBin");
    ASSERT_NE(bin, nullptr);
    StandIn(*bin);
    // The time allowed grows with the stack: 4 items would get 0.5 + 0.8 = 1.3 s, or 78 frames.
    Wait(0.5 + 0.2 * load);
    EXPECT_EQ(Carried(ItemType::FieldItem2), 0);
    EXPECT_TRUE(player->Backpack().empty());
    // Throwing items away neither pays nor costs the player.
    EXPECT_EQ(Store::PermanentStore::Instance().player->stock->money, money);

    // The same shelf and the same wait as before, so the emptied stack is what makes the
    // difference.
    StandIn(*towels);
    Wait(1.0);
    ASSERT_GT(Carried(ItemType::FieldItem1), 0) << "the emptied stack should take towels again";
    StandIn(*bed.GetGameObject());
    Wait(0.2);
    EXPECT_TRUE(bed.IsBlank()) << "the towel did not clean the bed";
    // The icons get a little longer than the bed itself: 0.5 s in all since the player was placed
    // there.
    Wait(0.3);
    EXPECT_TRUE(Shown(bed).empty());
}

}  // namespace
