#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// Something an interface element draws inside its rectangle (an image, a text) and the thing
// the pointer hits. Its colour is the designer's; the transitions of buttons and toggles tint
// it through CrossFadeColor / CrossFadeAlpha instead, so the designer's colour survives them.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether the pointer hits it (and so stops at it).
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above, or none.
    Canvas* GetCanvas() const;

    // The tint of a transition (a pressed or disabled button), multiplied into the colour.
    void CrossFadeColor(const Color& tint) { _tint = tint; }
    // The alpha of a transition (a toggle's check mark), multiplied into the colour.
    void CrossFadeAlpha(float alpha) { _tintAlpha = alpha; }
    Color Tint() const { return _tint; }
    float TintAlpha() const { return _tintAlpha; }
    // What drawing uses: colour x tint, alpha also x transition alpha x canvas groups' alpha.
    Color DrawColor() const;

    // Whether the screen point is inside the rectangle.
    virtual bool Raycast(const Vector2& screenPixels) const;

protected:
    Graphic() = default;
    void Awake() override;

private:
    Color _tint = Color::White();
    float _tintAlpha = 1.0f;
};

}  // namespace engine
