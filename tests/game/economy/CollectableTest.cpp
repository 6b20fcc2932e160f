/*
 * Checks the waiting time, gauge, colliders and mowing of a Collectable, and the switching rules
 * of ItemBox and FieldSet. In the timing tests the fixture builds an item server, a Waiter feeds
 * it one interval call per physics step, and StepUntil runs frames until a given step count is
 * reached. The server holds the gathered time and the Waiter the counts, so a test reads both
 * after stepping. A zero-length frame comes before the stepping so that the objects have had a
 * first frame before time counts. The remaining tests call the component directly and look at the
 * object's switches and pose.
 */
#include "game/economy/Collectable.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/FieldSet.h"
#include "game/economy/ItemBox.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Stands in for a carrier in the trigger volume: one interval step per physics step, as the
// character's stay contact does, and a reset when a pick-up happens or when it leaves.
class Waiter : public engine::Component {
public:
    Collectable* source = nullptr;
    float interval = 0.0f;
    bool inside = true;
    int steps = 0;
    int pickUps = 0;
    std::vector<float> fills;

protected:
    // Asks the source once per step and, when SetCoolTime answers true, counts a pick-up and
    // resets the source itself. The fill is recorded after that, so on a pick-up step the list
    // holds the gauge as the reset left it.
    void FixedUpdate() override {
        if (!inside) return;
        ++steps;
        if (source->SetCoolTime(interval)) {
            source->ResetCoolTime();
            ++pickUps;
        }
        if (source->coolTimeGuage) fills.push_back(source->coolTimeGuage->FillAmount());
    }
};

class CollectableTest : public test::EngineTest {
protected:
    // An item server with its gauge on a world-space canvas, or without one.
    Collectable* MakeServer(bool withGauge) {
        GameObject* object = GameObject::Create("Server");
        object->SetTag("Collectable");
        auto* collectable = object->AddComponent<Collectable>();
        collectable->itemType = ItemType::FieldItem1;
        collectable->isPickUp = false;
        // The collider is a trigger, as a carrier stands inside the server's volume instead of
        // bumping into it.
        object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        if (withGauge) {
            GameObject* gauge = GameObject::Create("CoolTime");
            gauge->GetTransform()->SetParent(object->GetTransform(), false);
            gauge->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
            engine::RectTransform::Ensure(*gauge);
            GameObject* fill = GameObject::Create("Fill");
            fill->GetTransform()->SetParent(gauge->GetTransform(), false);
            engine::RectTransform::Ensure(*fill);
            auto* image = fill->AddComponent<engine::Image>();
            image->type = engine::ImageType::Filled;
            collectable->coolTimeObj = gauge;
            collectable->coolTimeGuage = image;
        }
        // Without a gauge neither coolTimeObj nor coolTimeGuage is assigned, which is the case
        // where SetCoolTime yields at once.
        return collectable;
    }

    // Frames of 0.02 s until the carrier has waited `steps` physics steps in all.
    void StepUntil(const Waiter& waiter, int steps) {
        while (waiter.steps < steps) RunFrames(1, 0.02);
        // The loop ends at the first frame that reaches the count, so a frame that ran two physics
        // steps could overshoot; this check catches that. The waiter must be inside, since steps
        // stands still otherwise and the loop would not end.
        ASSERT_EQ(waiter.steps, steps);
    }

    Waiter* MakeWaiter(Collectable* source, float interval) {
        auto* waiter = GameObject::Create("Carrier")->AddComponent<Waiter>();
        waiter->source = source;
        waiter->interval = interval;
        return waiter;
    }
};

TEST_F(CollectableTest, TheGaugeStartsHiddenAndEmpty) {
    Collectable* server = MakeServer(true);
    // A fill other than zero is set first, so the zero read after one frame must come from the
    // collectable's own start.
    server->coolTimeGuage->SetFillAmount(0.7f);
    RunFrames(1);
    EXPECT_FALSE(server->coolTimeObj->ActiveSelf());
    EXPECT_FLOAT_EQ(server->coolTimeGuage->FillAmount(), 0.0f);
}

