#include "scene/StageItems.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/Collectable.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Where the character stands in front of a server (its pick-up mark), in the server's frame.
const Vector3 kPickUpMark{0.0f, 0.04f, 1.1f};
// The dial's size in canvas units; the canvas is scaled 1 : 100 into metres.
constexpr float kGaugeSize = 130.0f;

// A ring filling the gauge's square: the track, or the fill that sweeps round it.
engine::Image* AddRing(GameObject& parent, const char* name, const engine::Color& color) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetParent(parent.GetTransform(), false);
    auto* rect = engine::RectTransform::Ensure(*object);
    rect->SetAnchors(Vector2(0.0f), Vector2(1.0f));
    rect->SetSizeDelta(Vector2(0.0f));
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = engine::Layer2D::Get().RingSprite();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

}  // namespace

void AddItemServerGauges(const std::vector<GameObject*>& servers) {
    for (GameObject* server : servers) {
        auto* collectable = server ? server->GetComponent<Collectable>() : nullptr;
        if (!collectable) continue;
        GameObject* gauge = GameObject::Create("CoolTime");
        gauge->GetTransform()->SetParent(server->GetTransform(), false);
        auto* canvas = gauge->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::WorldSpace;
        auto* rect = engine::RectTransform::Ensure(*gauge);
        rect->SetSizeDelta(Vector2(kGaugeSize));
        gauge->GetTransform()->SetLocalPosition(kPickUpMark);
        // Lying flat on the floor, readable from the tilted camera above.
        gauge->GetTransform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
        gauge->GetTransform()->SetLocalScale(Vector3(0.01f));

        // A ring round the pick-up pad, filling clockwise from the top as the stock time runs.
        AddRing(*gauge, "Back", engine::Color(0.15f, 0.18f, 0.22f, 0.55f));
        engine::Image* fill = AddRing(*gauge, "Fill", engine::Color(0.35f, 0.85f, 0.45f));
        fill->type = engine::ImageType::Filled;
        fill->fillMethod = engine::FillMethod::Radial360;
        fill->fillOrigin = static_cast<int>(engine::Origin360::Top);
        fill->SetFillAmount(0.0f);

        collectable->coolTimeObj = gauge;
        collectable->coolTimeGuage = fill;
        gauge->SetActive(false);
    }
}

}  // namespace scene
