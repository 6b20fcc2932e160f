#pragma once

// What the parts of the bot share: its timings and distances, and small readings of the scene
// and the interface. For app/autoplay alone.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ItemType.h"
#include "game/economy/OpenConditionController.h"
#include "game/shop/GameShopPanel.h"

namespace app::bot {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// How often the bot looks round for something better to do while it walks.
inline constexpr double kDecisionInterval = 0.5;
// A player looks at a panel for a moment before tapping it, and taps again if nothing happened.
inline constexpr double kFirstTapDelay = 0.5;
inline constexpr double kTapInterval = 0.6;
// How close to a corner of the route counts as there.
inline constexpr float kCornerReach = 0.35f;
// How far inside a trigger volume the bot walks before it stands still.
inline constexpr float kVolumeMargin = 0.3f;
// Guests: how far ahead the bot looks, and how close it lets them come.
inline constexpr float kGuestHorizon = 0.8f;
inline constexpr float kGuestClearance = 1.15f;
inline constexpr float kGuestRange = 4.0f;
// No progress over this long means stuck.
inline constexpr double kStuckSeconds = 1.0;
inline constexpr float kStuckDistance = 0.25f;
// Spare items fetched while nothing else is to do, per item the stage uses.
inline constexpr int kSpareItems = 2;
// A bed the bot stands in without cleaning it must be left and entered again.
inline constexpr double kReenterSeconds = 0.6;
// Item servers hand out items to whoever brushes their volume: when that would do harm, the walk
// to one server keeps this far (the character's radius and a margin) from the others' volumes,
// and comes in along a lane this far in front of them.
inline constexpr float kServerMargin = 0.55f;
inline constexpr float kServerLane = 1.2f;
// How many items walking through a server's volume may pick up (0.35 s a pick-up, 0.8 s inside).
inline constexpr int kServerPassPickUps = 2;
// The shop: a walk there that has not opened the panel by now is given up; after a visit (or a
// walk given up) the next is not planned for a while; a visit ends after this many buy taps.
inline constexpr double kShopWalkSeconds = 20.0;
inline constexpr double kShopCooldown = 30.0;
inline constexpr int kShopTapsPerVisit = 8;
// How far off the next unlock (or, once the selling point works, the goal) must be, in prices
// of an upgrade, for the upgrade to be bought first.
inline constexpr int kUpgradeShortfallFactor = 2;
inline constexpr int kUpgradeShortfallFactorSelling = 4;

inline Vector3 Flat(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

inline float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Flat(a - b));
}

inline bool Active(const GameObject* object) {
    return object && object->ActiveInHierarchy() && !object->IsPendingDestroy();
}

inline bool Active(const engine::Ref<GameObject>& object) {
    return Active(object.Get());
}

// The trigger volume of an object (its first trigger collider), or a small box at its place.
inline engine::Bounds VolumeOf(const GameObject& object) {
    for (engine::Collider* collider : object.GetComponents<engine::Collider>()) {
        if (collider->IsTrigger() && collider->IsActiveAndEnabled()) return collider->GetBounds();
    }
    return engine::Bounds(object.GetTransform()->Position(), Vector3(0.5f, 2.0f, 0.5f));
}

// Inside the volume's floor plan, at least `margin` from its sides (less for narrow volumes).
inline bool InsideVolume(const engine::Bounds& volume, const Vector3& point, float margin) {
    const float mx = std::min(margin, volume.extents.x * 0.5f);
    const float mz = std::min(margin, volume.extents.z * 0.5f);
    return point.x > volume.Min().x + mx && point.x < volume.Max().x - mx && point.z > volume.Min().z + mz &&
           point.z < volume.Max().z - mz;
}

// Whether the flat walk from `a` to `b` comes within `margin` of the floor plan of `volume`.
inline bool WalkTouches(const engine::Bounds& volume, const Vector3& a, const Vector3& b, float margin) {
    const Vector2 lo(volume.Min().x - margin, volume.Min().z - margin);
    const Vector2 hi(volume.Max().x + margin, volume.Max().z + margin);
    const Vector2 from(a.x, a.z);
    const Vector2 d = Vector2(b.x, b.z) - from;
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - from[axis]) / d[axis];
        float tb = (hi[axis] - from[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

inline int MoneyCount(const ItemCountList& list, const std::vector<int>* paid) {
    int total = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].first != ItemType::Money) continue;
        const int done = paid && i < paid->size() ? (*paid)[i] : 0;
        total += std::max(0, list[i].second - done);
    }
    return total;
}

inline const char* KindName(OpenConditionType type) {
    switch (type) {
        case OpenConditionType::Area:
            return "Area";
        case OpenConditionType::Bed:
            return "Bed";
        case OpenConditionType::Assistant:
            return "Assistant";
        default:
            return "Other";
    }
}

// The number of the central area an unlock is part of: an area's own, the area a bed stands in.
inline int AreaNumOf(const OpenConditionController& unlock) {
    for (const engine::Transform* t = unlock.GetTransform(); t; t = t->Parent()) {
        const auto* controller = t->GetGameObject()->GetComponent<OpenConditionController>();
        if (controller && controller->openConditionType == OpenConditionType::Area)
            return controller->AreaNum();
    }
    return 0;
}

// The centre of an interface rectangle on the screen, in pixels.
inline Vector2 ScreenCentre(const GameObject& object) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        const engine::PixelRect area = rect->ScreenRect();
        if (area.width > 0.0f && area.height > 0.0f)
            return area.Min() + Vector2(area.width, area.height) * 0.5f;
    }
    return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
}

// The button a player presses to get past a panel: the one named for going on or closing, else
// the panel itself (a panel that closes on a tap anywhere).
inline const GameObject* PanelButton(const GameObject& panel) {
    for (engine::Button* button : panel.GetComponentsInChildren<engine::Button>()) {
        const std::string& name = button->GetGameObject()->Name();
        if (button->GetGameObject() != &panel &&
            (name.find("Next") != std::string::npos || name.find("Close") != std::string::npos)) {
            return button->GetGameObject();
        }
    }
    return &panel;
}

inline const char* LineName(GameShopPanel::Line line) {
    switch (line) {
        case GameShopPanel::Line::PlayerMoveSpeed:
            return "PlayerMoveSpeed";
        case GameShopPanel::Line::PlayerMaxStock:
            return "PlayerMaxStock";
        case GameShopPanel::Line::PlayerStockTime:
            return "PlayerStockTime";
        case GameShopPanel::Line::AssistantMoveSpeed:
            return "AssistantMoveSpeed";
        case GameShopPanel::Line::AssistantMaxStock:
            return "AssistantMaxStock";
        case GameShopPanel::Line::AssistantStockTime:
            return "AssistantStockTime";
    }
    return "";
}

// The buy button of a shop line, as the panel shows it.
inline engine::Button* BuyButton(const GameShopPanel& shop, GameShopPanel::Line line) {
    switch (line) {
        case GameShopPanel::Line::PlayerMoveSpeed:
            return shop.playerMoveSpeedButton;
        case GameShopPanel::Line::PlayerMaxStock:
            return shop.playerMaxStockButton;
        case GameShopPanel::Line::PlayerStockTime:
            return shop.playerStockTimeButton;
        case GameShopPanel::Line::AssistantMoveSpeed:
            return shop.assistantMoveSpeedButton;
        case GameShopPanel::Line::AssistantMaxStock:
            return shop.assistantMaxStockButton;
        case GameShopPanel::Line::AssistantStockTime:
            return shop.assistantStockTimeButton;
    }
    return nullptr;
}

}  // namespace app::bot
