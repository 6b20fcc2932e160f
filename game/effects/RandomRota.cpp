/*
 * Replaces the local rotation outright, so a tilt set beforehand is lost.
 */
#include "game/effects/RandomRota.h"

#include "engine/core/Transform.h"
#include "game/effects/EffectRandom.h"

void RandomRota::Start() {
    GetTransform()->SetLocalRotation(
        engine::AngleAxis(EffectRandom::Range(0.0f, 360.0f), engine::Vector3(0.0f, 1.0f, 0.0f)));
}
