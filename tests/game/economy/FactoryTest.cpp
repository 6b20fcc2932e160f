// Factories on a small stage: source items handed in at the receivers and counted once they have
// arrived, the pause between two receipts, processing one of each source into a distribution,
// the receivers' balloons and the full sign, the factory's own contribution area with its
// facility icons, and the mill's look.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BaseFactory.h"
#include "game/economy/Collectable.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/ContributionBalloon.h"
#include "game/economy/FactoryController.h"
#include "game/economy/FactorySourceReceiver.h"
#include "game/economy/ItemCountBalloon.h"
#include "game/economy/ItemCountRow.h"
#include "game/economy/MillModel.h"
#include "game/effects/Vibrator.h"
#include "game/store/StoreRecords.h"
#include "game/ui/SmoothScaler.h"
#include "tests/game/economy/UnlockStage.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using enum ItemType;

// A mill of the tests' own: towels and rolls in (room for 3 and 2), one set processed at a time
// into at most 2 finished bags. A source flies into the hopper in 0.3 s and is used up there;
// processing takes 0.5 s, and starts at most every 0.2 s. Built for 100 money (a mill), raised
// for 200 more.
class TestMill : public BaseFactory {
public:
    static constexpr float kFlightTime = 0.3f;
    static constexpr float kProcessingTime = 0.5f;

    TestMill() {
        state.maxGrade = 2;
        state.isActive = true;
    }

    std::vector<ItemType> sourceKinds{FieldItem1, FieldItem2};
    Store::Stock maxStock{{3, 2}, 1, 2};
    float processingCoolTime = 0.2f;
    Store::BaseFactoryState state;
    engine::Transform* hopper = nullptr;
    std::vector<int> gradeUps;

    std::vector<ItemType> SourceItemTypes() const override { return sourceKinds; }
    Store::BaseFactoryState* State() const override { return const_cast<Store::BaseFactoryState*>(&state); }
    Store::Stock MaxStock() const override { return maxStock; }
    float ProcessingCoolTime() const override { return processingCoolTime; }

    void AddToSources(Collectable* source, std::function<void()> onComplete, bool skipMotion) override {
        GameObject* object = source->GetGameObject();
        engine::Ref<GameObject> flying(object);
        auto arrive = [flying, onComplete = std::move(onComplete)] {
            if (GameObject* arrived = flying.Get()) engine::Destroy(arrived);
            onComplete();
        };
        if (skipMotion) return arrive();
        engine::Tweens::Move(source->GetTransform(), hopper->Position(), kFlightTime)
            .SetEase(engine::Ease::Linear)
            .SetLink(object)
            .OnComplete(arrive);
    }
    void PlayMotionSourcesToDistribution(std::function<void()> onComplete) override {
        engine::Tweens::NewSequence()
            .AppendInterval(kProcessingTime)
            .OnComplete(std::move(onComplete))
            .Play();
    }
    Collectable* FindLastDistributionIfExists() override { return nullptr; }
    void ReleaseDistribution(Collectable*) override {}

    std::vector<ItemCountList> RequiredContributions() const override {
        return {{}, {{Money, 100}}, {{Money, 200}}};
    }
    std::vector<GradeUpTargetEntry> GradeUpTargets() const override {
        return {{GradeUpTarget::None, 0}, {GradeUpTarget::BuildMill, 1}, {GradeUpTarget::MillMaxGrade, 2}};
    }
    void OnGradeUp(int newGrade) override { gradeUps.push_back(newGrade); }
    bool IsContributable() const override { return Grade() < MaxGrade(); }
};

// Which entries of a list are switched on, as their indices.
template <class T>
std::vector<int> ShownIndices(const std::vector<T*>& elements) {
    std::vector<int> shown;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]->GetGameObject()->ActiveSelf()) shown.push_back(static_cast<int>(i));
    }
    return shown;
}

