/*
 * Answers what the groups at and above an object add up to. The three queries share one upward
 * walk and differ only in what they gather and when they stop; nothing is cached, so a changed
 * field counts at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Walks the enabled groups from `object` up, stopping after one that ignores its parents;
// `visit` returns false to stop early.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* at = object.GetTransform(); at; at = at->Parent()) {
        bool stop = false;
        for (const auto& component : at->GetGameObject()->Components()) {
            CanvasGroup* group = ComponentAs<CanvasGroup>(component.get());
            if (!group || group->IsDestroyed() || !group->Enabled()) continue;
            if (!visit(*group)) return;
            // Acted on only after the whole object, so other groups beside this one still count.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // A group at 0.5 inside another at 0.5 gives 0.25.
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        interactable = group.interactable;
        // The first false settles the answer and ends the walk; with no groups it stays true.
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        blocks = group.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

}  // namespace engine
