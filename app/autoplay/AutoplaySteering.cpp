// The steering: a plan turned into the finger on the screen -- the walk there round the furniture
// and the guests, the drag, the taps on the panels.

#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/RectTransform.h"
#include "game/assistants/Assistant.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/Collectable.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/player/HumanAnimation.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/PermanentStore.h"
#include "game/ui/ConfigPanel.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/WorldMapPanel.h"

#include "app/autoplay/AutoplayCommon.h"

namespace app {

using namespace bot;

// ---------------------------------------------------------------------------------------------
// Panels

bool Autoplay::HandlePanels(double now) {
    const GameObject* open = nullptr;
    for (const engine::Ref<GameObject>& panel : _panels) {
        if (Active(panel.Get())) {
            open = panel.Get();
            break;
        }
    }
    if (!open) {
        _panelOpen = false;
        return false;
    }
    if (!_panelOpen) {
        _panelOpen = true;
        _nextTap = now + kFirstTapDelay;
        Release();
    }
    if (now >= _nextTap) {
        if (_shop && open == _shop->GetGameObject()) {
            HandleShop(*open, now);
        } else {
            Tap(ScreenCentre(*PanelButton(*open)));
        }
        _nextTap = now + kTapInterval;
    }
    return true;
}

void Autoplay::HandleShop(const GameObject& panel, double now) {
    _shopVisited = true;
    _nextShopVisit = now + kShopCooldown;
    // The tap before this one is over: what it did not buy, it will not.
    _shopTap.reset();
    while (!_shopWants.empty() && _shopTaps < kShopTapsPerVisit) {
        const GameShopPanel::Line line = _shopWants.front();
        _shopWants.erase(_shopWants.begin());
        engine::Button* button = BuyButton(*_shop, line);
        const std::optional<GameShopPanel::ShopItem> row = OfferedRow(line);
        if (!button || !Active(button->GetGameObject()) || !button->IsInteractable() || !row) continue;
        ++_shopTaps;
        _shopTap = ShopTap{line, std::get<1>(*row), std::get<2>(*row), Money()};
        Tap(ScreenCentre(*button->GetGameObject()));
        return;
    }
    // Nothing (more) to buy: out again. Whatever opened the panel, the bot never stays in it.
    _shopWants.clear();
    Tap(ScreenCentre(*PanelButton(panel)));
}

// ---------------------------------------------------------------------------------------------
// Acting

void Autoplay::Act(double now) {
    const Vector3 here = PlayerPosition();
    const bool inside = InsideVolume(_plan.volume, here, kVolumeMargin);
    switch (_plan.errand) {
        case Errand::None:
            Release();
            return;
        case Errand::Pay:
        case Errand::Collect:
        case Errand::Sell:
        case Errand::Fetch:
        case Errand::Bin:
        case Errand::Wait:
            // Stand still inside; payments and items come while the character does not move.
            if (inside) {
                if (_insideSince < 0.0) _insideSince = now;
                Release();
                return;
            }
            _insideSince = -1.0;
            if (_plan.errand == Errand::Fetch) {
                const Vector3 waypoint = ServerWaypoint(here);
                WalkTo(waypoint, now, FlatDistance(waypoint, _plan.point) < 1e-3f);
                return;
            }
            WalkTo(_plan.point, now);
            return;
        case Errand::ServeVip:
        case Errand::Serve:
            // The bed is cleaned by walking into it: one that the character already stood in when
            // it got the item must be left and entered again.
            if (InsideVolume(_plan.volume, here, 0.0f)) {
                if (_insideSince < 0.0) _insideSince = now;
                if (now - _insideSince > kReenterSeconds) {
                    const Vector3 away = here + engine::Normalized(Flat(here - _plan.volume.center) +
                                                                   Vector3(0.0f, 0.0f, 0.01f)) *
                                                    3.0f;
                    WalkTo(away, now);
                    return;
                }
            } else {
                _insideSince = -1.0;
            }
            WalkTo(_plan.point, now);
            return;
        case Errand::PickUp:
        case Errand::Shop:
            // The shop's panel opens on walking in.
            WalkTo(_plan.point, now);
            return;
    }
}

Vector3 Autoplay::ServerWaypoint(const Vector3& here) const {
    // A full load that no dirty bed wants can never be got rid of while every bed waits. So
    // when nothing carried is wanted and walking past another server could fill the last room,
    // the walk keeps off the volumes of the servers whose items nobody has asked for. Otherwise
    // brushing past is a pick-up on the way, as a player would make it: what is carried and
    // wanted makes room again when it is served.
    const std::vector<ItemType>& types = ItemTypeExtension::FieldItemTypes();
    std::vector<int> wanted(types.size(), 0);
    for (const Bed* bed : _game->BedList()) {
        if (!Active(bed->GetGameObject()) || bed->IsBlank()) continue;
        const int index = ItemTypeExtension::GetFieldItemIndex(bed->TargetItemType());
        if (index >= 0) ++wanted[static_cast<std::size_t>(index)];
    }
    int carriedWanted = 0;
    for (std::size_t i = 0; i < types.size(); ++i) carriedWanted += std::min(wanted[i], Carried(types[i]));
    if (carriedWanted > 0 || Room() > kServerPassPickUps) return _plan.point;
    std::vector<engine::Bounds> others;
    for (std::size_t i = 0; i < _servers.size() && i < types.size(); ++i) {
        GameObject* server = _servers[i].Get();
        if (server == _plan.target || !Active(server) || wanted[i] > Carried(types[i])) continue;
        others.push_back(VolumeOf(*server));
    }
    auto clear = [&](const Vector3& from, const Vector3& to) {
        return std::none_of(others.begin(), others.end(), [&](const engine::Bounds& volume) {
            return WalkTouches(volume, from, to, kServerMargin);
        });
    };
    if (clear(here, _plan.point)) return _plan.point;
    // In front of the target: the side its volume stands out to, past the volumes' depth.
    const Vector3 centre(_plan.volume.center.x, here.y, _plan.volume.center.z);
    Vector3 front = Flat(_plan.volume.center - _plan.target->GetTransform()->Position());
    front = engine::SqrMagnitude(front) > 1e-6f ? engine::Normalized(front) : Vector3(1.0f, 0.0f, 0.0f);
    const float depth =
        std::abs(front.x) * _plan.volume.extents.x + std::abs(front.z) * _plan.volume.extents.z;
    const float lane = depth + kServerLane;
    const Vector3 approach = centre + front * lane;
    if (clear(here, approach)) return approach;
    // Out to the lane first, straight away from the servers' line.
    return here + front * (lane - glm::dot(Flat(here - centre), front));
}

void Autoplay::WalkTo(const Vector3& point, double now, bool arrive) {
    const Vector3 here = PlayerPosition();
    // A new route when the goal moved or the old one has grown stale.
    if (FlatDistance(point, _routeGoal) > 0.3f || _route.empty() || now - _routeTime > 3.0) {
        _route = _navigator.Route(here, point);
        _leg = 0;
        _routeGoal = point;
        _routeTime = now;
    }
    while (_leg + 1 < _route.size() && FlatDistance(here, _route[_leg]) < kCornerReach) ++_leg;
    const Vector3 aim = _route.empty() ? point : _route[_leg];

    // Stuck against something: try a short step aside, then a fresh route.
    if (now - _progressTime >= kStuckSeconds) {
        if (FlatDistance(here, _progressFrom) < kStuckDistance && now >= _sidestepUntil) {
            const float side = Random(2) == 0 ? 1.0f : -1.0f;
            const Vector3 toward = engine::Normalized(Flat(aim - here));
            _sidestep = engine::Normalized(Vector3(toward.z * side, 0.0f, -toward.x * side) - toward * 0.5f);
            _sidestepUntil = now + 0.4 + 0.1 * Random(4);
            _route.clear();
        }
        _progressFrom = here;
        _progressTime = now;
    }
    Vector3 direction = now < _sidestepUntil ? _sidestep : Flat(aim - here);
    const float distance = glm::length(direction);
    if (distance < 1e-3f) {
        Release();
        return;
    }
    direction /= distance;
    const bool lastLeg = arrive && _leg + 1 >= _route.size();
    // Slow down on the last steps, so small volumes are not overshot.
    const float fraction = lastLeg && now >= _sidestepUntil ? std::clamp(distance / 1.5f, 0.35f, 1.0f) : 1.0f;
    const float speed = _playerMove ? _playerMove->speed * fraction : 4.0f;
    direction = AvoidGuests(here, direction, speed);
    if (engine::SqrMagnitude(direction) < 1e-6f) {
        Release();
        return;
    }
    Drag(direction, fraction);
}

Vector3 Autoplay::AvoidGuests(const Vector3& position, const Vector3& direction, float speed) const {
    // Every guest counts, the ones lying in bed too: they get up beside the bed with their
    // collider on, wherever the character happens to be.
    float now = std::numeric_limits<float>::infinity();
    for (const auto& [customer, guest] : _guests) now = std::min(now, FlatDistance(position, guest.position));
    if (now > kGuestRange) return direction;
    // The nearest the character would come to any guest over the next moments, walking
    // `heading` while the guests keep their pace.
    auto closest = [&](const Vector3& heading) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& [customer, guest] : _guests) {
            if (FlatDistance(position, guest.position) > kGuestRange) continue;
            for (int step = 1; step <= 8; ++step) {
                const float t = kGuestHorizon * static_cast<float>(step) / 8.0f;
                const Vector3 me = position + heading * speed * t;
                const Vector3 them = guest.position + guest.velocity * t;
                nearest = std::min(nearest, FlatDistance(me, them));
            }
        }
        return nearest;
    };
    // Already closer than the clearance: any heading that does not close in further will do.
    const float enough = std::min(kGuestClearance, now);
    const float straight = closest(direction);
    if (straight >= enough) return direction;
    // Turn aside as little as will do, right before left at the same angle; stand if nothing
    // will and a guest is coming closer.
    static constexpr std::array<float, 10> kTurns = {25.0f,  -25.0f, 50.0f,   -50.0f, 75.0f,
                                                     -75.0f, 100.0f, -100.0f, 135.0f, -135.0f};
    Vector3 best = direction;
    float bestClearance = straight;
    for (const float degrees : kTurns) {
        const Vector3 heading = engine::AngleAxis(degrees, engine::Vec3::up) * direction;
        const Vector2 from(position.x, position.z);
        const Vector2 to(position.x + heading.x, position.z + heading.z);
        if (_navigator.Blocked(from, to)) continue;
        const float clearance = closest(heading);
        if (clearance >= enough) return heading;
        if (clearance > bestClearance) {
            best = heading;
            bestClearance = clearance;
        }
    }
    // Standing still: the guests walk round nobody, but they do pass.
    if (closest(Vector3(0.0f)) > bestClearance) return Vector3(0.0f);
    return best;
}

