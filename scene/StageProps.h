#pragma once

#include <memory>

class Game;

namespace engine {
class GameObject;
}

namespace scene {

struct StageLooks;

// What makes the stage read as a motel and keeps it from looking empty: the building's front
// with its numbered doors and office along the back of the lobby, the tall "MOTEL" sign by the
// road, machines, plants and lamps about the lobby, a car park on the lawn by the entrance, and
// the warm sun over all of it. Looks only: nothing here is solid, a trigger or on the
// assistants' navigation mesh, and nothing draws from the game's random numbers. The stage's
// own colours go on at its start (StageLooks::PaintStage), on the lobby and storeroom floors
// as well.
void BuildStageProps(const std::shared_ptr<const StageLooks>& looks, Game& game);

// The props of one room (its bought look): potted plants in its corners by the partitions.
void AddAreaProps(engine::GameObject& complete, const StageLooks& looks);
// The props of one bed: a night stand with a lamp by the headboard and a rug at its foot.
void AddBedProps(engine::GameObject& bed, const StageLooks& looks);

}  // namespace scene
