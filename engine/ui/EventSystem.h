#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class RectTransform;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// The interface's turn in the frame and its pointer: it keeps the canvases laid out and turns
// pointer samples into presses, drags, releases and clicks on the elements under the pointer.
//
// Pointer samples come from outside, once a frame: SubmitPointer(down, held, up, position)
// with the primary pointer's state (the platform's input feeds it; tests and the autoplay
// call it directly). The events of a sample are delivered at once, inside the call.
//
// What the pointer hits: the topmost raycast target under it, which is an active and enabled
// Graphic with raycastTarget on, not below a CanvasGroup that lets raycasts through, on an
// active and enabled root canvas. Canvases count from the top (screen space over world space,
// then the higher sorting order, then the canvas made later); inside a canvas, later siblings
// are over earlier ones and children over their parent.
//
// The first use on an engine adds the event system to it (EventSystem::Get()).
class EventSystem final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::EventSystem;

    // The running engine's event system, made on first use.
    static EventSystem& Get();
    // The running engine's event system if it has one; never adds it.
    static EventSystem* Find();

    // Pixels the pointer must move from the press before a drag begins.
    float pixelDragThreshold = 10.0f;

    // One sample of the primary pointer. `down` and `up` are true on the frames it went down
    // and up (both on a tap inside one frame); `held` while it is down. A press that is
    // neither held nor released any more (the pointer was lost) ends like a release.
    void SubmitPointer(bool down, bool held, bool up, const Vector2& positionPixels);

    // Whether the last submitted position is over a raycast target of the interface: world
    // taps under a button or panel are the interface's, not the game's. A sample that neither
    // presses nor releases is not hit-tested when it comes (the finger steering the character
    // needs no hit test); asking hit-tests its position then, as the interface stands.
    bool IsPointerOverGameObject();
    bool IsPointerOverGameObject(const Vector2& positionPixels);
    // The pointer as the handlers see it; its pointerCurrentRaycast is brought up to date first.
    const PointerEventData& Pointer();

    // Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& positionPixels);
    // The topmost one's object, or none.
    GameObject* Raycast(const Vector2& positionPixels);

    // Active, enabled root canvases, the bottom one first: the order of drawing.
    std::vector<Canvas*> CanvasesInDrawOrder() const;

    // How world points reach the screen through a camera (the camera module provides it);
    // without it world-space canvases are not hit and report no screen rectangle.
    using WorldToScreen = std::function<bool(const Camera& camera, const Vector3& world, Vector2& screen)>;
    void SetWorldToScreen(WorldToScreen projection) { _worldToScreen = std::move(projection); }
    bool WorldToScreenPoint(const Canvas& canvas, const Vector3& world, Vector2& screen) const;

    // Canvases report here while they are enabled.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // The rectangle and everything below it are laid out again at the next layout (a new
    // rectangle, one moved to another parent). Rectangles that no active canvas reaches wait:
    // the canvas that comes to reach them lays itself out when it is switched on.
    void MarkLayoutChanged(RectTransform& rect);
    // Lays out what changed since the last layout, and lets the screen-space canvases follow
    // the screen. Drawing, hit tests and the frame's turns call it; nothing else need.
    void BringLayoutUpToDate();

    // The first object from `start` upwards with an active, enabled component implementing
    // Handler, or none.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start);
    // Calls `call(handler)` on every active, enabled component of `target` implementing
    // Handler; an exception is logged naming the component and `callback`, and the others
    // still run. True when there was at least one.
    template <class Handler, class F>
    static bool Execute(GameObject* target, const char* callback, F&& call);

    // Screen changes reach the screen-space canvases before anything reads them this frame.
    void EarlyUpdate() override;
    // Every rectangle's Transform is current before drawing.
    void AfterLateUpdate() override;
    // A rectangle moved to another parent is laid out in its new place.
    void OnParentChanged(GameObject& object) override;

private:
    void Press(GameObject* hit, Canvas* canvas);
    void Move();
    void Release(GameObject* hit);
    // The hit test of the last submitted position, when a sample left it out.
    void HitTestPointer();
    void MarkCanvasAndBelow(Canvas& canvas);
    // Whether the layout pass of an active root canvas reaches this rectangle.
    bool Reached(const RectTransform& rect) const;

    PointerEventData _pointer;
    Ref<GameObject> _pointerClick;  // the click handler under the press
    bool _pressed = false;
    bool _hasPosition = false;
    bool _overInterface = false;
    bool _hitTested = true;  // _overInterface and pointerCurrentRaycast are of the last position
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<RectTransform>> _layoutChanged;
    WorldToScreen _worldToScreen;
};

template <class Handler>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* object = start; object;) {
        if (!object->IsDestroyed()) {
            for (const auto& component : object->Components()) {
                if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) return object;
            }
        }
        Transform* parent = object->GetTransform()->Parent();
        object = parent ? parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

template <class Handler, class F>
bool EventSystem::Execute(GameObject* target, const char* callback, F&& call) {
    if (!target || target->IsDestroyed()) return false;
    std::vector<Ref<Component>> snapshot;
    for (const auto& component : target->Components()) snapshot.emplace_back(component.get());
    bool handled = false;
    for (const Ref<Component>& ref : snapshot) {
        Component* component = ref.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<Handler*>(component);
        if (!handler) continue;
        handled = true;
        Engine::Current().Guard(component, callback, [&] { call(*handler); });
    }
    return handled;
}

}  // namespace engine
