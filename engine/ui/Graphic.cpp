/*
 * Connects a drawn element to its rectangle, its canvas and the canvas groups above it. The
 * lookups run on each call and nothing is cached, so an element moved to another parent needs no
 * notice here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Ensure(*GetGameObject());
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject()->GetComponentInParent<Canvas>(true);
}

Color Graphic::DrawColor() const {
    Color out = color * _tint;
    out.a *= _tintAlpha * CanvasGroup::AlphaAt(*GetGameObject());
    return out;
}

bool Graphic::Raycast(const Vector2& screenPixels) const {
    return GetRectTransform()->ContainsScreenPoint(screenPixels);
}

void Graphic::Awake() {
    RectTransform::Ensure(*GetGameObject());
}

}  // namespace engine
