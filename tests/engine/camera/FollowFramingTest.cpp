// The main rig's framing over the real frame loop: a lead ahead of a walking target that eases
// in and out, the sideways band the view keeps to, and the lens that widens on a narrow screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowFraming.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Camera;
using engine::FollowFraming;
using engine::GameObject;
using engine::Screen;
using engine::Vector3;
using engine::VirtualCamera;

const Vector3 kRigOffset{0.0f, 10.0f, -10.0f};

class FollowFramingTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag(Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<engine::CameraBrain>();

        target = GameObject::Create("Walker");
        GameObject* rigObject = GameObject::Create("Rig");
        rigObject->GetTransform()->SetEulerAngles({45.0f, 0.0f, 0.0f});
        rig = rigObject->AddComponent<VirtualCamera>();
        rig->follow = target->GetTransform();
        rig->followOffset = kRigOffset;
        rig->lens.orthographicSize = 5.0f;
        framing = rigObject->AddComponent<FollowFraming>();
        framing->leadTime = 0.35f;
        framing->maxLead = 2.5f;
        framing->leadSmoothTime = 0.45f;
        RunFrames(2);
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        Screen::Reset();
    }

    // Moves the walker by `velocity` (metres a second) every frame for `seconds`, calling
    // `each` after every frame.
    template <typename Each>
    void Walk(const Vector3& velocity, double seconds, Each each) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            target->GetTransform()->SetPosition(target->GetTransform()->Position() +
                                                velocity * static_cast<float>(kFrame));
            RunFrames(1);
            each();
        }
    }
    void Walk(const Vector3& velocity, double seconds) {
        Walk(velocity, seconds, [] {});
    }
    // Where the rig stands against where it would without framing.
    Vector3 Ahead() const {
        return rig->GetTransform()->Position() - target->GetTransform()->Position() - kRigOffset;
    }

    Camera* camera = nullptr;
    GameObject* target = nullptr;
    VirtualCamera* rig = nullptr;
    FollowFraming* framing = nullptr;
};