// The test stage's contribution balloon given two icons for each facility and two doughnuts.
ContributionBalloon* WithFacilityIcons(ContributionBalloon* balloon) {
    auto icons = [&](const std::string& name) {
        std::vector<engine::Image*> images;
        for (int i = 0; i < 2; ++i) {
            GameObject* icon = test::ChildOf(*balloon->GetGameObject(), name + std::to_string(i));
            images.push_back(icon->AddComponent<engine::Image>());
        }
        return images;
    };
    balloon->iconsMillByGrade = icons("Mill");
    balloon->iconsDonutsFactoryByGrade = icons("DonutsFactory");
    balloon->iconDonuts = icons("Donut");
    return balloon;
}

class FactoryTest : public test::UnlockStageTest {
protected:
    // Where the mill stands, clear of the stage's areas and of where the character waits.
    const Vector3 kMillAt{-14.0f, 0.0f, -10.0f};

    // Loads the stage and builds the mill beside it: the factory with its hopper, three source
    // balloons (one more than it has kinds), the full sign, and receivers for indices 0 to 2, a
    // metre apart in front of it.
    void BuildMill() {
        Load();
        GameObject* object = GameObject::Create("Mill");
        object->GetTransform()->SetPosition(kMillAt);
        mill = object->AddComponent<TestMill>();
        mill->hopper = test::ChildOf(*object, "Hopper", Vector3(0.0f, 2.0f, 0.0f))->GetTransform();
        customize(*mill);

        controller = object->AddComponent<FactoryController>();
        controller->factory = mill;
        controller->distributionIsFullUI = test::ChildOf(*object, "FullSign");
        for (int i = 0; i < 3; ++i) {
            GameObject* balloonObject = test::ChildOf(*object, "SourceBalloon" + std::to_string(i));
            balloonObject->AddComponent<SmoothScaler>();
            auto* balloon = balloonObject->AddComponent<ItemCountBalloon>();
            GameObject* rowObject = test::ChildOf(*balloonObject, "Row");
            balloon->itemCountRow = rowObject->AddComponent<ItemCountRow>();
            balloon->itemCountRow->iconMoney =
                test::ChildOf(*rowObject, "Coin")->AddComponent<engine::Image>();
            balloon->itemCountRow->countText =
                test::ChildOf(*rowObject, "Count")->AddComponent<engine::Text>();
            controller->sourceCountBalloons.push_back(balloon);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* spot = test::ChildOf(*object, "Receiver" + std::to_string(i),
                                             Vector3(-1.5f + 1.5f * static_cast<float>(i), 0.0f, -2.0f));
            auto* box = spot->AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize(Vector3(1.0f, 2.0f, 1.0f));
            box->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
            auto* receiver = spot->AddComponent<FactorySourceReceiver>();
            receiver->factoryController = controller;
            receiver->receiverIndex = i;
            receiver->floorShadow = test::ChildOf(*spot, "Shadow")->AddComponent<engine::Image>();
            receivers.push_back(receiver);
        }
        RunFrames(1, kStep);
    }

    std::string BalloonText(int index) const {
        return controller->sourceCountBalloons[static_cast<std::size_t>(index)]
            ->itemCountRow->countText->GetText();
    }
    // The source items made at a receiver that are still there.
    static int ItemsAt(const FactorySourceReceiver& receiver) {
        return static_cast<int>(receiver.GetComponentsInChildren<Collectable>(true).size());
    }
    bool FullSignShown() const { return controller->distributionIsFullUI->ActiveSelf(); }

    // Set before BuildMill to change the mill.
    std::function<void(TestMill&)> customize = [](TestMill&) {};
    TestMill* mill = nullptr;
    FactoryController* controller = nullptr;
    std::vector<FactorySourceReceiver*> receivers;
};

