/*
 * Places rectangles under a parent object and puts images or text on them. AddRect and AddFill do
 * the placing: each creates an object, parents it, then sets up its RectTransform. AddCentred goes
 * through AddRect, and AddShape and AddLabel chain AddCentred with Paint or Label. Paint and Label
 * add their component to the rectangle's own object, so they also work on one placed beforehand.
 */
#include "scene/InterfaceParts.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace scene::parts {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

RectTransform* AddRect(GameObject& parent, std::string name, const Vector2& anchor, const Vector2& position,
                       const Vector2& size) {
    GameObject* object = GameObject::Create(std::move(name));
    object->GetTransform()->SetParent(parent.GetTransform(), false);
    RectTransform* rect = RectTransform::Ensure(*object);
    rect->SetAnchors(anchor, anchor);
    // The pivot matches the anchor, so `position` is the offset between the same point of both
    // rectangles: with anchor (0, 1), a position of (16, -16) puts the top left corner 16 right of
    // and 16 below the parent's.
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

RectTransform* AddCentred(GameObject& parent, std::string name, const Vector2& position,
                          const Vector2& size) {
    return AddRect(parent, std::move(name), Vector2(0.5f), position, size);
}

RectTransform* AddFill(GameObject& parent, std::string name) {
    GameObject* object = GameObject::Create(std::move(name));
    object->GetTransform()->SetParent(parent.GetTransform(), false);
    RectTransform* rect = RectTransform::Ensure(*object);
    rect->SetAnchors(Vector2(0.0f), Vector2(1.0f));
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // keeps this rectangle equal to the parent even when that is resized.
    rect->SetSizeDelta(Vector2(0.0f));
    return rect;
}

Image* Paint(RectTransform& rect, Shape shape, const engine::Color& color, bool takesTaps) {
    engine::Layer2D& shapes = engine::Layer2D::Get();
    Image* image = rect.GetGameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = takesTaps;
    if (shape == Shape::Rounded) {
        image->sprite = shapes.RoundedRectSprite();
        // Slicing keeps the corners undistorted while the middle stretches, so one sprite serves
        // many sizes.
        image->type = engine::ImageType::Sliced;
    } else if (shape == Shape::Disc) {
        image->sprite = shapes.CircleSprite();
    }
    return image;
}

Image* AddShape(GameObject& parent, std::string name, Shape shape, const Vector2& position,
                const Vector2& size, const engine::Color& color) {
    return Paint(*AddCentred(parent, std::move(name), position, size), shape, color);
}

Text* Label(RectTransform& rect, std::string text, float fontSize, const engine::Color& color,
            engine::TextAnchor alignment) {
    Text* label = rect.GetGameObject()->AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;
    label->SetText(std::move(text));
    return label;
}

Text* AddLabel(GameObject& parent, std::string name, std::string text, const Vector2& position,
               const Vector2& size, float fontSize, const engine::Color& color) {
    return Label(*AddCentred(parent, std::move(name), position, size), std::move(text), fontSize, color);
}

}  // namespace scene::parts
