// Virtual cameras and the brain over the real frame loop: which camera is live, blends between
// them (midway, at the end, cut short), following a target with an offset and damping.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Camera;
using engine::CameraBrain;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::VirtualCamera;

// Drives virtual cameras and a brain through real frames and reads the result off the main
// camera's transform. SetUp puts the Camera and the CameraBrain on one object, MakeVirtual adds
// rigs, and a test then changes priorities or moves targets before running more frames. Nothing
// reaches the camera until a frame runs, so a change made between two RunFrames calls shows only
// after the second. Blends are stepped in quarter seconds, so four frames make up one whole blend
// of a second.
class CameraBrainTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag(Camera::kMainCameraTag);
        camera = object->AddComponent<Camera>();
        brain = object->AddComponent<CameraBrain>();
    }

    // The priority is set after the component is added, so each new rig also counts as the latest
    // one raised. Among equal priorities the rig made last is therefore live.
    VirtualCamera* MakeVirtual(const std::string& name, int priority, Vector3 position, float size = 5.0f) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        auto* virtualCamera = object->AddComponent<VirtualCamera>();
        virtualCamera->SetPriority(priority);
        virtualCamera->lens.orthographicSize = size;
        return virtualCamera;
    }

    Vector3 CameraPosition() const { return camera->GetTransform()->Position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

// The expected easing, worked out apart from the engine: t = 0.25 gives 0.146, 0.5 gives 0.5 and
// 0.75 gives 0.854. A linear blend would agree only at the middle and the ends, which is why the
// quarters are checked too.
double InOutSine(double t) {
    return 0.5 - std::cos(std::numbers::pi * t) / 2.0;
}

TEST_F(CameraBrainTest, TheHighestPriorityIsLiveAndAChangeBlendsPositionRotationAndSize) {
    // The stage's two cameras: priority 100 for the one wanted, 0 for the other.
    VirtualCamera* mainRig = MakeVirtual("main rig", 100, {0.0f, 10.0f, -10.0f}, 5.0f);
    // The rigs differ by 8 in x, 4 in size and 90 degrees in yaw, so each value checked below is
    // simply that difference times the eased share.
    VirtualCamera* focus = MakeVirtual("focus", 0, {8.0f, 10.0f, -10.0f}, 9.0f);
    focus->GetTransform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    RunFrames(1);
    EXPECT_EQ(brain->LiveCamera(), mainRig);
    EXPECT_FALSE(brain->IsBlending()) << "the first live camera is a cut";
    EXPECT_EQ(CameraPosition(), (Vector3{0.0f, 10.0f, -10.0f}));

    mainRig->SetPriority(0);
    focus->SetPriority(100);
    // The frame that notices the switch already counts its own 0.25 s: after it the camera stands
    // at x = 1.17 with size 5.59, not still at the start.
    for (double t : {0.25, 0.5, 0.75}) {
        RunFrames(1, 0.25);
        const double eased = InOutSine(t);
        EXPECT_TRUE(brain->IsBlending());
        EXPECT_NEAR(CameraPosition().x, 8.0 * eased, 1e-4) << "t = " << t;
        EXPECT_NEAR(camera->orthographicSize, 5.0 + 4.0 * eased, 1e-4);
        EXPECT_NEAR(camera->GetTransform()->EulerAngles().y, 90.0 * eased, 1e-2);
    }
    // The fourth quarter completes the second, and the blend has to report its end in that same
    // frame, not one later.
    RunFrames(1, 0.25);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->LiveCamera(), focus);
    EXPECT_NEAR(CameraPosition().x, 8.0f, 1e-5);
    EXPECT_EQ(camera->orthographicSize, 9.0f);
}