TEST_F(CollectableTest, TheIntervalGathersPhysicsStepsAndTheGaugeShowsItsShare) {
    // 0.09 s lies between the 4th and 5th step of 0.02 s, so float sums cannot tip it.
    struct Case {
        bool withGauge;
        float interval;
        // Physics steps are counted from the carrier's creation, not per pick-up: with 0.09 s, 5
        // steps make 0.10 s and one pick-up, and 10 steps make two.
        int steps;
        int pickUps;
    };
    const Case cases[] = {
        {false, 0.09f, 6, 6},  // no gauge: an item on every step
        {true, 0.09f, 4, 0},   // still filling
        {true, 0.09f, 5, 1},   // the 5th step reaches the interval
        {true, 0.09f, 10, 2},  // and the next one starts from zero
        {true, 0.0f, 3, 3},    // an interval of zero yields on every step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "gauge " << c.withGauge << ", interval " << c.interval << ", steps " << c.steps);
        // Each case starts the engine and builds its own server and carrier, so gathered time and
        // counts do not run on into the next case.
        StartEngine({});
        Collectable* server = MakeServer(c.withGauge);
        Waiter* waiter = MakeWaiter(server, c.interval);
        RunFrames(1, 0.0);
        StepUntil(*waiter, c.steps);
        EXPECT_EQ(waiter->pickUps, c.pickUps);
    }
}

// Each step adds 0.02 s of the 0.1 s interval, a share of 0.2, so the recorded fills are 0.2, 0.4,
// 0.6 and 0.8. Stopping at step 4 keeps clear of the pick-up, which would empty the gauge.
TEST_F(CollectableTest, TheGaugeFillsStepByStepWhileACarrierWaits) {
    Collectable* server = MakeServer(true);
    Waiter* waiter = MakeWaiter(server, 0.1f);
    RunFrames(1, 0.0);
    StepUntil(*waiter, 4);
    ASSERT_EQ(waiter->fills.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(waiter->fills[i], 0.2f * static_cast<float>(i + 1), 1e-4f);
    EXPECT_TRUE(server->coolTimeObj->ActiveSelf());
    EXPECT_NEAR(server->CoolTime(), 0.08f, 1e-5f);
}

TEST_F(CollectableTest, LeavingHalfwayHidesTheGaugeAndComingBackStartsFromZero) {
    Collectable* server = MakeServer(true);
    Waiter* waiter = MakeWaiter(server, 0.09f);
    RunFrames(1, 0.0);
    StepUntil(*waiter, 3);
    waiter->inside = false;
    // The test makes this call in the carrier's place; the 0.06 s from three steps must be gone
    // afterwards.
    server->ResetCoolTime();
    EXPECT_FALSE(server->coolTimeObj->ActiveSelf());
    EXPECT_EQ(server->CoolTime(), 0.0f);

    waiter->inside = true;
    // Seven steps in all are four since coming back, 0.08 s and still short of 0.09 s. Had the
    // earlier 0.06 s been kept, the second step back would already have yielded. The eighth step
    // brings 0.10 s and the pick-up.
    StepUntil(*waiter, 7);
    EXPECT_EQ(waiter->pickUps, 0) << "three steps before leaving must not count";
    StepUntil(*waiter, 8);
    EXPECT_EQ(waiter->pickUps, 1);
}

TEST_F(CollectableTest, ResetWithoutAGaugeContainerChangesNothing) {
    Collectable* server = MakeServer(false);
    // Even a 5 s interval yields on the first call when there is no gauge to fill.
    EXPECT_TRUE(server->SetCoolTime(5.0f));
    server->ResetCoolTime();
    EXPECT_EQ(server->CoolTime(), 0.0f);
}

TEST_F(CollectableTest, CollidersSwitchOnAndOffAndMowingAFieldItemOnlySwitchesItOff) {
    GameObject* object = GameObject::Create("Towel");
    auto* item = object->AddComponent<Collectable>();
    item->itemType = ItemType::FieldItem2;
    auto* collider = object->AddComponent<engine::BoxCollider>();
    object->GetTransform()->SetPosition(Vector3(1.0f, 0.5f, -2.0f));
    RunFrames(1);

    item->DisableCollider();
    EXPECT_FALSE(collider->Enabled());
    // The collider is on again before Mow, so finding it off later is Mow's doing.
    item->EnableCollider();
    EXPECT_TRUE(collider->Enabled());

    const engine::Quaternion rotation = object->GetTransform()->Rotation();
    item->Mow();
    // Thirty frames give a movement or turn time to show; position and rotation are then compared
    // exactly with those from before.
    RunFrames(30);
    EXPECT_FALSE(collider->Enabled());
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform()->Position(), Vector3(1.0f, 0.5f, -2.0f));
    EXPECT_EQ(object->GetTransform()->Rotation(), rotation);
}