void Autoplay::Drag(const Vector3& direction, float speedFraction) {
    const Vector2 screen(static_cast<float>(engine::Screen::Width()),
                         static_cast<float>(engine::Screen::Height()));
    const Vector2 centre = screen * 0.5f;
    if (!_pressed) {
        // A new drag: the finger lands first; the joystick's centre is where it lands.
        engine::Input::Push(engine::PointerEvent::MouseDown(centre));
        _pressed = true;
        return;
    }
    // The drag in viewport units: across is the camera's right, up the screen its heading.
    const float swipe = (_playerMove ? _playerMove->maxSwipeDistance : 0.15f) * 1.2f * speedFraction;
    const Vector2 drag(glm::dot(direction, _right), glm::dot(direction, _forward));
    engine::Input::Push(engine::PointerEvent::MouseMove(centre + drag * swipe * screen));
}

void Autoplay::Release() {
    if (!_pressed) return;
    const Vector2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    engine::Input::Push(engine::PointerEvent::MouseUp(centre));
    _pressed = false;
}

void Autoplay::Tap(const Vector2& pixels) {
    Release();
    // Down and up are seen in two frames, as a quick tap is.
    engine::Input::Push(engine::PointerEvent::MouseDown(pixels));
    engine::Input::Push(engine::PointerEvent::MouseUp(pixels));
}

}  // namespace app
