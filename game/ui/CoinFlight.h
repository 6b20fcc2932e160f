#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}  // namespace engine
class PlayerStockPanel;

// The coins of the HUD, drawn in screen space over the stage from a fixed pool of coin
// pictures. Money picked up sends a wave of coins from where it was taken (the world point as
// the main camera sees it) along a curve into the money counter; the counter holds the wave's
// amount back and counts it up coin by coin, each landing with a tick, and punches once as
// the wave lands. Paying into an unlock throws single coins from the character to the pad,
// arcing over the floor (both ends followed on the screen while they fly).
//
// The stored money never waits for a coin: only the counter's number does, and never longer
// than a flight. Nothing is allocated while coins fly; a full pool sends no more coins (the
// counter then shows the amount at once).
class CoinFlight : public engine::Component {
public:
    // No more coins than this in the air at once, counter and pad coins together.
    static constexpr int kMaxCoins = 12;
    // The coins of one pick-up, at most, and how far apart they leave.
    static constexpr int kCoinsPerWave = 5;
    static constexpr float kStagger = 0.07f;
    static constexpr float kFlightSeconds = 0.55f;
    // The counter's pop: up to this scale and back over this long.
    static constexpr float kPunchScale = 1.2f;
    static constexpr float kPunchSeconds = 0.24f;
    // Coins thrown to a pad: one per this much money paid (a handful at most per payment),
    // their time in the air, how far apart they leave, how high over the floor they arc, and
    // how many fly at once at most (the rest of the pool stays free for the counter).
    static constexpr int kMoneyPerThrownCoin = 5;
    static constexpr float kThrowSeconds = 0.35f;
    static constexpr float kThrowGap = 0.06f;
    static constexpr float kThrowHeight = 1.6f;
    static constexpr int kMaxThrown = 6;

    // --- set by the scene ---
    // The pool's coin pictures, inactive while they wait; children of a screen-space canvas.
    std::vector<engine::Ref<engine::RectTransform>> coins;
    // Where counter coins land: the counter's coin mark.
    engine::Ref<engine::RectTransform> target;
    // The counter that waits for the coins and punches as they land.
    engine::Ref<PlayerStockPanel> counter;

    // A wave for `amount` picked up at `world`; nothing for 0 or less.
    void FlyToCounter(const engine::Vector3& world, int amount);
    // Coins for `amount` paid, from `from` to `to` (world), as many as may fly.
    void Throw(const engine::Vector3& from, const engine::Vector3& to, int amount);

    // Coins in the air (those still waiting for their turn in a wave count too).
    int CoinsInFlight() const;
    // The counter's waves that have landed and punched so far.
    int Punches() const { return _punches; }

protected:
    void Update() override;
    // Whatever flies lands at once: the counter shows everything.
    void OnDisable() override;

private:
    struct Flight {
        bool active = false;
        bool toCounter = false;
        bool shown = false;
        int wave = 0;
        int share = 0;
        float delay = 0.0f;
        float time = 0.0f;
        // Where the coin leaves from and (pad coins) lands, in the world; counter coins also
        // start this far off the point on the screen and bow out this far sideways.
        engine::Vector3 from{0.0f};
        engine::Vector3 to{0.0f};
        engine::Vector2 fan{0.0f};
        float bow = 0.0f;
    };

    int FreeSlot() const;
    void Land(Flight& flight, int slot);
    void Hide(int slot);
    void Punch();
    void UpdatePunch(float step);
    engine::Vector3 TargetPoint() const;
    // Where the camera sees `world` on the screen, at depth `z`; false when it is behind the
    // camera or there is no camera.
    static bool OnScreen(const engine::Vector3& world, float z, engine::Vector3& screen);

    std::array<Flight, kMaxCoins> _flights{};
    int _waves = 0;
    int _lastPunchedWave = -1;
    int _punches = 0;
    // -1 while the counter rests; otherwise seconds into its pop.
    float _punchTime = -1.0f;
    engine::Vector3 _counterScale{1.0f};
};
