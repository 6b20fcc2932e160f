#include "game/ui/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/sound/Sound.h"
#include "game/ui/PlayerStockPanel.h"

namespace {

constexpr float kPi = 3.14159265f;

// How far the coins of a wave fan out from the pick-up (screen pixels per pixel of the
// screen's shorter side), and how far their curves bow out sideways.
constexpr float kSpread = 0.035f;
constexpr float kBow = 0.18f;
// Coins start a little big and end a little small, as if they went off into the distance.
constexpr float kStartSize = 1.25f;
constexpr float kEndSize = 0.8f;
constexpr float kThrownSize = 0.75f;

// Where the coins of a wave leave from round the pick-up, and which way each curve bows (a
// fixed pattern, so nothing is drawn from any random stream).
constexpr engine::Vector2 kFan[CoinFlight::kCoinsPerWave] = {
    {0.0f, 0.0f}, {-1.0f, 0.4f}, {1.0f, 0.3f}, {-0.5f, -0.8f}, {0.6f, -0.7f}};
constexpr float kBowSide[CoinFlight::kCoinsPerWave] = {0.3f, -1.0f, 1.0f, -0.6f, 0.7f};

float EaseInOutSine(float t) {
    return 0.5f - 0.5f * std::cos(kPi * t);
}

}  // namespace

int CoinFlight::FreeSlot() const {
    const int pool = std::min(static_cast<int>(coins.size()), kMaxCoins);
    for (int slot = 0; slot < pool; ++slot) {
        if (!_flights[static_cast<std::size_t>(slot)].active && coins[static_cast<std::size_t>(slot)])
            return slot;
    }
    return -1;
}

int CoinFlight::CoinsInFlight() const {
    int count = 0;
    for (const Flight& flight : _flights) count += flight.active ? 1 : 0;
    return count;
}

engine::Vector3 CoinFlight::TargetPoint() const {
    if (target) return target->GetTransform()->Position();
    return engine::Vector3(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.9f, 0.0f);
}

bool CoinFlight::OnScreen(const engine::Vector3& world, float z, engine::Vector3& screen) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vector3 seen = camera->WorldToScreenPoint(world);
    if (seen.z <= 0.0f) return false;
    screen = engine::Vector3(seen.x, seen.y, z);
    return true;
}

void CoinFlight::FlyToCounter(const engine::Vector3& world, int amount) {
    if (amount <= 0) return;
    const int wanted = std::clamp(amount, 1, kCoinsPerWave);
    // Spread and bow in proportion to the screen's shorter side, landscape or upright.
    const float height =
        static_cast<float>(std::max(1, std::min(engine::Screen::Width(), engine::Screen::Height())));
    const int wave = _waves++;
    int launched = 0;
    int slots[kCoinsPerWave];
    for (int i = 0; i < wanted; ++i) {
        const int slot = FreeSlot();
        if (slot < 0) break;
        Flight& flight = _flights[static_cast<std::size_t>(slot)];
        flight = Flight{};
        flight.active = true;
        flight.toCounter = true;
        flight.wave = wave;
        flight.delay = kStagger * static_cast<float>(i);
        flight.from = world;
        flight.fan = kFan[i] * (kSpread * height);
        flight.bow = kBowSide[i] * kBow * height;
        slots[launched++] = slot;
    }
    // The amount shared out over the coins; the first ones carry the remainder.
    for (int i = 0; i < launched; ++i) {
        _flights[static_cast<std::size_t>(slots[i])].share =
            amount / launched + (i < amount % launched ? 1 : 0);
    }
    if (launched > 0 && counter) counter->HoldBack(amount);
}

void CoinFlight::Throw(const engine::Vector3& from, const engine::Vector3& to, int amount) {
    if (amount <= 0) return;
    int thrown = 0;
    float lastDelay = -kThrowGap;
    for (const Flight& flight : _flights) {
        if (!flight.active || flight.toCounter) continue;
        ++thrown;
        lastDelay = std::max(lastDelay, flight.delay);
    }
    // Queued behind the coins still waiting, so a quick run of payments reads as one stream.
    const int wanted =
        std::min((amount + kMoneyPerThrownCoin - 1) / kMoneyPerThrownCoin, kMaxThrown - thrown);
    for (int i = 0; i < wanted; ++i) {
        const int slot = FreeSlot();
        if (slot < 0) return;
        Flight& flight = _flights[static_cast<std::size_t>(slot)];
        flight = Flight{};
        flight.active = true;
        flight.delay = lastDelay + kThrowGap * static_cast<float>(i + 1);
        flight.from = from;
        flight.to = to;
    }
}

