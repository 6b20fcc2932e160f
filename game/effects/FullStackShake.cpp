/*
 * Watches for the frame on which the stack turns full by comparing it with the last frame's
 * answer, so one filling starts one shake. The tag is refreshed every frame, but the shake only
 * runs down its clock. It finishes even if the stack drops below full, and filling up again
 * restarts it.
 */
#include "game/effects/FullStackShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/economy/Collectable.h"
#include "game/effects/Vibrator.h"
#include "game/player/Player.h"

void FullStackShake::Start() {
    SetShaking(false);
    _wasFull = false;
    if (maxTag) maxTag->SetActive(false);
}

void FullStackShake::Update() {
    if (!player) return;
    // An empty stack never counts as full, so ShowTag can take the last item without checking.
    const bool full = !player->Backpack().empty() && !player->CanPutItem(ItemType::FieldItem1, 1);
    if (full && !_wasFull) {
        _timeLeft = duration;
        SetShaking(true);
    }
    _wasFull = full;
    ShowTag(full);
    if (_timeLeft <= 0.0f) return;
    _timeLeft -= engine::Time::DeltaTime();
    if (_timeLeft <= 0.0f) SetShaking(false);
}

void FullStackShake::ShowTag(bool full) {
    if (!maxTag) return;
    const Collectable* top = full ? player->Backpack().back().item.Get() : nullptr;
    if (maxTag->ActiveSelf() != (top != nullptr)) maxTag->SetActive(top != nullptr);
    if (top) {
        maxTag->GetTransform()->SetPosition(top->GetTransform()->Position() +
                                            engine::Vector3(0.0f, tagHeight, 0.0f));
    }
}

void FullStackShake::SetShaking(bool shaking) {
    for (Vibrator* shaker : shakers) {
        if (shaker) shaker->SetEnabled(shaking);
    }
}
