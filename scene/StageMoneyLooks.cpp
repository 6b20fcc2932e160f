/*
 * Builds two pieces of UI that show money moving: a pool of hidden coin images on the HUD, and a
 * flat progress ring on a pad. Both hang empty stretched or sized rectangles under an existing
 * object, add images that ignore taps, then hand the finished pieces to the game component that
 * drives them. Nothing is animated here; the functions set up the starting state and the pointers
 * between objects.
 */
#include "scene/StageMoneyLooks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ContributionArea.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/PlayerStockPanel.h"
#include "scene/StageLooks.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A coin's size on the HUD, in canvas units (the counter's own coin mark is 76).
constexpr float kCoinSize = 64.0f;
// The pad ring: canvas units per metre, how much of the pad's shorter side it spans, and how
// high over the floor it lies (just above the pad's top).
constexpr float kRingUnitsPerMetre = 100.0f;
constexpr float kRingShare = 0.82f;
constexpr float kRingHeight = 0.075f;

// Anchors at the parent's two opposite corners with a zero size delta make the child match the
// parent's rectangle, so a ring takes its size from the canvas it is put on.
engine::RectTransform* AddStretched(GameObject& parent, const char* name) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetParent(parent.GetTransform(), false);
    auto* rect = engine::RectTransform::Ensure(*object);
    rect->SetAnchors(Vector2(0.0f), Vector2(1.0f));
    rect->SetSizeDelta(Vector2(0.0f));
    return rect;
}

engine::Image* AddRing(GameObject& parent, const char* name, const engine::Color& color) {
    engine::RectTransform* rect = AddStretched(parent, name);
    auto* image = rect->GetGameObject()->AddComponent<engine::Image>();
    image->sprite = engine::Layer2D::Get().RingSprite();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

}  // namespace

// The counter must already have its children, since its mark is looked up here once.
CoinFlight* AddCoinFlight(GameObject& hud, PlayerStockPanel& counter) {
    engine::RectTransform* layer = AddStretched(hud, "CoinFlight");
    auto* flight = layer->GetGameObject()->AddComponent<CoinFlight>();
    const std::shared_ptr<engine::Sprite> sprite = CoinSprite();
    for (int i = 0; i < CoinFlight::kMaxCoins; ++i) {
        GameObject* object = GameObject::Create("FlyingCoin");
        object->GetTransform()->SetParent(layer->GetTransform(), false);
        auto* rect = engine::RectTransform::Ensure(*object);
        rect->SetSizeDelta(Vector2(kCoinSize));
        auto* image = object->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->raycastTarget = false;
        // Coins start inactive, so the idle pool shows nothing over the HUD.
        object->SetActive(false);
        flight->coins.push_back(rect);
    }
    engine::Transform* mark = counter.GetTransform()->Find("Coin");
    // Without a "Coin" child the coins aim at the counter's own object.
    engine::GameObject* target = mark ? mark->GetGameObject() : counter.GetGameObject();
    flight->target = engine::RectTransform::Ensure(*target);
    flight->counter = &counter;
    // Linked both ways: the flight knows its counter and the counter its flight.
    counter.coinFlight = flight;
    return flight;
}

void AddPadFillRing(ContributionArea& area, float sizeX, float sizeZ) {
    GameObject* ring = GameObject::Create("FillRing");
    ring->GetTransform()->SetParent(area.GetTransform(), false);
    auto* canvas = ring->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    auto* rect = engine::RectTransform::Ensure(*ring);
    // A pad of 2 by 3 gives 2 * 0.82 * 100 = 164 units; the scale of 1/100 below brings that back
    // to 1.64 metres.
    rect->SetSizeDelta(Vector2(std::min(sizeX, sizeZ) * kRingShare * kRingUnitsPerMetre));
    ring->GetTransform()->SetLocalPosition(Vector3(0.0f, kRingHeight, 0.0f));
    // Lying flat on the pad, its top towards the far side, as the camera sees it.
    ring->GetTransform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    ring->GetTransform()->SetLocalScale(Vector3(1.0f / kRingUnitsPerMetre));
    // The track is added before the fill, so that the fill lies over it.
    AddRing(*ring, "Track", engine::Color(0.16f, 0.12f, 0.10f, 0.5f));
    engine::Image* fill = AddRing(*ring, "Fill", engine::Color(0.30f, 0.86f, 0.42f));
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Radial360;
    fill->fillOrigin = static_cast<int>(engine::Origin360::Top);
    fill->fillClockwise = true;
    // Starts empty, leaving just the track visible until a share is set.
    fill->SetFillAmount(0.0f);
    area.fillRingObject = ring;
    area.fillRing = fill;
}

}  // namespace scene