TEST_F(CameraBrainTest, AmongEqualPrioritiesTheLastSwitchedOnOrRaisedWins) {
    VirtualCamera* a = MakeVirtual("a", 10, {1.0f, 0.0f, 0.0f});
    VirtualCamera* b = MakeVirtual("b", 10, {2.0f, 0.0f, 0.0f});
    // No frame has run in this test: FindLive answers from the current state of the cameras,
    // without the brain.
    EXPECT_EQ(VirtualCamera::FindLive(), b);
    // Up to 11 and back to 10 leaves the number unchanged but makes a the last one raised, so it
    // passes b.
    a->SetPriority(11);
    a->SetPriority(10);
    EXPECT_EQ(VirtualCamera::FindLive(), a);
    b->GetGameObject()->SetActive(false);
    b->GetGameObject()->SetActive(true);
    EXPECT_EQ(VirtualCamera::FindLive(), b);
    VirtualCamera* high = MakeVirtual("high", 50, {3.0f, 0.0f, 0.0f});
    high->SetEnabled(false);
    EXPECT_EQ(VirtualCamera::FindLive(), b) << "a disabled camera is never live";
    // The object goes inactive before the component is enabled again, so at no moment are both on
    // and high cannot win in between.
    high->GetGameObject()->SetActive(false);
    high->SetEnabled(true);
    EXPECT_EQ(VirtualCamera::FindLive(), b) << "nor one on an inactive object";
}

// The second blend starts at x = 4, where the first was cut short, and takes a full second of its
// own. Halfway it stands at 4 - 16 * 0.5 = -4; starting from b would give -2, from a it would give
// -6.
TEST_F(CameraBrainTest, AChangeDuringABlendBlendsOnFromThePointReached) {
    VirtualCamera* a = MakeVirtual("a", 100, {0.0f, 0.0f, 0.0f});
    VirtualCamera* b = MakeVirtual("b", 0, {8.0f, 0.0f, 0.0f});
    VirtualCamera* c = MakeVirtual("c", 0, {-12.0f, 0.0f, 0.0f});
    RunFrames(1);
    a->SetPriority(0);
    b->SetPriority(100);
    RunFrames(2, 0.25);
    EXPECT_NEAR(CameraPosition().x, 4.0f, 1e-4);  // halfway from a to b
    b->SetPriority(0);
    c->SetPriority(100);
    RunFrames(2, 0.25);
    EXPECT_NEAR(CameraPosition().x, 4.0f + (-12.0f - 4.0f) * 0.5f, 1e-4);
    RunFrames(2, 0.25);
    EXPECT_NEAR(CameraPosition().x, -12.0f, 1e-5);
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraBrainTest, TheCameraLeftKeepsMovingDuringTheBlendAndTheBlendCanBeACut) {
    VirtualCamera* a = MakeVirtual("a", 100, {0.0f, 0.0f, 0.0f});
    VirtualCamera* b = MakeVirtual("b", 0, {8.0f, 0.0f, 0.0f});
    RunFrames(1);
    a->SetPriority(0);
    b->SetPriority(100);
    RunFrames(1, 0.25);
    // Halfway through, the expected x is -4 + 12 * 0.5 = 2. Had the blend kept a's position from
    // the moment of the switch, it would be 4.
    a->GetTransform()->SetPosition({-4.0f, 0.0f, 0.0f});  // its target moved on
    RunFrames(1, 0.25);
    EXPECT_NEAR(CameraPosition().x, -4.0f + 12.0f * 0.5f, 1e-4);

    // With zero seconds the way back to a takes a single ordinary frame, although the blend
    // towards b was only half done. Priority 200 is needed to outrank b's 100.
    brain->defaultBlend.seconds = 0.0f;
    a->SetPriority(200);
    RunFrames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, -4.0f, 1e-6);
}