void CoinFlight::Update() {
    const float step = engine::Time::DeltaTime();
    const engine::Vector3 end = TargetPoint();
    for (int slot = 0; slot < static_cast<int>(_flights.size()); ++slot) {
        Flight& flight = _flights[static_cast<std::size_t>(slot)];
        if (!flight.active) continue;
        if (flight.delay > 0.0f) {
            flight.delay -= step;
            if (flight.delay > 0.0f) continue;
        } else {
            flight.time += step;
        }
        const float duration = flight.toCounter ? kFlightSeconds : kThrowSeconds;
        const float t = std::clamp(flight.time / duration, 0.0f, 1.0f);
        if (t >= 1.0f) {
            Land(flight, slot);
            continue;
        }
        engine::RectTransform* coin = coins[static_cast<std::size_t>(slot)].Get();
        if (!coin) {
            flight.active = false;
            continue;
        }
        engine::Vector3 at;
        float size = 1.0f;
        if (flight.toCounter) {
            // From the pick-up as the camera sees it now (the screen's middle when it cannot)
            // on a curve bowing out sideways, slow off the mark and slow into the counter.
            engine::Vector3 start(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f, end.z);
            OnScreen(flight.from, end.z, start);
            start += engine::Vector3(flight.fan.x, flight.fan.y, 0.0f);
            const float e = EaseInOutSine(t);
            const engine::Vector3 control = (start + end) * 0.5f + engine::Vector3(flight.bow, 0.0f, 0.0f);
            at = start * ((1.0f - e) * (1.0f - e)) + control * (2.0f * (1.0f - e) * e) + end * (e * e);
            size = kStartSize + (kEndSize - kStartSize) * e;
        } else {
            // A throw over the floor, followed on the screen as the camera moves.
            engine::Vector3 world = flight.from + (flight.to - flight.from) * t;
            world.y += kThrowHeight * 4.0f * t * (1.0f - t);
            if (!OnScreen(world, end.z, at)) {
                Hide(slot);
                continue;
            }
            size = kThrownSize;
        }
        engine::GameObject* object = coin->GetGameObject();
        if (!flight.shown) {
            object->SetActive(true);
            flight.shown = true;
        }
        coin->GetTransform()->SetPosition(at);
        coin->GetTransform()->SetLocalScale(engine::Vector3(size));
    }
    UpdatePunch(step);
}

void CoinFlight::Land(Flight& flight, int slot) {
    const bool toCounter = flight.toCounter;
    const int wave = flight.wave;
    const int share = flight.share;
    flight.active = false;
    Hide(slot);
    if (!toCounter) return;
    if (counter) counter->Release(share);
    Sound::PlaySE(SE::Pop);
    if (wave != _lastPunchedWave) {
        _lastPunchedWave = wave;
        Punch();
    }
}

void CoinFlight::Hide(int slot) {
    if (slot < 0 || slot >= static_cast<int>(coins.size()) || !coins[static_cast<std::size_t>(slot)]) return;
    _flights[static_cast<std::size_t>(slot)].shown = false;
    engine::GameObject* object = coins[static_cast<std::size_t>(slot)]->GetGameObject();
    if (object && object->ActiveSelf()) object->SetActive(false);
}

void CoinFlight::Punch() {
    ++_punches;
    if (!counter) return;
    if (_punchTime < 0.0f) {
        _counterScale = counter->GetTransform()->LocalScale();
        _punchTime = 0.0f;
    } else if (_punchTime > kPunchSeconds * 0.5f) {
        // Caught on the way down: back up from the same size.
        _punchTime = kPunchSeconds - _punchTime;
    }
}

void CoinFlight::UpdatePunch(float step) {
    if (_punchTime < 0.0f || !counter) return;
    _punchTime += step;
    engine::Transform* transform = counter->GetTransform();
    if (_punchTime >= kPunchSeconds) {
        _punchTime = -1.0f;
        transform->SetLocalScale(_counterScale);
        return;
    }
    const float pop = std::sin(kPi * _punchTime / kPunchSeconds);
    transform->SetLocalScale(_counterScale * (1.0f + (kPunchScale - 1.0f) * pop));
}

void CoinFlight::OnDisable() {
    for (int slot = 0; slot < static_cast<int>(_flights.size()); ++slot) {
        Flight& flight = _flights[static_cast<std::size_t>(slot)];
        if (!flight.active) continue;
        flight.active = false;
        if (flight.toCounter && counter) counter->Release(flight.share);
        Hide(slot);
    }
    if (_punchTime >= 0.0f && counter) counter->GetTransform()->SetLocalScale(_counterScale);
    _punchTime = -1.0f;
}
