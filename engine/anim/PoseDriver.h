#pragma once

namespace engine {

class Animator;

// What turns an animator's parameters into the look of a model: the scene's models supply one
// (a walk cycle that follows "Speed", a sleeping pose picked by "Sleeping Num" ...). The
// animator calls Apply every frame while it is enabled, after the game's Update, with the
// frame's game-time step times the animator's speed.
class PoseDriver {
public:
    virtual ~PoseDriver() = default;
    virtual void Apply(Animator& animator, float deltaTime) = 0;
};

}  // namespace engine
