/*
 * Checks exponential easing between two values over time, then a scene reload run against a live
 * engine. The easing cases are pure arithmetic, while the reload test steps frames so that a scene
 * load and a tween take effect before it compares state.
 */
#include "game/core/Helper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

namespace {

TEST(HelperTest, GraduallyShrinksTheDistanceLeftByTheCoefficientEveryBaseTime) {
    struct Case {
        float time, coefficient, baseTime, from, to, expected;
    };
    // The expected value is to + (from - to) * (1 - coefficient)^(time / baseTime). Half a base
    // time at 0.2 leaves sqrt(0.8) of the distance, so steps compound the same at any frame
    // length.
    for (const Case& c : {
             Case{0.0f, 0.4f, 0.01f, 10.0f, 0.0f, 10.0f},  // no time: still at the start
             Case{0.01f, 0.4f, 0.01f, 10.0f, 0.0f, 6.0f},  // one base time: 40 % of the way
             Case{0.02f, 0.4f, 0.01f, 10.0f, 0.0f, 3.6f},  // two: 40 % of what was left
             Case{0.005f, 0.2f, 0.01f, 0.0f, 1.0f, 1.0f - std::sqrt(0.8f)},
             Case{0.01f, 1.5f, 0.01f, 10.0f, 2.0f, 2.0f},    // a coefficient over 1 counts as 1
             Case{0.01f, -1.0f, 0.01f, 10.0f, 2.0f, 10.0f},  // under 0 as 0
             Case{-0.01f, 0.4f, 0.01f, 10.0f, 0.0f, 10.0f},  // never past the start
         }) {
        EXPECT_NEAR(Helper::Gradually(c.time, c.coefficient, c.baseTime, c.from, c.to), c.expected, 1e-5f)
            << "time " << c.time << ", coefficient " << c.coefficient;
    }
}

class HelperReloadTest : public test::EngineTest {};

TEST_F(HelperReloadTest, ReloadKillsTheTweensAndLoadsTheSceneAgain) {
    int builds = 0;
    engine->RegisterScene("Stage", [&] {
        ++builds;
        engine::GameObject::Create("Guest");
    });
    engine->LoadScene("Stage");
    RunFrames(1);
    // Created outside the scene builder, so the second build does not make another one.
    engine::GameObject* survivor = engine::GameObject::Create("Keeper");
    engine->DontDestroyOnLoad(survivor);
    engine::Tweens::Move(survivor->GetTransform(), {10, 0, 0}, 1.0f);
    RunFrames(6);
    const engine::Vector3 before = survivor->GetTransform()->Position();
    // Without movement already under way, the final equality would pass even if no tween had ever
    // run.
    ASSERT_GT(before.x, 0.0f);

    Helper::Reload();
    RunFrames(30);
    // One build comes from LoadScene and one from Reload.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine->ActiveSceneName(), "Stage");
    EXPECT_EQ(survivor->GetTransform()->Position(), before) << "the tween of a kept object was killed too";
}

}  // namespace