TEST_F(FactoryTest, ASourceCountsOnceItHasArrivedAndTheReceiversPauseBetweenTwoItems) {
    BuildMill();
    FactorySourceReceiver& towels = *receivers[0];
    EXPECT_EQ(BalloonText(0), "0/3");

    // Made under the spot without its collider, it flies to the hopper; the count waits for it.
    ASSERT_TRUE(towels.CanReceiveSource());
    towels.ReceiveSource();
    ASSERT_EQ(ItemsAt(towels), 1);
    Collectable* item = towels.GetComponentInChildren<Collectable>(true);
    EXPECT_EQ(item->GetItemType(), FieldItem1);
    EXPECT_FALSE(item->GetComponent<engine::Collider>()->Enabled());
    engine::Ref<Collectable> flying(item);
    RunFrames(1, kStep);
    EXPECT_TRUE(flying);
    EXPECT_EQ(BalloonText(0), "0/3");

    // The next item waits a twentieth of a second.
    EXPECT_FALSE(towels.CanReceiveSource()) << "0.02 s after";
    RunFrames(1, kStep);
    towels.ReceiveSource();
    EXPECT_EQ(ItemsAt(towels), 1) << "0.04 s after: nothing made";
    RunFrames(1, kStep);
    EXPECT_TRUE(towels.CanReceiveSource()) << "0.06 s after";
    towels.ReceiveSource();
    EXPECT_EQ(ItemsAt(towels), 2);

    // Room for three towels counts the two still flying: one more fits, then none.
    RunFrames(3, kStep);
    towels.ReceiveSource();
    RunFrames(3, kStep);
    EXPECT_FALSE(towels.CanReceiveSource());
    towels.ReceiveSource();
    EXPECT_EQ(ItemsAt(towels), 3);

    Run(TestMill::kFlightTime);
    EXPECT_FALSE(flying) << "used up in the hopper";
    EXPECT_EQ(BalloonText(0), "3/3");
    EXPECT_EQ(mill->state.stock.sources, (std::vector<int>{3, 0}));
    EXPECT_FALSE(towels.CanReceiveSource());
    // Nothing is on its way any more: the rolls have their full room.
    EXPECT_TRUE(controller->CanAddSource(FieldItem2, 2));
    EXPECT_FALSE(controller->CanAddSource(FieldItem2, 3));
}

TEST_F(FactoryTest, TheFactoryRefusesSourcesItHasNoRoomForOrWhileItIsOff) {
    struct Case {
        const char* name;
        std::vector<int> stored;
        bool isActive;
        ItemType itemType;
        int count;
        bool fits;
    };
    const Case cases[] = {
        {"room for one more towel", {2, 0}, true, FieldItem1, 1, true},
        {"but not two", {2, 0}, true, FieldItem1, 2, false},
        {"towels full", {3, 0}, true, FieldItem1, 1, false},
        {"rolls have room beside full towels", {3, 0}, true, FieldItem2, 2, true},
        {"not a source of this factory", {0, 0}, true, FieldItem3, 1, false},
        {"money is no source", {0, 0}, true, ItemType::Money, 1, false},
        {"switched off", {0, 0}, false, FieldItem1, 1, false},
    };
    BuildMill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mill->state.stock.sources = c.stored;
        mill->state.isActive = c.isActive;
        EXPECT_EQ(controller->CanAddSource(c.itemType, c.count), c.fits);
    }
}

TEST_F(FactoryTest, AShortSavedStockCountsTheMissingKindsFromZero) {
    // A stage set up for its unlocks saves one source count.
    customize = [](TestMill& m) { m.state.stock.sources = {1}; };
    BuildMill();
    EXPECT_EQ(mill->state.stock.sources, (std::vector<int>{1, 0}));
    EXPECT_EQ(BalloonText(0), "1/3");
    EXPECT_EQ(BalloonText(1), "0/2");
    EXPECT_FALSE(controller->CanMoveSourceToDistribution()) << "no roll yet";

    receivers[1]->ReceiveSource();
    Run(TestMill::kFlightTime + 0.1);
    EXPECT_EQ(mill->state.stock.sources, (std::vector<int>{1, 1}));
    EXPECT_EQ(BalloonText(1), "1/2");
    EXPECT_TRUE(controller->CanMoveSourceToDistribution());
}

