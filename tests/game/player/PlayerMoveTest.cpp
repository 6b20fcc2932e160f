// The character's locomotion through the real frame loop: a drag pushed as pointer events, the
// physics stepping once a frame.

#include "game/player/PlayerMove.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/player/Climb.h"
#include "tests/game/player/PlayerStage.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using test::kMaxSwipe;

class PlayerMoveTest : public test::PlayerStageTest {
protected:
    Vector3 CameraFlatForward() const {
        return engine::Normalized(Flat(engine::Camera::Main()->GetTransform()->Forward()));
    }
    Vector3 CameraFlatRight() const {
        return engine::Normalized(Flat(engine::Camera::Main()->GetTransform()->Right()));
    }
    bool JoystickShown() const { return move->joystick->container->GetGameObject()->ActiveSelf(); }
    Vector2 Knob() const {
        return move->joystick->innerImage->GetComponent<engine::RectTransform>()->AnchoredPosition();
    }

    // A trigger box on the character's floor.
    static GameObject* Volume(const char* name, const char* tag, const Vector3& at, const Vector3& size) {
        GameObject* object = GameObject::Create(name);
        object->SetTag(tag);
        object->GetTransform()->SetPosition(at);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        box->SetCenter(Vector3(0.0f, size.y / 2.0f, 0.0f));
        return object;
    }
};

