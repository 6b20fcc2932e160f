#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

class Player;

// Mown pieces flying to the character: each Play makes a fresh copy of `earTemplate` (not
// pooled) at the place it was cut, pointed a random way across the floor, and has the
// character gather it round its backpack, where it is destroyed on arrival.
class RealMowingEffect : public engine::Component {
public:
    engine::Template earTemplate;

    void Play(const engine::Vector3& emitPosition);

protected:
    void Start() override;

private:
    Player* FindPlayer();

    engine::Ref<Player> _player;
};
