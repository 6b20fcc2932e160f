#include "scene/StageCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowFraming.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

using engine::GameObject;
using engine::Transform;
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
// How far the camera stands from the character along its view: far enough that the lower edge of
// the widest view (an upright phone's opening view, 50 m high) still starts above the ground.
const float kDistance = kOrthographic ? 60.0f : kHalfHeight / std::tan(glm::radians(kFieldOfView) * 0.5f);

// The working width of the motel: from the line of item servers (x -10.5) to the cashier
// (x 10.5), with a little room. A wide screen shows it all at once; a phone held upright widens
// its view to show it too, and the view keeps to it sideways while the character is inside.
constexpr float kWorkMinX = -11.5f;
constexpr float kWorkMaxX = 11.5f;
// The narrowest screen shape that still shows the working width at the half height above;
// narrower screens widen the view to it at the start of a stage.
constexpr float kMinimumAspect = (kWorkMaxX - kWorkMinX) / (2.0f * kHalfHeight);
// Once the character walks, a phone held upright comes in closer: the view is this wide (metres),
// so the character and the numbers over the beds read at a phone's size, and the band keeps the
// view following sideways.
constexpr float kPlayWidth = 10.0f;
constexpr float kPlayMinimumAspect = kPlayWidth / (2.0f * kHalfHeight);
// How long the view takes to come in from the opening view, and how far the character walks
// before it does.
constexpr float kCloseInSeconds = 1.2f;
constexpr float kCloseInAfterWalking = 0.5f;

// On a narrow screen the stage opens on the whole working width (the shelves on one side, the
// cashier on the other); the first walk brings the view in to the playing width, eased, and it
// stays there. A screen wide enough for the playing width never sees a change.
class OpeningView : public engine::Component {
public:
    engine::VirtualCamera* rig = nullptr;

protected:
    void Start() override {
        if (Transform* target = Target()) _start = target->Position();
        if (rig) rig->lens.minimumAspect = kMinimumAspect;
    }

    void LateUpdate() override {
        Transform* target = Target();
        if (!target) return;
        if (_closing < 0.0f) {
            Vector3 walked = target->Position() - _start;
            walked.y = 0.0f;
            if (glm::length(walked) < kCloseInAfterWalking) return;
            _closing = 0.0f;
        }
        _closing = std::min(_closing + engine::Time::DeltaTime() / kCloseInSeconds, 1.0f);
        const float eased = _closing * _closing * (3.0f - 2.0f * _closing);
        rig->lens.minimumAspect = kMinimumAspect + (kPlayMinimumAspect - kMinimumAspect) * eased;
        if (_closing >= 1.0f) SetEnabled(false);
    }

private:
    Transform* Target() const { return rig ? rig->follow.Get() : nullptr; }

    Vector3 _start{0.0f};
    float _closing = -1.0f;  // below 0: still the opening view
};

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
    cameras.main->GetGameObject()->AddComponent<OpeningView>()->rig = cameras.main;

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