TEST_F(PlayerMoveTest, DragLengthGivesSpeedUpToTheGradesFullSpeed) {
    struct Case {
        float dragShare;  // of the full-speed drag
        float speedShare;
    };
    for (const Case c : {Case{0.25f, 0.25f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{1.6f, 1.0f}}) {
        SCOPED_TRACE(c.dragShare);
        Drag(Vector2(0.0f, kMaxSwipe * c.dragShare));
        EXPECT_NEAR(glm::length(move->GetMoveVector()), test::kGrades[0].speed * c.speedShare, 1e-4f);
        // The knob leaves the ring's centre by the same share of the ring's radius (150).
        RunFrames(1, kStep);
        EXPECT_NEAR(Knob().y, 150.0f * c.speedShare, 1e-2f);
        EXPECT_NEAR(Knob().x, 0.0f, 1e-2f);
        Release(kCentre);
        RunFrames(1, kStep);
    }
}

TEST_F(PlayerMoveTest, DragDirectionIsTurnedFromTheCamerasView) {
    struct Case {
        const char* name;
        Vector2 drag;
        int forward;  // expected direction in the camera's flattened forward and right
        int right;
    };
    const Case cases[] = {{"up", {0.0f, 1.0f}, 1, 0},
                          {"right", {1.0f, 0.0f}, 0, 1},
                          {"left", {-1.0f, 0.0f}, 0, -1},
                          {"down", {0.0f, -1.0f}, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.drag * kMaxSwipe);
        const Vector3 direction = engine::Normalized(move->GetMoveVector());
        EXPECT_NEAR(direction.y, 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(direction, CameraFlatForward()), static_cast<float>(c.forward), 1e-4f);
        EXPECT_NEAR(glm::dot(direction, CameraFlatRight()), static_cast<float>(c.right), 1e-4f);
        Release(kCentre);
        RunFrames(1, kStep);
    }
}

TEST_F(PlayerMoveTest, TheFirstStepUnderFullDeflectionReachesSixtyFourPercent) {
    ASSERT_NEAR(glm::length(Flat(Body()->Velocity())), 0.0f, 1e-4f);
    Drag(Vector2(0.0f, kMaxSwipe));  // the step of the second frame is the first one steered
    const Vector3 target = move->GetMoveVector();
    EXPECT_NEAR(Body()->Velocity().x, 0.64f * target.x, 1e-3f);
    EXPECT_NEAR(Body()->Velocity().z, 0.64f * target.z, 1e-3f);

    Run(0.5);  // the gap closes: full speed, and the character walks along the move vector
    EXPECT_NEAR(glm::length(Flat(Body()->Velocity())), test::kGrades[0].speed, 1e-2f);
    const Vector3 walked = Flat(Position() - test::kPlayerStart);
    EXPECT_NEAR(glm::dot(engine::Normalized(walked), CameraFlatForward()), 1.0f, 1e-3f);
}

TEST_F(PlayerMoveTest, ReleasingStopsTheCharacterAndHoldsItsHeight) {
    Drag(Vector2(kMaxSwipe, 0.0f));
    Run(0.3);
    ASSERT_TRUE(JoystickShown());
    Release(kCentre);
    RunFrames(1, kStep);
    EXPECT_EQ(move->GetMoveVector(), Vector3(0.0f));
    EXPECT_FALSE(JoystickShown());
    EXPECT_TRUE(engine::HasConstraints(Body()->Constraints(), engine::RigidbodyConstraints::FreezePositionY));
    Run(0.3);
    EXPECT_LT(glm::length(Body()->Velocity()), 1e-3f);
    const Vector3 stopped = Position();
    Run(0.5);
    EXPECT_LT(glm::length(Position() - stopped), 1e-3f);
}

TEST_F(PlayerMoveTest, RefusedInputEndsTheDragAndWantsANewPress) {
    Drag(Vector2(0.0f, kMaxSwipe));
    move->SetEnabled(false);
    RunFrames(1, kStep);
    EXPECT_EQ(move->GetMoveVector(), Vector3(0.0f));
    EXPECT_FALSE(JoystickShown());

    // Accepted again with the finger still down: the ring shows at its old place, but the
    // character does not move until the finger is lifted and pressed again.
    move->SetEnabled(true);
    Run(0.5);
    EXPECT_TRUE(JoystickShown());
    EXPECT_EQ(move->GetMoveVector(), Vector3(0.0f));
    const Vector3 held = Position();
    Run(0.2);
    EXPECT_LT(glm::length(Position() - held), 1e-3f);

    Release(kCentre + Vector2(0.0f, kMaxSwipe));
    RunFrames(1, kStep);
    Drag(Vector2(0.0f, kMaxSwipe));
    EXPECT_NEAR(glm::length(move->GetMoveVector()), test::kGrades[0].speed, 1e-4f);

    // A press while input is refused starts no drag either.
    Release(kCentre);
    RunFrames(1, kStep);
    move->SetEnabled(false);
    Drag(Vector2(0.0f, kMaxSwipe));
    EXPECT_EQ(move->GetMoveVector(), Vector3(0.0f));
    EXPECT_FALSE(JoystickShown());
}

TEST_F(PlayerMoveTest, IsSlowerThanNeedsBothTheBodyAndTheSteeringSlow) {
    struct Case {
        const char* name;
        float velocity;   // of the body, along x
        float dragShare;  // of the full-speed drag; 0: no drag
        bool refused;
        bool slowerThanOne;
    };
    const Case cases[] = {
        {"at rest", 0.0f, 0.0f, false, true},
        {"drifting at the threshold", 1.0f, 0.0f, false, true},
        {"drifting above it", 1.1f, 0.0f, false, false},
        {"steered fast from rest", 0.0f, 1.0f, false, false},
        {"steered slowly", 0.0f, 0.2f, false, true},
        {"refused while steered", 0.0f, 1.0f, true, true},
        {"refused while drifting", 1.5f, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dragShare > 0.0f) Drag(Vector2(0.0f, kMaxSwipe * c.dragShare));
        move->SetEnabled(!c.refused);
        RunFrames(1, kStep);
        Body()->SetVelocity(Vector3(c.velocity, 0.0f, 0.0f));
        EXPECT_EQ(move->IsSlowerThan(1.0f), c.slowerThanOne);
        EXPECT_EQ(move->IsFasterThan(1.0f), !c.slowerThanOne);
        move->SetEnabled(true);
        Release(kCentre);
        Body()->SetVelocity(Vector3(0.0f));
        RunFrames(2, kStep);
    }
}

class PlayerClimbTest : public PlayerMoveTest {
protected:
    // A stair along world z, as climb volumes are laid out: steps 0.4 apart in height and 0.5
    // in z from `foot`, its parent turned so the climbing facing shows.
    Climb* Stair(bool isClimb, const Vector3& volumeAt, const Vector3& foot, int stepCount) {
        GameObject* parent = GameObject::Create("Stair");
        parent->GetTransform()->SetEulerAngles(Vector3(0.0f, 15.0f, 0.0f));
        GameObject* volume = Volume("ClimbVolume", "Climb", volumeAt, Vector3(1.0f, 2.0f, 0.6f));
        volume->GetTransform()->SetParent(parent->GetTransform(), true);
        auto* climb = volume->AddComponent<Climb>();
        climb->isClimb = isClimb;
        for (int i = 0; i < stepCount; ++i) {
            GameObject* step = GameObject::Create("Step" + std::to_string(i));
            step->GetTransform()->SetPosition(foot + Vector3(0.0f, 0.4f * i, 0.5f * i));
            climb->steps.push_back(step->GetTransform());
        }
        return climb;
    }
    // The drag that steers along world +z (sign 1) or -z (sign -1).
    Vector2 AlongZ(float sign) const {
        const Vector3 z(0.0f, 0.0f, sign);
        return Vector2(glm::dot(z, CameraFlatRight()), glm::dot(z, CameraFlatForward())) * kMaxSwipe;
    }
    static Vector3 StepAt(const Climb& climb, int i) {
        return climb.steps[static_cast<std::size_t>(i)]->Position();
    }
    // Runs physics-step frames until the climbing flag reads `climbing`; the seconds it took,
    // or a negative number when it never did within `limit`.
    double RunUntilClimbing(bool climbing, double limit = 3.0) {
        for (double t = 0.0; t < limit; t += kStep) {
            if (move->Climbing() == climbing) return t;
            RunFrames(1, kStep);
        }
        return -1.0;
    }
};

TEST_F(PlayerClimbTest, EnteringAtTheFootClimbsStepByStepToTheTopWhilePushedUp) {
    const Vector3 foot = test::kPlayerStart + Vector3(0.0f, 0.0f, 0.6f);
    Climb* climb = Stair(true, test::kPlayerStart + Vector3(0.0f, 0.0f, 0.9f), foot, 4);
    Drag(AlongZ(1.0f));
    ASSERT_GE(RunUntilClimbing(true), 0.0);
    EXPECT_NEAR(move->ClimbingAngles().y, 15.0f, 1e-3f);
    // The body stands still under the steps' motion.
    Run(0.1);
    EXPECT_LT(glm::length(Flat(Body()->Velocity())), 0.1f);

    // Held up, the three steps up follow one another, 0.2 s each, and the top ends the climb.
    const double climbed = RunUntilClimbing(false) + 0.1;
    EXPECT_NEAR(climbed, 0.6, 0.05);
    EXPECT_NEAR(glm::length(Position() - StepAt(*climb, 3)), 0.0f, 0.05f);
}

TEST_F(PlayerClimbTest, PushingDownFromTheFirstStepReturnsToTheFoot) {
    const Vector3 foot = test::kPlayerStart + Vector3(0.0f, 0.0f, 0.6f);
    Climb* climb = Stair(true, test::kPlayerStart + Vector3(0.0f, 0.0f, 0.9f), foot, 4);
    Drag(AlongZ(1.0f));
    ASSERT_GE(RunUntilClimbing(true), 0.0);
    Release(kCentre);
    Run(0.3);  // the first step ends; nothing steers, so the character waits on it
    EXPECT_TRUE(move->Climbing());
    EXPECT_NEAR(glm::length(Position() - StepAt(*climb, 1)), 0.0f, 0.05f);

    Drag(AlongZ(-1.0f));
    EXPECT_NEAR(RunUntilClimbing(false), 0.2, 0.05);
    EXPECT_NEAR(glm::length(Position() - StepAt(*climb, 0)), 0.0f, 0.05f);
}

TEST_F(PlayerClimbTest, EnteringAtTheHeadClimbsDownToTheFoot) {
    // Walking back onto a stair's head (a volume that climbs down) with the steps below it.
    const Vector3 foot = test::kPlayerStart + Vector3(0.0f, 0.0f, -1.6f);
    Climb* climb = Stair(false, test::kPlayerStart + Vector3(0.0f, 0.0f, -0.9f), foot, 3);
    climb->steps.back()->SetPosition(test::kPlayerStart + Vector3(0.0f, 0.0f, -0.6f));
    Drag(AlongZ(-1.0f));
    ASSERT_GE(RunUntilClimbing(true), 0.0);
    EXPECT_NEAR(RunUntilClimbing(false), 0.4, 0.05);
    EXPECT_NEAR(glm::length(Position() - StepAt(*climb, 0)), 0.0f, 0.05f);
}

TEST_F(PlayerClimbTest, AVolumeWithFewerThanTwoStepsIsNotClimbed) {
    engine::LogCapture log;
    Stair(true, test::kPlayerStart + Vector3(0.0f, 0.0f, 0.9f), test::kPlayerStart, 1);
    Drag(AlongZ(1.0f));
    Run(0.5);
    EXPECT_FALSE(move->Climbing());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "fewer than two steps"));
    EXPECT_GT(Position().z, test::kPlayerStart.z + 1.0f);  // walked on through it
}

