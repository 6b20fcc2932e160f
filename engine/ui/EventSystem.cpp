#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The raycast targets of one canvas under the point, in drawing order (the topmost last).
void CollectHits(const Transform& at, const Vector2& point, Canvas* canvas, std::vector<RaycastResult>& out) {
    GameObject* object = at.GetGameObject();
    if (!object->ActiveInHierarchy()) return;
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled() || !graphic->raycastTarget) continue;
        if (!CanvasGroup::BlocksRaycastsAt(*object)) continue;
        if (graphic->Raycast(point)) out.push_back({object, graphic, canvas});
    }
    for (const Transform* child : at.Children()) CollectHits(*child, point, canvas, out);
}

}  // namespace

EventSystem& EventSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* events = engine.FindSubsystem<EventSystem>()) return *events;
    return engine.AddSubsystem(std::make_unique<EventSystem>());
}

EventSystem* EventSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<EventSystem>() : nullptr;
}

// --- canvases ---------------------------------------------------------------------------------

void EventSystem::RegisterCanvas(Canvas* canvas) {
    if (!canvas) return;
    bool known = false;
    for (const Ref<Canvas>& ref : _canvases) known = known || ref == canvas;
    if (!known) _canvases.emplace_back(canvas);
    // Switched on: it lays itself out, and so do canvases below it, which stop being roots.
    MarkCanvasAndBelow(*canvas);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& known) { return !known || known == canvas; });
    // Canvases below it may have become roots of their own.
    if (canvas && !canvas->IsDestroyed()) MarkCanvasAndBelow(*canvas);
}

void EventSystem::MarkCanvasAndBelow(Canvas& canvas) {
    auto mark = [this](Canvas& at) {
        if (auto* rect = at.GetComponent<RectTransform>()) MarkLayoutChanged(*rect);
    };
    mark(canvas);
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* other = ref.Get();
        if (other && other != &canvas && other->GetTransform()->IsChildOf(canvas.GetTransform()))
            mark(*other);
    }
}

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) out.push_back(canvas);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return bOverlay;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->Serial() < b->Serial();
    });
    return out;
}

bool EventSystem::WorldToScreenPoint(const Canvas& canvas, const Vector3& world, Vector2& screen) const {
    if (!_worldToScreen || !canvas.worldCamera) return false;
    return _worldToScreen(*canvas.worldCamera, world, screen);
}

void EventSystem::MarkLayoutChanged(RectTransform& rect) {
    if (rect._layoutQueued) return;
    rect._layoutQueued = true;
    _layoutChanged.emplace_back(&rect);
}

bool EventSystem::Reached(const RectTransform& rect) const {
    // A root canvas lays out its own rectangle and, through rectangles, everything below it.
    for (const RectTransform* at = &rect; at; at = at->ParentRect()) {
        const auto* canvas = at->GetGameObject()->GetComponent<Canvas>();
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) return true;
    }
    return false;
}

void EventSystem::BringLayoutUpToDate() {
    // Only what changed is laid out: a setter lays its rectangle out at once, and moves of a
    // Transform are taken over whenever the rectangle is next read.
    while (!_layoutChanged.empty()) {
        std::vector<Ref<RectTransform>> changed = std::move(_layoutChanged);
        _layoutChanged.clear();
        for (const Ref<RectTransform>& ref : changed) {
            RectTransform* rect = ref.Get();
            if (!rect) continue;
            rect->_layoutQueued = false;
            if (Reached(*rect)) rect->ForceUpdateRectTransforms();
        }
    }
    // Reading a screen-space root canvas's rectangle makes it follow the screen and its scale
    // factor (and lays out what is below when either changed). Laying out switches nothing on
    // or off, so the list of canvases holds still meanwhile.
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (canvas && canvas->renderMode == RenderMode::ScreenSpaceOverlay && canvas->IsActiveAndEnabled() &&
            canvas->IsRootCanvas()) {
            canvas->GetRectTransform()->Rect();
        }
    }
}

void EventSystem::EarlyUpdate() {
    BringLayoutUpToDate();
}

void EventSystem::AfterLateUpdate() {
    BringLayoutUpToDate();
}

void EventSystem::OnParentChanged(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) MarkLayoutChanged(*rect);
}

// --- raycasts ---------------------------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& positionPixels) {
    BringLayoutUpToDate();
    std::vector<RaycastResult> results;
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->renderMode == RenderMode::WorldSpace && (!_worldToScreen || !canvas->worldCamera))
            continue;
        std::vector<RaycastResult> hits;
        CollectHits(*canvas->GetTransform(), positionPixels, canvas, hits);
        results.insert(results.end(), hits.rbegin(), hits.rend());
    }
    return results;
}