TEST_F(FactoryTest, EachReceiverTakesItsKindAndOneWithoutAKindTakesNothing) {
    struct Case {
        int receiverIndex;
        ItemType itemType;
    };
    const Case cases[] = {{0, FieldItem1}, {1, FieldItem2}, {2, None}, {-1, None}, {7, None}};
    BuildMill();
    for (const Case& c : cases) {
        SCOPED_TRACE("receiver " + std::to_string(c.receiverIndex));
        FactorySourceReceiver& receiver = *receivers[c.receiverIndex == 1 ? 1 : 0];
        receiver.receiverIndex = c.receiverIndex;
        EXPECT_EQ(receiver.GetItemType(), c.itemType);
        EXPECT_EQ(receiver.CanReceiveSource(), c.itemType != None);
    }
    receivers[0]->receiverIndex = 0;

    // The third spot: no shadow, and nothing made or taken there, given or not.
    FactorySourceReceiver& spare = *receivers[2];
    EXPECT_TRUE(receivers[0]->floorShadow->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(receivers[1]->floorShadow->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(spare.floorShadow->GetGameObject()->ActiveSelf());
    spare.ReceiveSource();
    engine::Ref<Collectable> towel(game->InstantiateCollectable(FieldItem1, nullptr, false));
    spare.ReceiveSource(towel.Get());
    Run(TestMill::kFlightTime + 0.1);
    EXPECT_EQ(ItemsAt(spare), 0);
    EXPECT_EQ(mill->state.stock.sources, (std::vector<int>{0, 0}));
    ASSERT_TRUE(towel) << "left where it was";

    // A towel handed to the towel spot goes in.
    receivers[0]->ReceiveSource(towel.Get());
    Run(TestMill::kFlightTime + 0.1);
    EXPECT_EQ(mill->state.stock.sources, (std::vector<int>{1, 0}));
}

TEST_F(FactoryTest, ProcessingTakesOneOfEachSourceWhenTheResultHasRoom) {
    struct Case {
        const char* name;
        std::vector<int> sources;
        int processing;
        int distributions;
        bool isActive;
        bool canProcess;
        int maxProcessing = 1;
    };
    const Case cases[] = {
        {"one of each in, room for the result", {1, 1}, 0, 0, true, true},
        {"one bag finished, room for one more", {2, 1}, 0, 1, true, true},
        {"a roll missing", {2, 0}, 0, 0, true, false},
        {"a set already processing", {1, 1}, 1, 0, true, false},
        {"the bags full", {1, 1}, 0, 2, true, false},
        {"room to process, but the set processing takes the last bag", {1, 1}, 1, 1, true, false, 2},
        {"room to process and for a second bag", {1, 1}, 1, 0, true, true, 2},
        {"switched off", {1, 1}, 0, 0, false, false},
    };
    BuildMill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mill->maxStock.processing = c.maxProcessing;
        mill->state.stock = Store::Stock{c.sources, c.processing, c.distributions};
        mill->state.isActive = c.isActive;
        EXPECT_EQ(controller->CanMoveSourceToDistribution(), c.canProcess);
        controller->MoveSourceToDistribution();
        if (c.canProcess) {
            EXPECT_EQ(mill->state.stock.sources[0], c.sources[0] - 1);
            EXPECT_EQ(mill->state.stock.sources[1], c.sources[1] - 1);
            EXPECT_EQ(mill->state.stock.processing, c.processing + 1);
        } else {
            EXPECT_EQ(mill->state.stock.sources, c.sources);
            EXPECT_EQ(mill->state.stock.processing, c.processing);
        }
        EXPECT_EQ(mill->state.stock.distributions, c.distributions);
        Run(TestMill::kProcessingTime + 0.1);  // what started has finished
    }
}

TEST_F(FactoryTest, ASetBecomesABagWhenItsMotionEndsAndProcessingStartsAtMostEveryCoolTime) {
    customize = [](TestMill& m) {
        m.maxStock = Store::Stock{{9, 9}, 2, 2};
        m.state.stock.sources = {3, 3};
    };
    BuildMill();
    ASSERT_TRUE(controller->CanMoveSourceToDistribution());
    controller->MoveSourceToDistribution();
    EXPECT_EQ(mill->state.stock.sources, (std::vector<int>{2, 2}));

    // The second set waits out the 0.2 s between two starts, though processing has room.
    Run(0.1);
    EXPECT_FALSE(controller->CanMoveSourceToDistribution());
    controller->MoveSourceToDistribution();
    EXPECT_EQ(mill->state.stock.processing, 1);
    Run(0.12);
    EXPECT_TRUE(controller->CanMoveSourceToDistribution());
    controller->MoveSourceToDistribution();
    EXPECT_EQ(mill->state.stock.processing, 2);
    EXPECT_EQ(mill->state.stock.sources, (std::vector<int>{1, 1}));

    // The first finishes 0.5 s after it started, the second 0.22 s later; the full sign comes
    // with the second bag.
    Run(0.3);
    EXPECT_EQ(mill->state.stock.processing, 1);
    EXPECT_EQ(mill->state.stock.distributions, 1);
    EXPECT_FALSE(FullSignShown());
    Run(0.26);
    EXPECT_EQ(mill->state.stock.processing, 0);
    EXPECT_EQ(mill->state.stock.distributions, 2);
    EXPECT_TRUE(FullSignShown());
    EXPECT_FALSE(controller->CanMoveSourceToDistribution()) << "no room for a third bag";

    // A bag handed out takes the sign down.
    mill->state.stock.distributions = 1;
    RunFrames(1, kStep);
    EXPECT_FALSE(FullSignShown());
}

TEST_F(FactoryTest, TheFullSignShowsExactlyWhenTheBagsReachTheirRoom) {
    struct Case {
        int maxDistributions;
        int distributions;
        bool shown;
    };
    // A factory that keeps no bags never shows it.
    const Case cases[] = {{2, 1, false}, {2, 2, true}, {2, 3, true}, {0, 0, false}, {0, 1, false}};
    BuildMill();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distributions) + " of " + std::to_string(c.maxDistributions));
        mill->maxStock.distributions = c.maxDistributions;
        mill->state.stock.distributions = c.distributions;
        RunFrames(1, kStep);
        EXPECT_EQ(FullSignShown(), c.shown);
    }
}

