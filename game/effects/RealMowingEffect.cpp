/*
 * Spawns a piece, turns it, then hands it to the player with a callback that ends its life. The
 * player is looked up at start and again whenever the reference is empty, so one that appears
 * later is still found. Without a player nothing is spawned.
 */
#include "game/effects/RealMowingEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/effects/EffectRandom.h"
#include "game/player/Player.h"

void RealMowingEffect::Start() {
    FindPlayer();
}

Player* RealMowingEffect::FindPlayer() {
    if (!_player) {
        if (engine::GameObject* object = engine::GameObject::FindWithTag("Player")) {
            _player = object->GetComponent<Player>();
        }
    }
    return _player.Get();
}

void RealMowingEffect::Play(const engine::Vector3& emitPosition) {
    Player* player = FindPlayer();
    if (!player) {
        engine::Log::Warning(
            "effects", "no Player on the stage to gather the mown pieces; " + Describe() + " plays nothing");
        return;
    }
    const float rx = EffectRandom::InsideUnitCircle().x;
    const float ry = EffectRandom::InsideUnitCircle().y;
    engine::GameObject* piece = engine::Instantiate(earTemplate);
    if (!piece) return;
    engine::Transform* transform = piece->GetTransform();
    transform->SetPosition(emitPosition);
    const engine::Vector3 heading(1.5f * rx, 0.0f, 1.5f * ry);
    // A zero heading has no direction, so the piece then keeps the rotation it came with.
    if (engine::SqrMagnitude(heading) > 0.0f) transform->SetForward(engine::Normalized(heading));
    // The piece may be gone before the callback runs, so a Ref is captured and tested.
    engine::Ref<engine::GameObject> flying(piece);
    player->GatherAroundBackpack(piece, [flying] {
        if (flying) engine::Destroy(flying.Get());
    });
}
