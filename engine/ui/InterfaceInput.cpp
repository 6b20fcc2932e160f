/*
 * Passes the primary pointer on to the event system: a subsystem added once per engine submits
 * mouse button 0 and the mouse position in its EarlyUpdate. Connecting also installs the
 * projection through which world points reach the screen.
 */
#include "engine/ui/InterfaceInput.h"

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

class InterfaceInputFeed final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::InterfaceInputFeed;

    void EarlyUpdate() override {
        EventSystem& events = EventSystem::Get();
        events.SubmitPointer(Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                             Input::GetMouseButtonUp(0), Input::MousePosition());
    }
};

}  // namespace

void ConnectInterfaceToInput(Engine& engine) {
    // A second feed would submit each sample twice, so repeated calls change nothing.
    if (engine.FindSubsystem<InterfaceInputFeed>()) return;
    // The input's slot comes before the feed's, so the feed reads this frame's pointer.
    InputSystem::Get();
    EventSystem& events = EventSystem::Get();
    // The projection captures nothing, so it can be kept after this call returns.
    events.SetWorldToScreen([](const Camera& camera, const Vector3& world, Vector2& screen) {
        const Vector3 point = camera.WorldToScreenPoint(world);
        screen = {point.x, point.y};
        // A point whose z is not positive is reported as having no place on the screen, although
        // `screen` has been written.
        return point.z > 0.0f;
    });
    engine.AddSubsystem(std::make_unique<InterfaceInputFeed>());
}

}  // namespace engine