GameObject* EventSystem::Raycast(const Vector2& positionPixels) {
    const std::vector<RaycastResult> hits = RaycastAll(positionPixels);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(const Vector2& positionPixels) {
    return Raycast(positionPixels) != nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
    HitTestPointer();
    return _overInterface;
}

const PointerEventData& EventSystem::Pointer() {
    HitTestPointer();
    return _pointer;
}

void EventSystem::HitTestPointer() {
    if (_hitTested) return;
    _hitTested = true;
    GameObject* hit = Raycast(_pointer.position);
    _pointer.pointerCurrentRaycast = hit;
    _overInterface = hit != nullptr;
}

// --- the pointer ------------------------------------------------------------------------------

void EventSystem::SubmitPointer(bool down, bool held, bool up, const Vector2& positionPixels) {
    PointerEventData& pointer = _pointer;
    pointer.delta = _hasPosition ? positionPixels - pointer.position : Vector2(0.0f);
    pointer.position = positionPixels;
    _hasPosition = true;

    // Only a press or a release needs to know what is under the pointer now; otherwise the hit
    // test waits until somebody asks (a finger steering the character moves every frame).
    const bool releases = _pressed && (down || !((held || down) && !up));
    GameObject* hit = nullptr;
    Canvas* hitCanvas = nullptr;
    if (down || releases) {
        const std::vector<RaycastResult> hits = RaycastAll(positionPixels);
        hit = hits.empty() ? nullptr : hits.front().gameObject;
        hitCanvas = hits.empty() ? nullptr : hits.front().canvas;
        pointer.pointerCurrentRaycast = hit;
        _overInterface = hit != nullptr;
        _hitTested = true;
    } else {
        _hitTested = false;
    }

    // A new press while one is running (a missed release) ends the old one first.
    if (down && _pressed) Release(hit);
    if (down) Press(hit, hitCanvas);
    if (!_pressed) return;
    // The last movement reaches the drag before the release, so a drag ends where the
    // finger was lifted.
    Move();
    const bool stillHeld = (held || down) && !up;
    if (!stillHeld) Release(hit);
}

void EventSystem::Press(GameObject* hit, Canvas* canvas) {
    PointerEventData& pointer = _pointer;
    _pressed = true;
    pointer.pressPosition = pointer.position;
    pointer.delta = Vector2(0.0f);
    pointer.dragging = false;
    pointer.eligibleForClick = true;
    pointer.useDragThreshold = true;
    pointer.pressEventCamera = canvas && canvas->RootCanvas()->renderMode == RenderMode::WorldSpace
                                   ? canvas->RootCanvas()->worldCamera
                                   : nullptr;
    pointer.rawPointerPress = hit;

    GameObject* pressed = GetEventHandler<IPointerDownHandler>(hit);
    if (pressed) {
        pointer.pointerPress = pressed;
        Execute<IPointerDownHandler>(pressed, "OnPointerDown",
                                     [&](IPointerDownHandler& handler) { handler.OnPointerDown(pointer); });
    }
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    _pointerClick = clickHandler;
    pointer.pointerPress = pressed ? pressed : clickHandler;

    GameObject* drag = GetEventHandler<IDragHandler>(hit);
    pointer.pointerDrag = drag;
    if (drag) {
        Execute<IInitializePotentialDragHandler>(
            drag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(pointer); });
    }
}

void EventSystem::Move() {
    PointerEventData& pointer = _pointer;
    GameObject* drag = pointer.pointerDrag.Get();
    if (!drag) return;
    const bool moving = pointer.delta != Vector2(0.0f);
    if (moving) HitTestPointer();  // the drag's handlers see what is under the pointer now
    if (!pointer.dragging && moving) {
        const Vector2 moved = pointer.position - pointer.pressPosition;
        const bool past =
            !pointer.useDragThreshold || glm::dot(moved, moved) >= pixelDragThreshold * pixelDragThreshold;
        if (past) {
            Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                                       [&](IBeginDragHandler& handler) { handler.OnBeginDrag(pointer); });
            pointer.dragging = true;
        }
    }
    if (!pointer.dragging) return;
    // A drag taken by another object than the pressed one (a scroll area around a button)
    // lifts the press: no click follows.
    GameObject* pressed = pointer.pointerPress.Get();
    if (pressed && pressed != drag) {
        Execute<IPointerUpHandler>(pressed, "OnPointerUp",
                                   [&](IPointerUpHandler& handler) { handler.OnPointerUp(pointer); });
        pointer.eligibleForClick = false;
        pointer.pointerPress = nullptr;
        pointer.rawPointerPress = nullptr;
    }
    if (moving) {
        Execute<IDragHandler>(pointer.pointerDrag.Get(), "OnDrag",
                              [&](IDragHandler& handler) { handler.OnDrag(pointer); });
    }
}

void EventSystem::Release(GameObject* hit) {
    PointerEventData& pointer = _pointer;
    Execute<IPointerUpHandler>(pointer.pointerPress.Get(), "OnPointerUp",
                               [&](IPointerUpHandler& handler) { handler.OnPointerUp(pointer); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    if (pointer.eligibleForClick && clickHandler && _pointerClick == clickHandler) {
        Execute<IPointerClickHandler>(clickHandler, "OnPointerClick", [&](IPointerClickHandler& handler) {
            handler.OnPointerClick(pointer);
        });
    }
    if (pointer.dragging) {
        Execute<IEndDragHandler>(pointer.pointerDrag.Get(), "OnEndDrag",
                                 [&](IEndDragHandler& handler) { handler.OnEndDrag(pointer); });
    }
    _pressed = false;
    _pointerClick = nullptr;
    pointer.pointerPress = nullptr;
    pointer.rawPointerPress = nullptr;
    pointer.pointerDrag = nullptr;
    pointer.pressEventCamera = nullptr;
    pointer.dragging = false;
    pointer.eligibleForClick = false;
}

}  // namespace engine
