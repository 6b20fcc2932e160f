#pragma once

#include <memory>
#include <vector>

#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

class BaseContributable;
class ContributionArea;
class WantedItemBalloon;

namespace scene {

struct StageLooks;

// The templates the stage set-up copies: the unlockable central area, bed and assistant slot,
// the pooled items, guests and effects, and the rising money text.
//
// Every template is an active object; what the set-up and the unlock controllers look for is
// there by name and by component: an OpenConditionController on the area, bed and slot with
// "UnOpenModel" (the locked look, with its "ContributionArea") and "CompleteModel" (the
// finished look, the controller's completeModelTransform) below it; the bed's Bed inside its
// finished model; the slot's "Assistant" inside its finished model.
struct StageTemplates {
    static StageTemplates Make(const std::shared_ptr<const StageLooks>& looks);

    engine::Template centralArea;
    engine::Template bed;
    engine::Template centralAssistant;
    engine::Template moneyPackage;
    std::vector<engine::Template> fieldItems;  // at the field item's index
    std::vector<engine::Template> customers;   // the normal guests' looks, by customer pattern - 1
    std::vector<engine::Template> vipCustomers;
    engine::Template activatedParticle;
    engine::Template gradeUpParticle;
    engine::Template customerParticle;
    engine::Template activatedAreaParticle;
    engine::Template addMoneyEffect;
};

// The place where the player stands to pay for an unlock: the child "ContributionArea", a pad
// of `size` (x, z) with a trigger volume over it, its balloon over it and coins while paying.
ContributionArea* AddContributionArea(engine::GameObject& parent, const StageLooks& looks,
                                      BaseContributable& contributeTarget, float sizeX, float sizeZ);

// The balloon over a dirty bed, on `bedObject` (which holds the Bed): a white disc with a point
// towards the bed, and in it one miniature per field item, made of the carried item's own
// meshes and materials, under the child "WantedItemBalloon". It floats above the head of
// anyone standing by the bed; the WantedItemBalloon shows the wanted one.
WantedItemBalloon* AddWantedItemBalloon(engine::GameObject& bedObject, const StageLooks& looks);

}  // namespace scene
