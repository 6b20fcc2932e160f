// The breathing button, watched frame by frame through the tween engine.

#include "game/ui/ScalingButton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineTest.h"

namespace {

// A fortieth of a breath, so the legs' ends (a quarter, three quarters) fall on whole frames.
constexpr double kStep = ScalingButton::LOOP_DURATION / 40.0;
// The expected scales lie at least 0.0125 apart, over a hundred times this, so rounding in the
// summed steps passes and a wrong frame does not.
constexpr float kTolerance = 1e-4f;

// The breathing component works together with the Button on the same object: enabling it looks at
// whether that button is interactable, and SetInteractive changes the button as well.
class ScalingButtonTest : public test::EngineTest {
protected:
    void MakeButton(bool interactable) {
        engine::GameObject* object = engine::GameObject::Create("PlayButton");
        button = object->AddComponent<engine::Button>();
        // Set before the breathing component is added, because adding it enables it, and that is
        // when it decides whether to start.
        button->SetInteractable(interactable);
        breathing = object->AddComponent<ScalingButton>();
    }
    engine::Vector3 Scale() const { return breathing->GetTransform()->LocalScale(); }

    engine::Button* button = nullptr;
    ScalingButton* breathing = nullptr;
};

TEST_F(ScalingButtonTest, BreathesUpDownAndBackEveryLoopDurationForTwoCycles) {
    MakeButton(true);
    struct Case {
        int frames;  // from the start, kStep each
        float scale;
    };
    // A quarter of the loop up to MAX_SCALE, half down to MIN_SCALE, a quarter back; again.
    const Case cases[] = {
        {5, 1.0125f}, {10, 1.025f},  {15, 1.0125f}, {20, 1.0f}, {30, 0.975f}, {35, 0.9875f},
        {40, 1.0f},   {45, 1.0125f}, {50, 1.025f},  {60, 1.0f}, {70, 0.975f}, {80, 1.0f},
    };
    int run = 0;
    for (const Case& c : cases) {
        // The table counts frames from the start, so only the difference is run: 5 more to get
        // from 10 to 15.
        RunFrames(c.frames - run, kStep);
        run = c.frames;
        SCOPED_TRACE(testing::Message() << "after " << c.frames << " frames");
        EXPECT_NEAR(Scale().x, c.scale, kTolerance);
        EXPECT_NEAR(Scale().y, c.scale, kTolerance);
        EXPECT_FLOAT_EQ(Scale().z, 1.0f);
    }
}

TEST_F(ScalingButtonTest, NonInteractiveIsExactlyUnitAtOnceAndInteractiveAgainStartsAFreshCycle) {
    MakeButton(true);
    // Seven frames stop inside the first rise, which takes ten, so the button is caught clearly
    // larger than unit scale.
    RunFrames(7, kStep);
    ASSERT_GT(Scale().x, 1.01f);

    breathing->SetInteractive(false);
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(Scale(), engine::Vector3(1.0f, 1.0f, 1.0f));
    RunFrames(13, kStep);
    EXPECT_EQ(Scale(), engine::Vector3(1.0f, 1.0f, 1.0f)) << "a stopped button keeps still";

    breathing->SetInteractive(true);
    EXPECT_TRUE(button->Interactable());
    // Ten frames of a new cycle end at the peak. A cycle resumed from frame 7 would be at 17 and
    // already shrinking.
    RunFrames(10, kStep);
    EXPECT_NEAR(Scale().x, ScalingButton::MAX_SCALE, kTolerance) << "a fresh cycle from unit scale";
}

TEST_F(ScalingButtonTest, BreathesOnlyWhileEnabledAndInteractable) {
    MakeButton(false);
    RunFrames(10, kStep);
    EXPECT_EQ(Scale(), engine::Vector3(1.0f, 1.0f, 1.0f)) << "a button that cannot be pressed keeps still";

    button->SetInteractable(true);
    // The Button was changed directly, not through SetInteractive, so the component is enabled
    // again to take notice of it.
    breathing->GetGameObject()->SetActive(false);
    breathing->GetGameObject()->SetActive(true);
    RunFrames(10, kStep);
    EXPECT_NEAR(Scale().x, ScalingButton::MAX_SCALE, kTolerance)
        << "enabling an interactable button starts it";

    RunFrames(5, kStep);
    breathing->GetGameObject()->SetActive(false);
    EXPECT_EQ(Scale(), engine::Vector3(1.0f, 1.0f, 1.0f));
    breathing->GetGameObject()->SetActive(true);
    // Thirty frames into a new cycle is the lowest point, 0.975; a cycle carried on from frame 15
    // would be at 45, on its way up at 1.0125.
    RunFrames(30, kStep);
    EXPECT_NEAR(Scale().x, ScalingButton::MIN_SCALE, kTolerance)
        << "a switched-off button restarts its cycle";
}

}  // namespace
