/*
 * Adds the frame's share: 90 degrees a second over 0.02 seconds gives 1.8.
 */
#include "game/effects/ItemRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ItemRotate::Update() {
    GetTransform()->Rotate(rotateVector3 * engine::Time::DeltaTime(), engine::Space::Self);
}
