#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// On a text label's object: the label's letters drawn again behind it in `effectColor`, moved by
// `effectDistance` (canvas units) to each of the four diagonal sides, so the label reads on any
// background. Inline sprites keep no outline. A disabled outline draws nothing.
class Outline final : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};
    // The label's own alpha (a fade) fades the outline too.
    bool useGraphicAlpha = true;
};

}  // namespace engine
