#pragma once

#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class ContributionBalloon;
class SalesGoalBalloon;

namespace scene {

struct StageLooks;

inline constexpr const char* kBalloonShowcaseScene = "balloons";

// The count balloons as the stage shows them: a white speech balloon on a world-space canvas,
// turned to the stage camera, with one to three rows of a coin and a count. `localPosition`
// (under `parent`) is where the tail of a one-row balloon points; taller balloons grow down
// from the same top, and the balloon grows and shrinks about that point.
//
// The balloon component sits on the "Balloon" child of the returned canvas object.
SalesGoalBalloon* BuildSalesGoalBalloon(engine::GameObject& parent, const StageLooks& looks,
                                        const engine::Vector3& localPosition);

// The same balloon with the level label over its body and a badge that names the player grade
// an unlock asks for; bodies of a facility step are tinted blue.
ContributionBalloon* BuildContributionBalloon(engine::GameObject& parent, const StageLooks& looks,
                                              const engine::Vector3& localPosition);

// A viewing scene ("balloons"): the stage camera over a floor with balloons in their states.
void RegisterBalloonShowcase(engine::Engine& engine);

}  // namespace scene