TEST_F(FactoryTest, TheBalloonsShowFractionsAndGrowWhileTheCharacterStandsAtAReceiver) {
    customize = [](TestMill& m) {
        m.maxStock.sources = {1200, 2};
        m.state.stock.sources = {1000, 2};
    };
    BuildMill();
    const auto& balloons = controller->sourceCountBalloons;
    EXPECT_EQ(ShownIndices(balloons), (std::vector<int>{0, 1})) << "the third has no kind";
    EXPECT_EQ(BalloonText(0), "1,000/1,200");
    EXPECT_EQ(BalloonText(1), "2/2");
    auto scales = [&] {
        return std::vector<float>{balloons[0]->GetTransform()->LocalScale().x,
                                  balloons[1]->GetTransform()->LocalScale().x};
    };
    EXPECT_EQ(scales(), (std::vector<float>{0.55f, 0.55f}));

    // Any receiver brings every balloon up, and leaving takes them down again.
    player->GetTransform()->SetPosition(receivers[1]->GetTransform()->Position());
    Run(0.5);
    EXPECT_EQ(scales(), (std::vector<float>{1.0f, 1.0f}));
    StepAway();
    Run(0.5);
    EXPECT_EQ(scales(), (std::vector<float>{0.55f, 0.55f}));
}

