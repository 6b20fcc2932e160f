#include "game/effects/FullStackShake.h"

#include "engine/core/Time.h"
#include "game/effects/Vibrator.h"
#include "game/player/Player.h"

void FullStackShake::Start() {
    SetShaking(false);
    _wasFull = false;
}

void FullStackShake::Update() {
    if (!player) return;
    const bool full = !player->Backpack().empty() && !player->CanPutItem(ItemType::FieldItem1, 1);
    if (full && !_wasFull) {
        _timeLeft = duration;
        SetShaking(true);
    }
    _wasFull = full;
    if (_timeLeft <= 0.0f) return;
    _timeLeft -= engine::Time::DeltaTime();
    if (_timeLeft <= 0.0f) SetShaking(false);
}

void FullStackShake::SetShaking(bool shaking) {
    for (Vibrator* shaker : shakers) {
        if (shaker) shaker->SetEnabled(shaking);
    }
}