TEST_F(PlayerMoveTest, TouchingABridgeMovesTheCharacterToTheBridgeLayerUntilItLeaves) {
    // Rails across the way on a layer that the bridge layer passes: the first inside the
    // bridge's volume, the second beyond it.
    constexpr int kRailLayer = 12;
    engine::Physics::IgnoreLayerCollision(PlayerMove::BridgeLayer, kRailLayer);
    const Vector3 dir = CameraFlatForward();
    Volume("Bridge", "Bridge", test::kPlayerStart + dir * 2.5f, Vector3(2.0f, 1.0f, 2.0f))
        ->GetTransform()
        ->SetForward(dir);
    auto rail = [&](const char* name, float distance) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(kRailLayer);
        object->GetTransform()->SetPosition(test::kPlayerStart + dir * distance + Vector3(0.0f, 0.5f, 0.0f));
        object->GetTransform()->SetForward(dir);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(6.0f, 1.0f, 0.1f));
    };
    rail("RailOnTheBridge", 2.5f);
    rail("RailBeyond", 6.0f);

    Drag(Vector2(0.0f, kMaxSwipe));
    std::vector<int> layers;
    for (int i = 0; i < 150; ++i) {
        RunFrames(1, kStep);
        if (layers.empty() || layers.back() != player->GetGameObject()->Layer())
            layers.push_back(player->GetGameObject()->Layer());
    }
    EXPECT_EQ(layers,
              (std::vector<int>{PlayerMove::GroundLayer, PlayerMove::BridgeLayer, PlayerMove::GroundLayer}));
    const float walked = glm::dot(Position() - test::kPlayerStart, dir);
    EXPECT_GT(walked, 3.5f);  // through the rail on the bridge...
    EXPECT_LT(walked, 6.0f);  // ...and stopped by the one beyond
}

}  // namespace