TEST_F(CameraBrainTest, ARigidFollowKeepsTheOffsetInTheSameFrameEvenAfterLateUpdate) {
    auto* player = MakeRecorded("player", journal);
    VirtualCamera* rig = MakeVirtual("rig", 100, {0.0f, 0.0f, 0.0f});
    rig->follow = player->GetTransform();
    rig->followOffset = {0.0f, 12.0f, -9.0f};
    float x = 0.0f;
    // The target moves one metre in each LateUpdate. After three frames the camera must show x =
    // 3; a rig that followed before LateUpdate would lag at 2.
    player->onLateUpdate = [&x](test::Recorder& self) {
        x += 1.0f;
        self.GetTransform()->SetPosition({x, 0.0f, 0.0f});
    };
    RunFrames(3);
    EXPECT_EQ(CameraPosition(), (Vector3{3.0f, 12.0f, -9.0f}));
}

// Each case's step times its frame count makes one second, so all cases must reach the same
// position.
struct DampingCase {
    double frameStep;
    int frames;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages in place of
// the raw bytes.
void PrintTo(const DampingCase& c, std::ostream* os) {
    *os << c.frames << " frames of " << c.frameStep << " s";
}

class DampingTest : public CameraBrainTest, public ::testing::WithParamInterface<DampingCase> {};

// The gap left after t seconds is 0.01 to the power t / damping, on each axis by itself. Frames of
// 0.25 s with damping 1 keep 0.316 of the gap each, and four of them keep 0.01, just as 144 short
// ones do.
TEST_P(DampingTest, TheLagIsTheSameWhateverTheFrameRateAndClosesOverTheDampingTime) {
    Transform* player = GameObject::Create("player")->GetTransform();
    VirtualCamera* rig = MakeVirtual("rig", 100, {0.0f, 0.0f, 0.0f});
    rig->follow = player;
    rig->followOffset = {0.0f, 10.0f, 0.0f};
    rig->damping = {1.0f, 0.0f, 2.0f};
    // This frame settles the rig above the player at the origin, so the jump below opens a gap of
    // exactly 10 on x and z.
    RunFrames(1);
    player->SetPosition({10.0f, 4.0f, 10.0f});
    RunFrames(GetParam().frames, GetParam().frameStep);  // one second
    const Vector3 at = rig->GetTransform()->Position();
    EXPECT_NEAR(at.x, 10.0f - 10.0f * 0.01f, 1e-3) << "1 % of the gap is left after the damping time";
    EXPECT_EQ(at.y, 14.0f) << "no damping on y: rigid";
    // Damping 2 over one second leaves the square root of 0.01, a tenth of the gap: z = 9.
    EXPECT_NEAR(at.z, 10.0f - 10.0f * 0.1f, 1e-3);
    // Five more seconds bring z's gap to 10 * 0.01^3 = 0.00001. Rounding keeps a quotient just
    // under a whole number from losing a frame.
    RunFrames(static_cast<int>(std::lround(5.0 / GetParam().frameStep)), GetParam().frameStep);
    EXPECT_NEAR(rig->GetTransform()->Position().z, 10.0f, 1e-4) << "it settles on the target";
}

INSTANTIATE_TEST_SUITE_P(Camera, DampingTest,
                         ::testing::Values(DampingCase{1.0 / 30.0, 30}, DampingCase{1.0 / 60.0, 60},
                                           DampingCase{1.0 / 144.0, 144}, DampingCase{0.25, 4}));

TEST_F(CameraBrainTest, AFollowTargetThatIsDestroyedLeavesTheCameraWhereItIs) {
    Transform* guest = GameObject::Create("guest")->GetTransform();
    guest->SetPosition({5.0f, 0.0f, 5.0f});
    VirtualCamera* focus = MakeVirtual("focus", 100, {0.0f, 0.0f, 0.0f});
    focus->follow = guest;
    RunFrames(1);
    // The guest goes at the end of the next frame, and the two frames after that run without a
    // target. The rig must hold its last place and not fall back to the origin where it was made.
    engine::Destroy(guest->GetGameObject());
    RunFrames(3);
    EXPECT_FALSE(focus->follow.IsAlive());
    EXPECT_EQ(CameraPosition(), (Vector3{5.0f, 0.0f, 5.0f}));
}

}  // namespace
