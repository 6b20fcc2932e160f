#pragma once

#include "engine/core/Component.h"

// Leaves a dissolving copy of its object's look where the object was switched off, so that a
// guest who leaves or an item that is used up melts away instead of blinking out. The copy is
// only a look (no colliders, no game components): the object itself goes back to its pool at
// the same moment as ever, and the copy ends its own life (DissolveScript, SelfDestroyTimer).
// Only the object switching itself off counts; a parent going off or the stage unloading
// leaves no copy, and neither does a pooled object that never played.
class DissolveGhost : public engine::Component {
public:
    float dissolveTime = 0.45f;

protected:
    void Start() override;
    void OnDisable() override;

private:
    bool _inPlay = false;
};