// Walking at a steady speed puts the view ahead of the walker in its direction, by its speed
// times the lead time, never farther than the longest lead; stopping brings it back.
TEST_F(FollowFramingTest, TheViewLeadsAheadOfTheWalkAndComesBackWhenItStops) {
    struct Case {
        const char* what;
        Vector3 direction;
        float speed;
        float lead;  // how far ahead once settled
    };
    const Case cases[] = {
        {"up the screen", {0.0f, 0.0f, 1.0f}, 5.0f, 5.0f * 0.35f},
        {"down the screen", {0.0f, 0.0f, -1.0f}, 5.0f, 5.0f * 0.35f},
        {"to the right", {1.0f, 0.0f, 0.0f}, 4.0f, 4.0f * 0.35f},
        {"to the left and up", engine::Normalized(Vector3(-1.0f, 0.0f, 1.0f)), 5.0f, 5.0f * 0.35f},
        {"running: the lead stops growing", {0.0f, 0.0f, 1.0f}, 20.0f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Walk(c.direction * c.speed, 3.0);
        const Vector3 ahead = Ahead();
        EXPECT_NEAR(glm::dot(ahead, c.direction), c.lead, 0.05f) << "not ahead in the walking direction";
        EXPECT_NEAR(glm::length(ahead - c.direction * glm::dot(ahead, c.direction)), 0.0f, 0.05f)
            << "ahead to one side";
        Walk(Vector3(0.0f), 3.0);
        EXPECT_NEAR(glm::length(Ahead()), 0.0f, 0.02f) << "did not come back when the walker stopped";
    }
}

// A stop, a turn about and a stop again glide: the view never jumps from one frame to the next,
// it swings over to the new heading, and it settles without swinging past the walker.
TEST_F(FollowFramingTest, StopsAndTurnsGlideWithoutAJumpOrASwingPast) {
    const Vector3 up(0.0f, 0.0f, 5.0f);
    float largestStep = 0.0f;
    float behindAfterStop = 0.0f;
    Vector3 last = Ahead();
    auto watch = [&] {
        largestStep = std::max(largestStep, glm::length(Ahead() - last));
        last = Ahead();
    };
    Walk(up, 2.0, watch);
    Walk(Vector3(0.0f), 2.0, [&] {
        watch();
        behindAfterStop = std::min(behindAfterStop, Ahead().z);
    });
    Walk(up, 2.0, watch);
    Walk(-up, 2.0, watch);
    EXPECT_LT(Ahead().z, -1.5f) << "the view did not swing over to the new heading";
    Walk(Vector3(0.0f), 3.0, watch);
    // The walk at 5 m/s leads by 1.75 m, the turn swings it 3.5 m: over half a second, some
    // five centimetres a frame; a jump would be the whole of it.
    EXPECT_LT(largestStep, 0.12f) << "the view jumped between two frames";
    EXPECT_GT(behindAfterStop, -0.02f) << "after the stop the view swung behind the walker";
    EXPECT_NEAR(glm::length(Ahead()), 0.0f, 0.02f);
}

// The view keeps inside its band of x where it can, while the walker stays well inside it.
TEST_F(FollowFramingTest, TheViewKeepsToItsBandSidewaysAndNeverLosesTheWalker) {
    struct Case {
        const char* what;
        int width, height;
        float minimumAspect;
        float bandMin, bandMax;
        float walkerX;
        float viewX;  // where the view's middle ends up
    };
    // At size 5 a 1280 x 720 view is 17.8 m wide; 400 x 866 is 4.6 m wide, or 12 m at aspect 1.2.
    const Case cases[] = {
        {"a band the view holds whole: centred on it", 1280, 720, 0.0f, -6.0f, 6.0f, -3.0f, 0.0f},
        {"a phone held upright widens to the band", 400, 866, 1.2f, -6.0f, 6.0f, 4.0f, 0.0f},
        {"a wide band: it follows the walker", 1280, 720, 0.0f, -30.0f, 30.0f, 5.0f, 5.0f},
        {"at the band's end the view stops", 1280, 720, 0.0f, -30.0f, 30.0f, 27.0f, 30.0f - 8.89f},
        {"a walker out past the band stays 2 m inside", 1280, 720, 0.0f, -6.0f, 6.0f, 12.0f, 12.0f - 6.89f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.width, c.height);
        rig->lens.minimumAspect = c.minimumAspect;
        framing->boundsMinX = c.bandMin;
        framing->boundsMaxX = c.bandMax;
        target->GetTransform()->SetPosition({c.walkerX, 0.0f, 0.0f});
        RunFrames(60);  // the jump leaves no lead
        EXPECT_NEAR(camera->GetTransform()->Position().x, c.viewX, 0.02f);
        const float seen = camera->WorldToViewportPoint(target->GetTransform()->Position()).x;
        EXPECT_GT(seen, 0.05f) << "the walker is off the view";
        EXPECT_LT(seen, 0.95f) << "the walker is off the view";
        if (c.bandMax - c.bandMin < 20.0f && c.walkerX < c.bandMax) {
            EXPECT_GE(camera->WorldToViewportPoint({c.bandMin, 0.0f, 0.0f}).x, -1e-3f)
                << "the band's left end";
            EXPECT_LE(camera->WorldToViewportPoint({c.bandMax, 0.0f, 0.0f}).x, 1.0f + 1e-3f)
                << "its right end";
        }
    }
}

// The framing owns the offset's ground share only: a zoom that raises the offset keeps its
// height, and switched off the framing leaves the offset as it found it.
TEST_F(FollowFramingTest, OthersKeepTheHeightOfTheOffsetAndSwitchedOffItGivesItsShareBack) {
    framing->boundsMinX = -6.0f;
    framing->boundsMaxX = 6.0f;
    target->GetTransform()->SetPosition({-3.0f, 0.0f, 0.0f});
    RunFrames(30);
    Walk({0.0f, 0.0f, 5.0f}, 1.0);
    rig->followOffset.y += 3.0f;
    Walk({0.0f, 0.0f, 5.0f}, 1.0);
    EXPECT_FLOAT_EQ(rig->followOffset.y, kRigOffset.y + 3.0f);
    EXPECT_NEAR(rig->followOffset.x, kRigOffset.x + 3.0f, 1e-4f) << "the band's share";
    EXPECT_GT(rig->followOffset.z, kRigOffset.z + 1.5f) << "the lead";
    framing->SetEnabled(false);
    EXPECT_NEAR(rig->followOffset.x, kRigOffset.x, 1e-5f);
    EXPECT_NEAR(rig->followOffset.z, kRigOffset.z, 1e-5f);
    EXPECT_FLOAT_EQ(rig->followOffset.y, kRigOffset.y + 3.0f);
}

// On a screen narrower than the lens's least aspect the view widens until it is as wide as
// on a screen of that aspect; a wider screen keeps the lens as it is. Either lens kind.
TEST_F(FollowFramingTest, ALensWidensOnANarrowScreenToTheWidthOfItsLeastAspect) {
    struct Case {
        const char* what;
        bool orthographic;
        int width, height;
        float minimumAspect;
    };
    const Case cases[] = {
        {"orthographic, upright phone", true, 400, 866, 1.6f},
        {"orthographic, wide screen", true, 1280, 720, 1.6f},
        {"orthographic, no least aspect", true, 400, 866, 0.0f},
        {"perspective, upright phone", false, 400, 866, 1.6f},
        {"perspective, wide screen", false, 1280, 720, 1.6f},
    };
    framing->SetEnabled(false);
    rig->lens.fieldOfView = 34.0f;
    const float distance = glm::length(kRigOffset);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.width, c.height);
        camera->orthographic = c.orthographic;
        rig->lens.minimumAspect = c.minimumAspect;
        RunFrames(1);
        const float aspect = float(c.width) / float(c.height);
        // The lens's own height at the walker, and the width it shows there now.
        const float height = 2.0f * (c.orthographic ? 5.0f : distance * std::tan(glm::radians(34.0f) * 0.5f));
        const Vector3 left = camera->ViewportToWorldPoint({0.0f, 0.5f, distance});
        const Vector3 right = camera->ViewportToWorldPoint({1.0f, 0.5f, distance});
        const float width = glm::length(right - left);
        EXPECT_NEAR(width, height * std::max(aspect, c.minimumAspect), 0.01f * width);
    }
}

}  // namespace
