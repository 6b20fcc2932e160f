#include "scene/StageCamera.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowFraming.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Orthographic, after trying both: what stands upright keeps its height and shape wherever it
// is on screen (a perspective lens leans the shelves at the left and the counter at the right
// over), a phone held upright widens the view without the stretched edges a wide field of view
// brings (a 34 degree lens would have to open to about 100 degrees there), and the drawer keeps
// the outline of the floors cheap. The perspective lens stays ready for another try.
constexpr bool kOrthographic = true;
// Half the view's height at the character on a wide screen, in metres.
constexpr float kHalfHeight = 7.0f;
// Perspective, when tried: a narrow lens from farther away.
constexpr float kFieldOfView = 34.0f;
// How far the camera stands from the character along its view.
const float kDistance = kOrthographic ? 20.0f : kHalfHeight / std::tan(glm::radians(kFieldOfView) * 0.5f);

// The working width of the motel: from the line of item servers (x -10.5) to the cashier
// (x 10.5), with a little room. A wide screen shows it all at once; a phone held upright widens
// its view to show it too, and the view keeps to it sideways while the character is inside.
constexpr float kWorkMinX = -11.5f;
constexpr float kWorkMaxX = 11.5f;
// The narrowest screen shape that still shows the working width at the half height above;
// narrower screens widen the view to it.
constexpr float kMinimumAspect = (kWorkMaxX - kWorkMinX) / (2.0f * kHalfHeight);

Vector3 Offset() {
    const float tilt = glm::radians(kStageCameraTilt);
    return {0.0f, std::sin(tilt) * kDistance, -std::cos(tilt) * kDistance};
}

GameObject* MakeObject(const char* name, const Vector3& position) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles(Vector3(kStageCameraTilt, 0.0f, 0.0f));
    return object;
}

}  // namespace

float StageCameraLean(float height, float aimHeight) {
    return (height - aimHeight) / std::tan(glm::radians(kStageCameraTilt));
}

StageCameras BuildStageCameras(GameObject& player) {
    const Vector3 offset = Offset();
    const Vector3 start = player.GetTransform()->Position() + offset;
    auto rig = [&](const char* name, int priority, const Vector3& damping) {
        auto* camera = MakeObject(name, start)->AddComponent<engine::VirtualCamera>();
        camera->follow = player.GetTransform();
        camera->followOffset = offset;
        camera->damping = damping;
        camera->lens.orthographicSize = kHalfHeight;
        camera->lens.fieldOfView = kFieldOfView;
        camera->lens.minimumAspect = kMinimumAspect;
        camera->SetPriority(priority);
        return camera;
    };
    StageCameras cameras;
    cameras.main = rig("MainCameraRig", 10, Vector3(0.15f));
    cameras.facilityFocus = rig("FacilityFocusCamera", 0, Vector3(0.0f));

    // The main rig frames the character a little ahead of its walk and keeps to the working
    // width sideways.
    cameras.framing = cameras.main->GetGameObject()->AddComponent<engine::FollowFraming>();
    cameras.framing->boundsMinX = kWorkMinX;
    cameras.framing->boundsMaxX = kWorkMaxX;

    GameObject* main = MakeObject("Main Camera", start);
    main->SetTag(engine::Camera::kMainCameraTag);
    cameras.camera = main->AddComponent<engine::Camera>();
    cameras.camera->orthographic = kOrthographic;
    cameras.camera->orthographicSize = kHalfHeight;
    cameras.camera->fieldOfView = kFieldOfView;
    cameras.camera->farClipPlane = 200.0f;
    main->AddComponent<engine::CameraBrain>();
    return cameras;
}
