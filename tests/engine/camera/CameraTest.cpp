// The rendering camera: conversions between world, viewport and screen points, the rays the
// pointer casts, the matrices the renderer takes, and which camera is the main one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/ProcessState.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Screen;
using engine::Vector3;
using engine::Vector4;

// Checks the camera's conversions against points whose place in the view is known beforehand. The
// fixture sets a portrait screen, MakeCamera builds a tilted camera, and InCameraAxes turns
// distances along that camera's axes into a world point, without using the conversions under test.
// The tests then go from world to viewport to screen and back, compare with the projection
// matrices and with rays, and finally ask which camera is the main one. Vectors are compared axis
// by axis, within a tolerance, because rotated points pick up rounding errors.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Screen::SetSize(1080, 1920);  // the portrait phone: aspect 0.5625
    }
    // The screen size is static and would carry over into later tests in the same process, so the
    // process state is reset last, after the base class has torn down.
    void TearDown() override {
        test::EngineTest::TearDown();
        engine::ProcessState::ResetAll();
    }

    // The stage camera: up and behind, looking down at 45 degrees and turned a little.
    Camera* MakeCamera(bool orthographic) {
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag(Camera::kMainCameraTag);
        // Off the origin and turned about two axes, so a conversion that drops the translation or
        // mixes up axes cannot pass by luck.
        object->GetTransform()->SetPosition({2.0f, 10.0f, -10.0f});
        object->GetTransform()->SetEulerAngles({45.0f, 30.0f, 0.0f});
        auto* camera = object->AddComponent<Camera>();
        // The size and the field of view are both set whichever projection is asked for, so a test
        // can flip `orthographic` later and still have a known lens.
        camera->orthographic = orthographic;
        camera->orthographicSize = 5.0f;
        camera->fieldOfView = 60.0f;
        return camera;
    }

    // A world point given in the camera's own axes: right, up and forward distances.
    static Vector3 InCameraAxes(const Camera& camera, float right, float up, float forward) {
        const engine::Transform* t = camera.GetTransform();
        return t->Position() + t->Right() * right + t->Up() * up + t->Forward() * forward;
    }
};

// In `viewport`, x and y run from 0 to 1 from the bottom left, and z is the distance along the
// camera's forward axis in world units, not a depth-buffer value.
struct ViewportCase {
    bool orthographic;
    float right, up, forward;  // the world point, in the camera's axes
    Vector3 viewport;
    std::string what;
};

void PrintTo(const ViewportCase& c, std::ostream* os) {
    *os << (c.orthographic ? "orthographic: " : "perspective: ") << c.what;
}

class ViewportTest : public CameraTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(ViewportTest, AWorldPointLandsWhereTheViewShowsItAndComesBack) {
    const ViewportCase& c = GetParam();
    Camera* camera = MakeCamera(c.orthographic);
    const Vector3 world = InCameraAxes(*camera, c.right, c.up, c.forward);
    ExpectNear(camera->WorldToViewportPoint(world), c.viewport);
    ExpectNear(camera->ViewportToWorldPoint(c.viewport), world);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // Pixel values are up to 1920 times larger than viewport ones and so are their rounding
    // errors, hence the wider tolerance.
    ExpectNear(screen, {c.viewport.x * 1080.0f, c.viewport.y * 1920.0f, c.forward}, 2e-2f);
    ExpectNear(camera->ScreenToWorldPoint(screen), world);
}

// Half of the 60 degree field of view. At distance d a perspective view reaches d * kTan30 above
// its middle, 5.77 at distance 10, and 0.5625 times that to each side.
const float kTan30 = std::tan(3.14159265f / 6.0f);

INSTANTIATE_TEST_SUITE_P(
    Camera, ViewportTest,
    ::testing::Values(
        ViewportCase{true, 0.0f, 0.0f, 12.0f, {0.5f, 0.5f, 12.0f}, "the centre"},
        ViewportCase{true, 5.0f * 0.5625f, 5.0f, 3.0f, {1.0f, 1.0f, 3.0f}, "the top right corner"},
        ViewportCase{true, -5.0f * 0.5625f, -2.5f, 8.0f, {0.0f, 0.25f, 8.0f}, "on the left edge"},
        ViewportCase{false, 0.0f, 0.0f, 7.0f, {0.5f, 0.5f, 7.0f}, "straight ahead"},
        ViewportCase{false, 0.0f, 10.0f * kTan30, 10.0f, {0.5f, 1.0f, 10.0f}, "the top edge"},
        ViewportCase{false, -4.0f * kTan30 * 0.5625f, 0.0f, 4.0f, {0.0f, 0.5f, 4.0f}, "the left edge"}));

TEST_F(CameraTest, TheRenderersMatricesAgreeWithThePointConversions) {
    for (bool orthographic : {true, false}) {
        Camera* camera = MakeCamera(orthographic);
        for (Vector3 world :
             {Vector3{0.0f, 0.0f, 0.0f}, Vector3{3.0f, 1.0f, 2.0f}, Vector3{-4.0f, 0.5f, 6.0f}}) {
            // Read from the right: world to camera space, then to clip space. Dividing by w gives
            // coordinates from -1 to 1, which `* 0.5 + 0.5` maps onto the viewport's 0 to 1.
            const Vector4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * Vector4(world, 1.0f);
            const Vector3 ndc = Vector3(clip) / clip.w;
            const Vector3 viewport = camera->WorldToViewportPoint(world);
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f) << (orthographic ? "ortho" : "persp");
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
            EXPECT_GT(ndc.z, -1.0f) << "in front of the near plane";
            EXPECT_LT(ndc.z, 1.0f);
        }
        // No frame runs here, so a deferred destroy would leave this camera around, tagged as
        // main, when the next one is made.
        engine::DestroyImmediate(camera->GetGameObject());
    }
}

TEST_F(CameraTest, PixelsBecomeViewportPointsAndRaysIntoTheWorld) {
    Camera* camera = MakeCamera(true);
    ExpectNear(camera->ScreenToViewportPoint({540.0f, 960.0f, 0.0f}), {0.5f, 0.5f, 0.0f});
    // x is 1080 / 1080 = 1, y is 480 / 1920 = 0.25, and z passes through unscaled.
    ExpectNear(camera->ScreenToViewportPoint({1080.0f, 480.0f, 2.0f}), {1.0f, 0.25f, 2.0f});

    // Orthographic rays are all parallel to the view direction; the pixel moves only the origin,
    // here to the top right corner of the near plane.
    const engine::Ray ray = camera->ScreenPointToRay({1080.0f, 1920.0f, 0.0f});
    ExpectNear(ray.direction, camera->GetTransform()->Forward());
    ExpectNear(ray.origin, InCameraAxes(*camera, 5.0f * 0.5625f, 5.0f, camera->nearClipPlane));

    camera->orthographic = false;
    const Vector3 target = InCameraAxes(*camera, 1.0f, -2.0f, 9.0f);
    const engine::Ray through = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
    // Measured from the ray's own origin, so the check holds whether the ray starts at the eye or
    // on the near plane.
    const Vector3 toTarget = engine::Normalized(target - through.origin);
    ExpectNear(through.direction, toTarget);  // a perspective ray passes through the point under the pixel
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    // Made first on purpose: coming first in the list must not be enough to become the main
    // camera.
    auto* untagged = GameObject::Create("UI Camera")->AddComponent<Camera>();
    Camera* main = MakeCamera(true);
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "an untagged camera is never the main one";
    main->SetEnabled(true);
    main->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main->GetGameObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(), main);
    engine::DestroyImmediate(main->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().front(), untagged);
}

}  // namespace
