/*
 * Runs a Bobbing component in the engine's frame loop and reads its object's local position back
 * between frames. Each test builds a marker whose height and period are set before it wakes, runs
 * a number of frames, then compares the position with the placed one. The range of the rise, the
 * untouched x and z and the restart after switching off and on are checked this way.
 */
#include "game/effects/Bobbing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

class BobbingTest : public test::EngineTest {
protected:
    // As the scene builds one: placed and set before it wakes.
    static engine::GameObject* MakeMarker(float height, float period) {
        engine::ConstructionScope building;
        engine::GameObject* marker = engine::GameObject::Create("Arrow");
        marker->GetTransform()->SetLocalPosition(engine::Vector3(1.0f, 2.5f, -1.0f));
        auto* bob = marker->AddComponent<Bobbing>();
        bob->height = height;
        bob->period = period;
        return marker;
    }
    static engine::Vector3 At(engine::GameObject* marker) { return marker->GetTransform()->LocalPosition(); }
};

TEST_F(BobbingTest, RisesByItsHeightAndComesBackOncePerPeriod) {
    engine::GameObject* marker = MakeMarker(0.4f, 1.0f);
    // Both seeds lie outside the expected 2.5 to 2.9, so the first frame replaces them.
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        lowest = std::min(lowest, At(marker).y);
        highest = std::max(highest, At(marker).y);
        EXPECT_FLOAT_EQ(At(marker).x, 1.0f);
        EXPECT_FLOAT_EQ(At(marker).z, -1.0f);
    }
    EXPECT_NEAR(lowest, 2.5f, 0.01f) << "it never sinks below where it was put";
    EXPECT_NEAR(highest, 2.9f, 0.01f);
    RunFrames(30);
    EXPECT_NEAR(At(marker).y, 2.9f, 0.01f) << "half a period on: at the top";
}

TEST_F(BobbingTest, StartsFromTheBottomAgainWhenShownAgain) {
    engine::GameObject* marker = MakeMarker(0.4f, 1.0f);
    RunFrames(25);
    ASSERT_GT(At(marker).y, 2.7f);
    marker->SetActive(false);
    // No frame runs before the check, so the return to 2.5 has to happen within these two calls.
    marker->SetActive(true);
    EXPECT_FLOAT_EQ(At(marker).y, 2.5f);
    RunFrames(120);
    EXPECT_LE(At(marker).y, 2.9f + 1e-4f) << "no drift from one showing to the next";
}

}  // namespace
