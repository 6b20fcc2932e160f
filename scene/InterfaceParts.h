#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

// The building blocks the stage's panels and the debug menu are made of: rectangles placed in
// their parent, painted with the interface's plain, rounded or round shapes, and labels.
namespace scene::parts {

// A rectangle under `parent`, anchored at one point of it (its pivot there too), `size` big and
// `position` away from the anchor.
engine::RectTransform* AddRect(engine::GameObject& parent, std::string name, const engine::Vector2& anchor,
                               const engine::Vector2& position, const engine::Vector2& size);
// A rectangle centred in its parent.
engine::RectTransform* AddCentred(engine::GameObject& parent, std::string name,
                                  const engine::Vector2& position, const engine::Vector2& size);
// A rectangle covering its parent.
engine::RectTransform* AddFill(engine::GameObject& parent, std::string name);

enum class Shape { Plain, Rounded, Disc };

// An image of the shape over all of `rect`; it lets taps through unless `takesTaps`.
engine::Image* Paint(engine::RectTransform& rect, Shape shape, const engine::Color& color,
                     bool takesTaps = false);
engine::Image* AddShape(engine::GameObject& parent, std::string name, Shape shape,
                        const engine::Vector2& position, const engine::Vector2& size,
                        const engine::Color& color);

// A label filling `rect`, centred unless told otherwise, that lets taps through.
engine::Text* Label(engine::RectTransform& rect, std::string text, float fontSize, const engine::Color& color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Text* AddLabel(engine::GameObject& parent, std::string name, std::string text,
                       const engine::Vector2& position, const engine::Vector2& size, float fontSize,
                       const engine::Color& color);

}  // namespace scene::parts
