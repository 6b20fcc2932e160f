#pragma once

#include "engine/core/Component.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

// Keeps its object's navigation agent walking after a target: every frame the agent's
// destination is where the target stands. A scene puts it on anything that should follow.
class NavMeshControl : public engine::Component {
public:
    // What the agent follows; none leaves the agent alone.
    engine::Transform* target = nullptr;

    engine::NavMeshAgent* Agent() const { return myAgent; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::NavMeshAgent* myAgent = nullptr;
};