TEST_F(FactoryTest, TheFactorysAreaShowsTheMillItBuildsAndRaises) {
    BuildMill();
    ContributionArea* area =
        test::AddContributionPad(*mill->GetGameObject(), Vector3(3.0f, 0.0f, 0.0f), mill);
    GameObject* pad = area->GetGameObject();
    ContributionBalloon* balloon = WithFacilityIcons(area->contributionUI);

    engine::LogCapture log;
    Run(0.2);
    EXPECT_FALSE(mill->IsUnlocked());
    ASSERT_TRUE(balloon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(ShownIndices(balloon->balloonsForFacility), std::vector<int>{0});
    EXPECT_EQ(ShownIndices(balloon->iconsMillByGrade), std::vector<int>{0});
    EXPECT_EQ(balloon->itemCountRows[0]->countText->GetText(), "100");

    GiveMoney(100);
    player->GetTransform()->SetPosition(pad->GetTransform()->Position());
    Run(1.5);
    EXPECT_EQ(mill->gradeUps, std::vector<int>{1});
    EXPECT_TRUE(mill->IsUnlocked());
    EXPECT_EQ(ShownIndices(balloon->iconsMillByGrade), std::vector<int>{1});
    EXPECT_EQ(ShownIndices(balloon->iconsDonutsFactoryByGrade), std::vector<int>{});
    EXPECT_EQ(balloon->itemCountRows[0]->countText->GetText(), "200");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(FactoryTest, EachFactoryStepShowsItsFacilitysIconForItsLevel) {
    struct Case {
        GradeUpTarget target;
        int level;
        std::vector<int> mills, donutsFactories, donuts;
    };
    using GT = GradeUpTarget;
    const Case cases[] = {
        {GT::BuildMill, 1, {0}, {}, {}},
        {GT::MillMaxGrade, 2, {1}, {}, {}},
        // Beyond the icons the last one stands for it, below level 1 the first.
        {GT::MillMaxGrade, 5, {1}, {}, {}},
        {GT::BuildMill, 0, {0}, {}, {}},
        {GT::BuildDonutsFactory, 1, {}, {0}, {}},
        {GT::BuildDonutsFactory, 2, {}, {1}, {}},
        // A larger doughnut factory shows the doughnuts it makes beside it.
        {GT::DonutsFactoryMaxGrade, 2, {}, {1}, {1}},
    };
    Load();
    ContributionBalloon* balloon = WithFacilityIcons(test::TestBalloon(*GameObject::Create("Pad")));
    RunFrames(1, kStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.target)) + " level " + std::to_string(c.level));
        balloon->Show(c.target, c.level, {{ItemType::Money, 40}});
        EXPECT_EQ(ShownIndices(balloon->iconsMillByGrade), c.mills);
        EXPECT_EQ(ShownIndices(balloon->iconsDonutsFactoryByGrade), c.donutsFactories);
        EXPECT_EQ(ShownIndices(balloon->iconDonuts), c.donuts);
        EXPECT_EQ(ShownIndices(balloon->balloonsForFacility), std::vector<int>{0});
        EXPECT_EQ(balloon->itemCountRows[0]->countText->GetText(), "40");
        EXPECT_EQ(ShownIndices(balloon->iconRequiredPlayerGrades), std::vector<int>{});
    }
    // A step of another kind takes the icons down.
    balloon->Show(GT::SelfGrade, 1, {{ItemType::Money, 40}});
    EXPECT_EQ(ShownIndices(balloon->iconsDonutsFactoryByGrade), std::vector<int>{});
    EXPECT_EQ(ShownIndices(balloon->iconDonuts), std::vector<int>{});
}

TEST_F(FactoryTest, TheMillModelSteersItsTurningAnimationAndHoldsItsShake) {
    GameObject* object = GameObject::Create("MillLook");
    GameObject* blades = test::ChildOf(*object, "Blades");
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 2.0f;
    clip->AddKey("Blades", engine::AnimationClip::Property::LocalEulerAngles, 0.0f, Vector3(0.0f));
    clip->AddKey("Blades", engine::AnimationClip::Property::LocalEulerAngles, 1.0f,
                 Vector3(0.0f, 0.0f, 360.0f));
    auto* animation = object->AddComponent<engine::ClipAnimation>();
    animation->clip = clip;
    auto* look = object->AddComponent<MillModel>();
    look->animation = animation;
    look->vibrator = object->AddComponent<Vibrator>();
    EXPECT_EQ(look->Vibrator(), look->vibrator);
    RunFrames(1, kStep);

    look->SetAnimationNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(animation->NormalizedTime(), 0.25f);
    EXPECT_NEAR(blades->GetTransform()->LocalEulerAngles().z, 90.0f, 0.5f);
    look->SetAnimationSpeed(2.0f);
    EXPECT_FLOAT_EQ(look->AnimationSpeed(), 2.0f);
    RunFrames(25, kStep);  // half a second at twice the pace: half the clip
    EXPECT_NEAR(look->AnimationNormalizedTime(), 0.75f, 0.02f);

    // A look without an animation reads still and ignores what it is told.
    look->animation = nullptr;
    look->SetAnimationSpeed(3.0f);
    EXPECT_EQ(look->AnimationSpeed(), 0.0f);
    EXPECT_EQ(look->AnimationNormalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(animation->Speed(), 2.0f);
}

}  // namespace
