/*
 * Looks the agent up once in Start, then re-aims it each frame only while it is active and
 * enabled.
 */
#include "game/assistants/NavMeshControl.h"

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

void NavMeshControl::Start() {
    myAgent = GetComponent<engine::NavMeshAgent>();
}

void NavMeshControl::Update() {
    if (myAgent && target && myAgent->IsActiveAndEnabled()) myAgent->SetDestination(target->Position());
}
