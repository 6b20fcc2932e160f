#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
class Player;
class Vibrator;

// Tells the player the stack is full: the moment the character's stack reaches its capacity,
// the stack shakes for `duration` seconds of game time, and a "MAX" tag floats over the top of
// the stack for as long as it stays full. The shakers sit on the transforms the stack hangs from
// (one per grade), which are off while nothing is to be told. It only watches; what the
// character may carry is the character's own rule.
class FullStackShake : public engine::Component {
public:
    Player* player = nullptr;
    std::vector<Vibrator*> shakers;
    // Shown while the stack is full, `tagHeight` above its topmost item.
    engine::GameObject* maxTag = nullptr;
    float tagHeight = 0.7f;
    float duration = 0.4f;

protected:
    void Start() override;
    void Update() override;

private:
    void SetShaking(bool shaking);
    void ShowTag(bool full);

    bool _wasFull = false;
    float _timeLeft = 0.0f;
};
