/*
 * Works out a canvas's scale, its place among nested canvases and, for a screen-space root, the
 * rectangle and Transform that cover the screen. Enabling and disabling go through the event
 * system, which also queues layout for registered canvases below, since those may gain or lose
 * root status. Nothing about roots is cached: each query walks the parents again.
 */
#include "engine/ui/Canvas.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Raised before it is handed out, so the first canvas to wake gets 1 and 0 means not yet awake.
std::uint64_t g_lastSerial = 0;
[[maybe_unused]] const bool kCounterRegistered =
    ProcessState::Register({"Canvas serial", ProcessState::Kind::Counter,
                            [] { return "last " + std::to_string(g_lastSerial); }, nullptr});

}  // namespace

float Canvas::ScaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    if (scaler && scaler->Enabled()) {
        return scaler->ComputeScaleFactor({float(Screen::Width()), float(Screen::Height())}, Screen::Dpi());
    }
    return _scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated test so that NaN is refused along with zero and negatives; Drive
    // divides by this value.
    if (!(factor > 0.0f)) {
        Log::Warning("ui", "Canvas on '" + Name() + "': scale factor " + std::to_string(factor) +
                               " refused, it must be above 0");
        return;
    }
    _scaleFactor = factor;
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* at = GetTransform()->Parent(); at; at = at->Parent()) {
        for (const auto& component : at->GetGameObject()->Components()) {
            const auto* canvas = dynamic_cast<const Canvas*>(component.get());
            // A disabled canvas above does not count, so switching off an outer canvas can make an
            // inner one a root.
            if (canvas && !canvas->IsDestroyed() && canvas->Enabled()) return false;
        }
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Transform* at = GetTransform()->Parent(); at; at = at->Parent()) {
        for (Canvas* canvas : at->GetGameObject()->GetComponents<Canvas>()) {
            // Overwritten on the way up, so the topmost enabled canvas wins, not the nearest.
            if (canvas->Enabled()) root = canvas;
        }
    }
    return root;
}

RectTransform* Canvas::GetRectTransform() const {
    return RectTransform::Ensure(*GetGameObject());
}

void Canvas::Awake() {
    RectTransform::Ensure(*GetGameObject());
    _serial = ++g_lastSerial;
}

void Canvas::OnEnable() {
    EventSystem::Get().RegisterCanvas(this);
}

void Canvas::OnDisable() {
    // Find rather than Get, which would create an event system merely to leave it.
    if (EventSystem* events = EventSystem::Find()) events->UnregisterCanvas(this);
}

bool Canvas::Drive(RectTransform& rect, bool apply) {
    const float scale = ScaleFactor();
    const Vector2 screen{float(Screen::Width()), float(Screen::Height())};
    // A 1600 by 1200 screen at scale 2 gives an 800 by 600 rectangle centred at (800, 600) pixels.
    const Vector2 size = screen / scale;
    const Vector2 centre = screen * 0.5f;
    const Vector3 localScale{scale, scale, 1.0f};
    Transform* transform = GetTransform();
    const bool differs = rect._anchorMin != Vector2(0.0f) || rect._anchorMax != Vector2(0.0f) ||
                         rect._pivot != Vector2(0.5f) || rect._sizeDelta != size ||
                         rect._anchoredPosition != centre || transform->LocalScale() != localScale ||
                         transform->LocalRotation() != QuaternionIdentity();
    if (apply) {
        rect._anchorMin = rect._anchorMax = Vector2(0.0f);
        rect._pivot = Vector2(0.5f);
        rect._sizeDelta = size;
        rect._anchoredPosition = centre;
        transform->SetLocalScale(localScale);
        transform->SetLocalRotation(QuaternionIdentity());
    }
    return differs;
}

}  // namespace engine
