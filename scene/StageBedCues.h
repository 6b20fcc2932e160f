#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The punch and the burst of stars of a bed being cleaned (BedCleanCue), on the bed's object;
// its looks (mattress, sheets, the messes, the headboard) must be built first.
void AddBedCleanCue(engine::GameObject& bedObject);

// The sleep ring and the rising "Z"s over a sleeping guest (SleepCue), on the guest's object.
void AddSleepCue(engine::GameObject& guest);

}  // namespace scene
