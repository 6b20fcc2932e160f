#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
class Collectable;
class Game;
class Player;

// The bin beside the item servers, where the player gets rid of items no bed wants. While the
// character stands still in its trigger volume (tagged "ItemBin"), the top item of the carried
// stack leaves it at a steady pace, flies into the bin and goes back to the item pool, until
// the stack is empty or the character walks off. Money is never touched.
class ItemBin : public engine::Component {
public:
    // Standing still this long starts the emptying (a pause on the way past costs nothing);
    // then one item leaves every kDropInterval.
    static constexpr float kFirstDropDelay = 0.3f;
    static constexpr float kDropInterval = 0.12f;
    // The toss from the stack into the bin.
    static constexpr float kFlightTime = 0.3f;
    static constexpr float kFlightHeight = 0.8f;

    // --- set by the scene ---
    // Where the items drop in: the bin's opening. The bin's own place when none is set.
    engine::Transform* mouth = nullptr;

    // One step of standing still in the volume; called by the character every physics step.
    void OnPlayerStay();
    // Items on their way into the bin.
    int ItemsInFlight() const { return _inFlight; }

protected:
    void Start() override;

private:
    void Toss(Collectable& item);

    engine::Ref<Game> _gameScript;
    engine::Ref<Player> _player;
    // Game time of the last stay step, and when the next item may leave.
    float _lastStayTime = -1.0f;
    float _nextDropTime = 0.0f;
    int _inFlight = 0;
};
