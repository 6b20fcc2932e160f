// The balloons' smooth scaling, watched through the tween engine.

#include "game/ui/SmoothScaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

namespace {

// A tenth of a scaling per frame.
constexpr double kScalerStep = SmoothScaler::kScaleSeconds / 10.0;

float InOutSine(float t) {
    return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
}

class SmoothScalerTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        scaler = engine::GameObject::Create("Balloon")->AddComponent<SmoothScaler>();
    }
    float Scale() const { return scaler->GetTransform()->LocalScale().x; }

    SmoothScaler* scaler = nullptr;
};

TEST_F(SmoothScalerTest, EasesToTheRatioOfUnitScaleInItsTime) {
    scaler->GetTransform()->SetLocalScale(engine::Vector3(3.0f));  // the ratio is of unit scale, not of this
    scaler->ScaleTo(2.0f);
    RunFrames(3, kScalerStep);
    EXPECT_NEAR(Scale(), 3.0f - InOutSine(0.3f), 1e-4f);
    RunFrames(7, kScalerStep);
    EXPECT_EQ(scaler->GetTransform()->LocalScale(), engine::Vector3(2.0f));
}

TEST_F(SmoothScalerTest, ASecondCallReplacesTheFirstAndRunsItsFullTimeFromTheCurrentScale) {
    scaler->ScaleTo(2.0f);
    RunFrames(5, kScalerStep);
    ASSERT_NEAR(Scale(), 1.5f, 1e-4f);

    scaler->ScaleTo(0.5f);
    struct Case {
        int frames;  // after the second call
        float scale;
    };
    const Case cases[] = {
        {1, 1.5f - InOutSine(0.1f)},
        {5, 1.0f},
        {9, 1.5f - InOutSine(0.9f)},  // where the first one's time has long run out
        {10, 0.5f},
        {20, 0.5f},  // and the first one does not come back
    };
    int run = 0;
    for (const Case& c : cases) {
        RunFrames(c.frames - run, kScalerStep);
        run = c.frames;
        EXPECT_NEAR(Scale(), c.scale, 1e-4f) << "after " << c.frames << " frames";
    }
}

TEST_F(SmoothScalerTest, TheTweenDiesWithTheObject) {
    scaler->ScaleTo(2.0f);
    RunFrames(2, kScalerStep);
    engine::Transform* transform = scaler->GetTransform();
    ASSERT_TRUE(engine::Tweens::IsTweening(transform));
    engine::Destroy(scaler->GetGameObject());
    RunFrames(1, kScalerStep);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

}  // namespace
