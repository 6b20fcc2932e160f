// The visual shake of an object (a refused item, a full stack).

#include "game/effects/Vibrator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kTick = 0.01;  // a sample every 1/100 s
const Vector3 kRest{1.0f, 0.5f, 2.0f};

class VibratorTest : public test::EngineTest {
protected:
    // A box on a turned stack, shaking about its place on the stack.
    Vibrator* MakeShaking(float interval = 0.2f, float distance = 0.08f, float moveAngleOffset = 0.0f) {
        engine::ConstructionScope building;
        GameObject* stack = GameObject::Create("Stack");
        stack->GetTransform()->SetPosition(Vector3(5.0f, 0.0f, 5.0f));
        stack->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 70.0f, 0.0f));
        box = GameObject::Create("Box");
        box->GetTransform()->SetParent(stack->GetTransform(), false);
        box->GetTransform()->SetLocalPosition(kRest);
        auto* shake = box->AddComponent<Vibrator>();
        shake->interval = interval;
        shake->distance = distance;
        shake->moveAngleOffset = moveAngleOffset;
        return shake;
    }
    Vector3 Offset() const { return box->GetTransform()->LocalPosition() - kRest; }
    // The offsets, one per tick, over `seconds`.
    std::vector<Vector3> Sample(double seconds) {
        std::vector<Vector3> offsets;
        const int ticks = static_cast<int>(std::lround(seconds / kTick));
        for (int i = 0; i < ticks; ++i) {
            RunFrames(1, kTick);
            offsets.push_back(Offset());
        }
        return offsets;
    }
    static float Along(const Vector3& offset, const Vector3& axis) { return glm::dot(offset, axis); }

    GameObject* box = nullptr;
};

// The shake's line: the right axis turned about the up axis by (offset - 20) degrees, in the
// stack's frame (the swing is a local move).
TEST_F(VibratorTest, SwingsEachWayHalfTheDistanceOncePerIntervalAlongItsLine) {
    struct Case {
        float interval;
        float distance;
        float moveAngleOffset;
        Vector3 axis;
    };
    const float c20 = std::cos(20.0f * 3.14159265f / 180.0f);
    const float s20 = std::sin(20.0f * 3.14159265f / 180.0f);
    const Case cases[] = {
        {0.2f, 0.08f, 20.0f, {1.0f, 0.0f, 0.0f}},  // straight along the right axis
        {0.2f, 0.08f, 0.0f, {c20, 0.0f, s20}},     // the defaults: 20 degrees off it
        {0.4f, 0.3f, 20.0f, {1.0f, 0.0f, 0.0f}},   // slower and wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " offset " << c.moveAngleOffset);
        MakeShaking(c.interval, c.distance, c.moveAngleOffset);
        // Which way the turn goes is the engine's convention; the line is what matters.
        const Vector3 turned = engine::AngleAxis(c.moveAngleOffset - 20.0f, Vector3(0.0f, 1.0f, 0.0f)) *
                               Vector3(1.0f, 0.0f, 0.0f);
        ASSERT_NEAR(std::abs(glm::dot(turned, c.axis)), 1.0f, 1e-5f);
        const std::vector<Vector3> offsets = Sample(3.0 * c.interval);
        const float half = c.distance / 2.0f;
        const auto at = [&](double seconds) {
            return Along(offsets[static_cast<std::size_t>(std::lround(seconds / kTick)) - 1], turned);
        };
        // Out to one side at half an interval, to the other at a whole, and so on.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(at(c.interval * (k + 0.5)), half, 1e-4f) << "round " << k;
            EXPECT_NEAR(at(c.interval * (k + 1.0)), -half, 1e-4f) << "round " << k;
        }
        EXPECT_NEAR(at(c.interval * 0.25), half / 2.0f, 1e-4f) << "eased: half way out at a quarter";
        float most = 0.0f;
        for (const Vector3& offset : offsets) {
            EXPECT_NEAR(glm::length(offset - turned * Along(offset, turned)), 0.0f, 1e-5f) << "off the line";
            most = std::max(most, std::abs(Along(offset, turned)));
        }
        EXPECT_NEAR(most, half, 1e-4f) << "never further than half the distance";
        // Each round sets off from where the last one ended: no jump back to the middle.
        for (std::size_t i = 1; i < offsets.size(); ++i) {
            EXPECT_LT(glm::length(offsets[i] - offsets[i - 1]), c.distance / 4.0f) << "a jump at tick " << i;
        }
        engine::Destroy(box->GetTransform()->Parent()->GetGameObject());
        RunFrames(1, kTick);
    }
}

TEST_F(VibratorTest, StopsExactlyAtItsPlaceAndShakesAfreshWhenSwitchedOnAgain) {
    Vibrator* shake = MakeShaking(0.2f, 0.08f, 20.0f);
    Sample(0.27);
    ASSERT_GT(glm::length(Offset()), 0.01f) << "mid-swing";

    shake->SetEnabled(false);
    EXPECT_EQ(box->GetTransform()->LocalPosition(), kRest) << "exactly where it started";
    Sample(0.5);
    EXPECT_EQ(box->GetTransform()->LocalPosition(), kRest) << "and it stays there";

    // Afresh: out from its place to the first side, not on from where the old shake was.
    shake->SetEnabled(true);
    const std::vector<Vector3> offsets = Sample(0.1);
    EXPECT_NEAR(offsets[4].x, 0.02f, 1e-4f) << "half way out after a quarter interval";
    EXPECT_NEAR(offsets[9].x, 0.04f, 1e-4f);

    // The same through its object going off and on (a pooled item).
    Sample(0.13);
    box->SetActive(false);
    EXPECT_EQ(box->GetTransform()->LocalPosition(), kRest);
    box->SetActive(true);
    EXPECT_NEAR(Sample(0.1)[9].x, 0.04f, 1e-4f);
}

TEST_F(VibratorTest, GameTimeStandingStillHoldsTheShake) {
    MakeShaking(0.2f, 0.08f, 20.0f);
    Sample(0.05);
    const Vector3 held = Offset();
    engine->SetTimeScale(0.0f);
    Sample(0.3);
    EXPECT_EQ(Offset(), held);
    engine->SetTimeScale(1.0f);
    EXPECT_NEAR(Sample(0.05).back().x, 0.04f, 1e-4f);
}

TEST_F(VibratorTest, AShakeWithNoTimeStandsStill) {
    // An endless loop of zero-length moves would hang the frame.
    MakeShaking(0.0f, 0.08f, 20.0f);
    Sample(0.1);
    EXPECT_EQ(box->GetTransform()->LocalPosition(), kRest);
}

}  // namespace