TEST_F(CollectableTest, AMoneyPackageMownWithoutAPlayerTurnsOnTheSpotAndGoesBack) {
    GameObject* object = GameObject::Create("Money");
    auto* item = object->AddComponent<Collectable>();
    item->itemType = ItemType::Money;
    auto* collider = object->AddComponent<engine::BoxCollider>();
    object->GetTransform()->SetPosition(Vector3(3.0f, 0.0f, 4.0f));
    RunFrames(1);
    // No frame runs between Mow and the checks, so the collider and the object must be switched
    // off within the call.
    item->Mow();
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform()->Position(), Vector3(3.0f, 0.0f, 4.0f));
    EXPECT_NEAR(object->GetTransform()->Forward().y, 0.0f, 1e-5f) << "the heading lies on the ground plane";
}

TEST_F(CollectableTest, ItemBoxContentsSwitchOnlyOnAChange) {
    GameObject* box = GameObject::Create("Box");
    auto* itemBox = box->AddComponent<ItemBox>();
    GameObject* content = GameObject::Create("Lid");
    // The null entry makes sure that hiding and showing skip empty slots in the list.
    itemBox->boxContents = {content, nullptr};
    EXPECT_TRUE(itemBox->IsShowingBoxContents());

    // Switching content on while "showing" must not be undone or repeated by a second Show.
    content->SetActive(false);
    // The box goes by its own showing flag, not by the content's state: the lid was switched off
    // by hand, yet the flag still says showing, so the lid stays off.
    itemBox->ShowBoxContents();
    EXPECT_FALSE(content->ActiveSelf()) << "already showing: nothing to do";
    itemBox->HideBoxContents();
    content->SetActive(true);
    itemBox->HideBoxContents();
    EXPECT_TRUE(content->ActiveSelf()) << "already hidden: nothing to do";
    itemBox->ShowBoxContents();
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_TRUE(itemBox->IsShowingBoxContents());
}

TEST_F(CollectableTest, FieldSetWallSwitchesTakeDownTheOppositeSide) {
    struct Case {
        void (FieldSet::*call)();
        bool leftStands;
        bool rightStands;
    };
    // The member names and the sides differ: DeActiveLeftWall leaves leftWalls standing and
    // switches rightWalls off, and DeActiveRighttWall does the reverse.
    const Case cases[] = {{&FieldSet::DeActiveLeftWall, true, false},
                          {&FieldSet::DeActiveRighttWall, false, true}};
    for (const Case& c : cases) {
        // A new FieldSet with its own walls is made per case, because a wall taken down by one
        // call would spoil the next check.
        auto* fieldSet = GameObject::Create("Floor")->AddComponent<FieldSet>();
        GameObject* left = GameObject::Create("Left");
        GameObject* right = GameObject::Create("Right");
        fieldSet->leftWalls = {left};
        fieldSet->rightWalls = {right};
        (fieldSet->*c.call)();
        EXPECT_EQ(left->ActiveSelf(), c.leftStands);
        EXPECT_EQ(right->ActiveSelf(), c.rightStands);
    }
}

}  // namespace
