/*
 * Looks up its collider at start, or on demand in GradeUp, so raising the grade works before Start
 * has run.
 */
#include "game/player/PlayerGradeUpArea.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void PlayerGradeUpArea::Start() {
    _collider = GetComponent<engine::Collider>();
}

void PlayerGradeUpArea::GradeUp() {
    if (!_collider) _collider = GetComponent<engine::Collider>();
    if (_collider) _collider->SetEnabled(false);
    if (TreasureChest) TreasureChest->SetActive(false);
}
