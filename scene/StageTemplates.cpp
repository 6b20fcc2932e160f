#include "scene/StageTemplates.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assistants/Assistant.h"
#include "game/core/ItemType.h"
#include "game/economy/Collectable.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/FieldSet.h"
#include "game/economy/OpenConditionController.h"
#include "game/effects/DissolveGhost.h"
#include "game/effects/ItemRotate.h"
#include "game/effects/SelfInactiveTimer.h"
#include "game/effects/Vibrator.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/WantedItemBalloon.h"
#include "game/player/HumanAnimation.h"
#include "game/ui/AddMoneyEffect.h"
#include "game/ui/FadeWhenPlayerUnder.h"
#include "game/ui/LookAtMainCamera.h"
#include "scene/CharacterLook.h"
#include "scene/StageBalloons.h"
#include "scene/StageBedCues.h"
#include "scene/StageLooks.h"
#include "scene/StageMoneyLooks.h"
#include "scene/StageProps.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vector3;
using Looks = std::shared_ptr<const StageLooks>;

// An area is a 14 x 6 m floor (the beds of four orders reach x = +-6.1), walled at the sides.
constexpr float kAreaWidth = 14.0f;
constexpr float kAreaDepth = 6.0f;
// The side partitions run from the doorway in their middle to this far from the area's centre.
constexpr float kWallEndZ = 2.3f;
constexpr float kDoorwayHalfWidth = 0.8f;
// The contribution balloon floats this high over its pad.
const Vector3 kBalloonPosition{0.0f, 2.5f, 0.0f};

// The locked and the finished look of an unlock, as its controller expects them.
struct UnlockModels {
    GameObject* unOpen;
    GameObject* complete;
};

// The set-up hangs areas, beds and slots into the stage's one line of areas, and the drawer
// gives every object tree one blob shadow under the whole of it: under the line it would only
// darken the floor, so these cast none.
void WithoutBlobShadows(GameObject& root) {
    for (auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->castShadows = false;
}

UnlockModels AddUnlockModels(GameObject& root, OpenConditionController& controller) {
    GameObject* unOpen = AddChild(root, "UnOpenModel");
    GameObject* complete = AddChild(root, "CompleteModel");
    // The bought look until the controller says otherwise: free things (the first area and
    // bed) show it from the start.
    unOpen->SetActive(false);
    controller.unOpenModel = unOpen;
    controller.completeModel = complete;
    controller.completeModelTransform = complete->GetTransform();
    return {unOpen, complete};
}

void BuildCentralArea(GameObject& root, const StageLooks& looks) {
    auto* controller = root.AddComponent<OpenConditionController>();
    controller->openConditionType = OpenConditionType::Area;
    const UnlockModels models = AddUnlockModels(root, *controller);

    AddPart(*models.unOpen, "LockedFloor", looks.cube, looks.lockedFloor, Vector3(0.0f, 0.02f, 0.0f),
            Vector3(kAreaWidth - 0.4f, 0.04f, kAreaDepth - 0.4f));
    AddContributionArea(*models.unOpen, looks, *controller, 2.4f, 2.4f);
    // Where the camera looks to show the area's pad: on the pad's place, and there whether the
    // area is locked or bought.
    AddChild(root, "Trigger Area", Vector3(0.0f));

    GameObject* floor = AddPart(*models.complete, "Floor", looks.cube, looks.fieldByStage[0],
                                Vector3(0.0f, -0.03f, 0.0f), Vector3(kAreaWidth, 0.1f, kAreaDepth));
    auto* fieldSet = floor->AddComponent<FieldSet>();
    fieldSet->fieldRenderers.push_back(floor->GetComponent<engine::MeshRenderer>());
    controller->fieldSets.push_back(fieldSet);
    // Low solid partitions at the sides, short of the area's ends so guests and the player pass
    // between areas, each with a doorway in its middle: the shelves stand off the left side and
    // the cashier off the right, and the character walks straight in from either. Guests walk
    // their routes by tweens and are not stopped by them.
    for (const float side : {-1.0f, 1.0f}) {
        const std::string name = side < 0.0f ? "LeftWall" : "RightWall";
        const float x = side * (kAreaWidth / 2.0f + 0.1f);
        for (const float end : {-1.0f, 1.0f}) {
            const float z = end * (kDoorwayHalfWidth + kWallEndZ) / 2.0f;
            const float length = kWallEndZ - kDoorwayHalfWidth;
            Solid(AddPart(*models.complete, name, looks.cube, looks.wall, Vector3(x, 0.35f, z),
                          Vector3(0.2f, 0.7f, length)));
            AddPart(*models.complete, name + "Trim", looks.cube, looks.wallTrim, Vector3(x, 0.73f, z),
                    Vector3(0.26f, 0.06f, length + 0.1f));
        }
    }
    AddAreaProps(*models.complete, looks);
    WithoutBlobShadows(root);
}

// One look of a used bed: the mattress with a mess on it.
GameObject* AddDirtyLook(GameObject& bedObject, const StageLooks& looks, int pattern) {
    GameObject* look = AddChild(bedObject, "YogosiModel" + std::to_string(pattern));
    AddPart(*look, "Mattress", looks.cube, looks.mattress, Vector3(0.0f, 0.45f, 0.05f),
            Vector3(1.4f, 0.2f, 2.1f));
    switch (pattern) {
        case 0:  // the sheets thrown back in a heap
            AddPart(*look, "Sheets", looks.roundedCube, looks.crumpledSheet, Vector3(0.15f, 0.64f, 0.35f),
                    Vector3(1.2f, 0.22f, 1.1f), Vector3(6.0f, 12.0f, -4.0f));
            break;
        case 1:  // crumbs and mud
            AddPart(*look, "Mud", looks.sphere, looks.dirt, Vector3(-0.2f, 0.56f, 0.2f),
                    Vector3(0.8f, 0.1f, 0.7f));
            AddPart(*look, "Crumbs", looks.sphere, looks.dirt, Vector3(0.35f, 0.56f, -0.35f),
                    Vector3(0.3f, 0.08f, 0.3f));
            break;
        default:  // a big stain
            AddPart(*look, "Stain", looks.cylinder, looks.stain, Vector3(0.0f, 0.56f, 0.15f),
                    Vector3(0.9f, 0.02f, 0.9f));
            break;
    }
    AddPart(*look, "Pillow", looks.roundedCube, looks.pillow, Vector3(-0.25f, 0.62f, -0.75f),
            Vector3(0.8f, 0.16f, 0.45f), Vector3(0.0f, 20.0f, 0.0f));
    look->SetActive(false);
    return look;
}

void BuildBed(GameObject& root, const StageLooks& looks) {
    auto* controller = root.AddComponent<OpenConditionController>();
    controller->openConditionType = OpenConditionType::Bed;
    const UnlockModels models = AddUnlockModels(root, *controller);

    AddPart(*models.unOpen, "LockedBed", looks.cube, looks.lockedFloor, Vector3(0.0f, 0.02f, 0.0f),
            Vector3(1.6f, 0.04f, 2.4f));
    AddContributionArea(*models.unOpen, looks, *controller, 1.5f, 1.5f);

    // The bed faces the front corridor (+z); guests come in by the lane on its left and lie
    // down with their heads at the headboard.
    GameObject* bedObject = AddChild(*models.complete, "Bed");
    bedObject->SetTag("Bed");
    auto* bed = bedObject->AddComponent<Bed>();
    AddTriggerBox(*bedObject, Vector3(1.9f, 1.5f, 2.7f), Vector3(0.0f, 0.75f, 0.0f));
    controller->SetBed(bed);

    GameObject* frame = AddChild(*bedObject, "Frame");
    GameObject* base = AddPart(*frame, "Base", looks.cube, looks.bedFrame, Vector3(0.0f, 0.18f, 0.0f),
                               Vector3(1.5f, 0.35f, 2.3f));
    // Guests lie in it, so it stops no one's body, but the assistants walk round it to its sides.
    base->AddComponent<engine::NavMeshSource>()->area = engine::NavMeshSource::Area::Obstacle;
    AddPart(*frame, "Headboard", looks.roundedCube, looks.bedFrame, Vector3(0.0f, 0.5f, -1.12f),
            Vector3(1.56f, 1.0f, 0.12f));
    GameObject* baseModel = AddChild(*bedObject, "BaseModel");
    AddPart(*baseModel, "Mattress", looks.cube, looks.mattress, Vector3(0.0f, 0.45f, 0.05f),
            Vector3(1.4f, 0.2f, 2.1f));
    AddPart(*baseModel, "Pillow", looks.roundedCube, looks.pillow, Vector3(0.0f, 0.62f, -0.75f),
            Vector3(0.9f, 0.16f, 0.45f));
    GameObject* sheetsModel = AddChild(*bedObject, "SheetsModel");
    AddPart(*sheetsModel, "Blanket", looks.cube, looks.blanket, Vector3(0.0f, 0.57f, 0.4f),
            Vector3(1.44f, 0.06f, 1.3f));
    AddPart(*sheetsModel, "Fold", looks.cube, looks.mattress, Vector3(0.0f, 0.6f, -0.2f),
            Vector3(1.44f, 0.05f, 0.16f));
    bed->baseModel = baseModel;
    bed->sheetsModel = sheetsModel;
    for (int pattern = 0; pattern < 3; ++pattern)
        bed->yogosiModels.push_back(AddDirtyLook(*bedObject, looks, pattern));
    AddWantedItemBalloon(*bedObject, looks);
    AddBedProps(*models.complete, looks);
    AddBedCleanCue(*bedObject);
    WithoutBlobShadows(root);
}

void BuildCentralAssistant(GameObject& root, const StageLooks& looks, const CharacterLook::Scheme& scheme) {
    auto* controller = root.AddComponent<OpenConditionController>();
    controller->openConditionType = OpenConditionType::Assistant;
    const UnlockModels models = AddUnlockModels(root, *controller);

    AddPart(*models.unOpen, "LockedSlot", looks.cylinder, looks.lockedFloor, Vector3(0.0f, 0.02f, 0.0f),
            Vector3(1.8f, 0.04f, 1.8f));
    AddContributionArea(*models.unOpen, looks, *controller, 1.6f, 1.6f);

    AddPart(*models.complete, "Mat", looks.cylinder, looks.assistantShirt, Vector3(0.0f, 0.01f, 0.0f),
            Vector3(1.4f, 0.02f, 1.4f));
    WithoutBlobShadows(root);
    // The assistant walks on its navigation agent; its solid body on a kinematic rigid body lets
    // it find the item servers' and beds' volumes, and the character bumps into it instead of
    // walking through it.
    GameObject* assistantObject = AddChild(*models.complete, "Assistant");
    auto* assistant = assistantObject->AddComponent<Assistant>();
    auto* agent = assistantObject->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(0.4f);
    agent->SetHeight(1.7f);
    agent->SetAcceleration(16.0f);
    agent->SetAngularSpeed(540.0f);
    agent->SetStoppingDistance(0.1f);
    auto* body = assistantObject->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* collider = assistantObject->AddComponent<engine::CapsuleCollider>();
    collider->SetRadius(0.4f);
    collider->SetHeight(1.7f);
    collider->SetCenter(Vector3(0.0f, 0.85f, 0.0f));
    collider->SetFriction(0.0f);
    GameObject* model = CharacterLook::Build(*assistantObject, looks, scheme);
    assistant->agent = agent;
    assistant->animation = model->GetComponent<HumanAnimation>();
    // The stack stands on the backpack, as on the character's.
    assistant->backpackContainer = AddChild(*model, "BackpackContainer", Vector3(0.0f, 1.2f, -0.4f));
}

// An item the character can carry: its pivot on the floor, its look above it.
engine::Template ItemTemplate(const std::string& name, ItemType itemType, const Looks& looks,
                              int fieldItemIndex) {
    return engine::Template(name, [=](GameObject& root) {
        const auto index = static_cast<std::size_t>(fieldItemIndex);
        const StageLooks::FieldItemShape& shape = looks->fieldItemShapes[index];
        root.SetTag("Collectable");
        auto* collectable = root.AddComponent<Collectable>();
        collectable->itemType = itemType;
        collectable->putCount = 1;
        collectable->isPickUp = true;
        AddTriggerBox(root, Vector3(0.7f, shape.height + 0.2f, 0.7f),
                      Vector3(0.0f, shape.height / 2.0f, 0.0f));
        AddPart(root, "Model", shape.body, looks->fieldItems[index], Vector3(0.0f, shape.height / 2.0f, 0.0f),
                Vector3(1.0f));
        AddPart(root, "Detail", shape.detail, looks->fieldItemDetail, shape.detailPosition, Vector3(1.0f));
        // Used up (on a bed, in the bin, sold), it melts away where it was.
        root.AddComponent<DissolveGhost>();
    });
}

engine::Template CustomerTemplate(const std::string& name, const Looks& looks,
                                  const CharacterLook::Scheme& scheme) {
    return engine::Template(name, [=](GameObject& root) {
        root.SetTag("Customer");
        root.AddComponent<Customer>();
        auto* collider = root.AddComponent<engine::CapsuleCollider>();
        collider->SetIsTrigger(true);
        collider->SetRadius(0.4f);
        collider->SetHeight(1.7f);
        collider->SetCenter(Vector3(0.0f, 0.85f, 0.0f));
        CharacterLook::Build(root, *looks, scheme);
        AddSleepCue(root);
        // Leaving, the guest melts away instead of blinking out.
        root.AddComponent<DissolveGhost>();
    });
}

// A one-shot burst that hands its object back to the effect pool when it is over.
engine::Template BurstTemplate(const std::string& name, engine::Color color, int count, float speed,
                               float size) {
    return engine::Template(name, [=](GameObject& root) {
        auto* particles = root.AddComponent<engine::ParticleSystem>();
        particles->duration = 1.0f;
        particles->looping = false;
        particles->playOnAwake = false;
        particles->startLifetime = engine::FloatRange(0.5f, 0.9f);
        particles->startSpeed = engine::FloatRange(speed * 0.6f, speed);
        particles->startSize = engine::FloatRange(size * 0.6f, size);
        particles->startColor = engine::ColorRange(color, engine::Lerp(color, engine::Color::White(), 0.5f));
        particles->gravityModifier = 0.5f;
        particles->rateOverTime = 0.0f;
        particles->bursts = {engine::ParticleSystem::Burst{0.0f, count, 1, 0.1f}};
        particles->shape = engine::ParticleShape::Cone;
        particles->radius = 0.5f;
        particles->angle = 35.0f;
        particles->maxParticles = count;
        particles->stopAction = engine::ParticleStopAction::Disable;
    });
}

void BuildAddMoneyEffect(GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    auto* rect = engine::RectTransform::Ensure(root);
    rect->SetSizeDelta(engine::Vector2(360.0f, 120.0f));
    root.GetTransform()->SetLocalScale(Vector3(0.01f));
    GameObject* label = AddChild(root, "Text");
    auto* labelRect = engine::RectTransform::Ensure(*label);
    labelRect->SetAnchors(engine::Vector2(0.0f), engine::Vector2(1.0f));
    labelRect->SetSizeDelta(engine::Vector2(0.0f));
    auto* text = label->AddComponent<engine::Text>();
    // Bold bright green with a thick dark rim: it reads on the floor, the grass and the beds.
    text->fontSize = 88.0f;
    text->fontStyle = engine::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color(0.45f, 0.92f, 0.32f);
    text->outlineWidth = 9.0f;
    text->outlineColor = engine::Color(0.05f, 0.2f, 0.08f);
    text->raycastTarget = false;
    text->spriteSheet.push_back(CoinSprite());
    text->SetText("<sprite=0>+0");
    root.AddComponent<AddMoneyEffect>()->moneyText = text;
    // Turned to the screen like the balloons, so the tilted camera does not squash it.
    root.AddComponent<LookAtMainCamera>();
    // It rises and fades over 1 2/3 s, then gives itself back to the effect pool.
    root.AddComponent<SelfInactiveTimer>()->destroyTime = 1.8f;
}

// Coins that spring up from the pad while money is being paid in.
engine::ParticleSystem* AddMoneyEffect(GameObject& area) {
    GameObject* object = AddChild(area, "MoneyEffect", Vector3(0.0f, 0.1f, 0.0f));
    object->GetTransform()->SetLocalEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
    auto* coins = object->AddComponent<engine::ParticleSystem>();
    coins->duration = 1.0f;
    coins->looping = true;
    coins->playOnAwake = false;
    coins->startLifetime = engine::FloatRange(0.5f, 0.7f);
    coins->startSpeed = engine::FloatRange(3.5f, 4.5f);
    coins->startSize = engine::FloatRange(0.2f, 0.28f);
    // Deeper than the pad's yellow, so they stand out against it.
    coins->startColor =
        engine::ColorRange(engine::Color(0.95f, 0.62f, 0.08f), engine::Color(1.0f, 0.78f, 0.2f));
    coins->gravityModifier = 1.0f;
    coins->rateOverTime = 24.0f;
    coins->shape = engine::ParticleShape::Cone;
    coins->radius = 0.3f;
    coins->angle = 20.0f;
    coins->maxParticles = 24;
    return coins;
}

}  // namespace

ContributionArea* AddContributionArea(engine::GameObject& parent, const StageLooks& looks,
                                      BaseContributable& contributeTarget, float sizeX, float sizeZ) {
    GameObject* areaObject = AddChild(parent, "ContributionArea");
    areaObject->SetTag("ContributionArea");
    AddTriggerBox(*areaObject, Vector3(sizeX, 2.0f, sizeZ), Vector3(0.0f, 1.0f, 0.0f));
    AddPart(*areaObject, "Pad", looks.roundedCube, looks.payPad, Vector3(0.0f, 0.04f, 0.0f),
            Vector3(sizeX, 0.05f, sizeZ));

    auto* area = areaObject->AddComponent<ContributionArea>();
    area->contributeTarget = &contributeTarget;
    area->contributionUI = BuildContributionBalloon(*areaObject, looks, kBalloonPosition);
    area->effectMoney = AddMoneyEffect(*areaObject);
    AddPadFillRing(*area, sizeX, sizeZ);
    return area;
}

WantedItemBalloon* AddWantedItemBalloon(GameObject& bedObject, const StageLooks& looks) {
    // How big the icon's longest side is, and how each item is turned to read best: seen from
    // a little above, the roll shows its hole, the towel its stripe, the bottle its cap.
    constexpr float kIconSize = 0.75f;
    static const Vector3 kIconAngles[] = {
        {-55.0f, 20.0f, 0.0f}, {-35.0f, 0.0f, 0.0f}, {-35.0f, 30.0f, 0.0f}, {-15.0f, 0.0f, -12.0f}};
    static const char* const kIconNames[] = {"Towel", "ToiletRoll", "Soap", "Shampoo"};

    auto* cue = bedObject.AddComponent<WantedItemBalloon>();
    GameObject* balloon = AddChild(bedObject, "WantedItemCue", Vector3(0.0f, 2.9f, 0.2f));
    AddPart(*balloon, "Disc", looks.cylinder, looks.cueBalloon, Vector3(0.0f, 0.0f, 0.1f),
            Vector3(1.2f, 0.04f, 1.2f), Vector3(90.0f, 0.0f, 0.0f));
    AddPart(*balloon, "Point", looks.cube, looks.cueBalloon, Vector3(0.0f, -0.6f, 0.1f),
            Vector3(0.3f, 0.3f, 0.04f), Vector3(0.0f, 0.0f, 45.0f));
    GameObject* holder = AddChild(*balloon, "WantedItemBalloon", Vector3(0.0f, 0.0f, -0.3f));
    // The wanted item trembles in its balloon while the bed waits: the bed takes nothing else.
    auto* tremble = holder->AddComponent<Vibrator>();
    tremble->interval = 0.5f;
    tremble->distance = 0.1f;
    for (std::size_t i = 0; i < looks.fieldItemShapes.size(); ++i) {
        const StageLooks::FieldItemShape& shape = looks.fieldItemShapes[i];
        const Vector3 size = shape.body->GetBounds().Size();
        const float longest = std::max({size.x, size.y, size.z, 0.01f});
        GameObject* icon =
            AddPart(*holder, i < std::size(kIconNames) ? kIconNames[i] : "Item" + std::to_string(i),
                    shape.body, looks.fieldItems[i], Vector3(0.0f), Vector3(kIconSize / longest),
                    i < std::size(kIconAngles) ? kIconAngles[i] : Vector3(-35.0f, 0.0f, 0.0f));
        // The mark, where it sits on the carried item (whose body stands on the item's foot).
        AddPart(*icon, "Detail", shape.detail, looks.fieldItemDetail,
                shape.detailPosition - Vector3(0.0f, shape.height / 2.0f, 0.0f), Vector3(1.0f));
        cue->icons.push_back(icon);
    }
    cue->balloon = balloon;
    // The character walking behind the bed stays in sight: the balloon fades over them.
    bedObject.AddComponent<FadeWhenPlayerUnder>()->meshes = balloon;
    return cue;
}

StageTemplates StageTemplates::Make(const std::shared_ptr<const StageLooks>& looks) {
    using engine::PrimitiveMesh;
    StageTemplates t;
    const auto characters = CharacterLook::Palette::Make(*looks);
    t.centralArea =
        engine::Template("CentralArea", [looks](GameObject& root) { BuildCentralArea(root, *looks); });
    t.bed = engine::Template("Bed", [looks](GameObject& root) { BuildBed(root, *looks); });
    t.centralAssistant = engine::Template("CentralAssistant", [looks, characters](GameObject& root) {
        BuildCentralAssistant(root, *looks, characters->assistant);
    });

    // Pooled by the hundred: each look is one mesh of its own size, so a copy is four objects.
    auto moneyBody = PrimitiveMesh::RoundedBox(Vector3(0.5f, 0.2f, 0.32f), 0.03f, 1);
    auto moneyBand = PrimitiveMesh::Cube(Vector3(0.12f, 0.22f, 0.34f));
    t.moneyPackage = engine::Template("MoneyPackage", [looks, moneyBody, moneyBand](GameObject& root) {
        root.SetTag("Collectable");
        auto* collectable = root.AddComponent<Collectable>();
        collectable->itemType = ItemType::Money;
        collectable->putCount = 1;
        collectable->isPickUp = true;
        AddTriggerBox(root, Vector3(0.7f, 0.5f, 0.6f), Vector3(0.0f, 0.2f, 0.0f));
        // The look turns slowly on the spot to catch the eye; the pick-up volume keeps still.
        GameObject* spin = AddChild(root, "Spin", Vector3(0.0f));
        spin->AddComponent<ItemRotate>()->rotateVector3 = Vector3(0.0f, 90.0f, 0.0f);
        AddPart(*spin, "Model", moneyBody, looks->money, Vector3(0.0f, 0.1f, 0.0f), Vector3(1.0f));
        AddPart(*spin, "Band", moneyBand, looks->moneyBand, Vector3(0.0f, 0.1f, 0.0f), Vector3(1.0f));
    });

    // The four field items, told apart by shape and colour (StageLooks::fieldItemShapes).
    t.fieldItems = {
        ItemTemplate("Towel", ItemType::FieldItem1, looks, 0),
        ItemTemplate("ToiletRoll", ItemType::FieldItem2, looks, 1),
        ItemTemplate("Soap", ItemType::FieldItem3, looks, 2),
        ItemTemplate("Shampoo", ItemType::FieldItem4, looks, 3),
    };

    for (std::size_t i = 0; i < characters->guests.size(); ++i) {
        t.customers.push_back(
            CustomerTemplate("Customer" + std::to_string(i + 1), looks, characters->guests[i]));
    }
    t.vipCustomers.push_back(CustomerTemplate("VipCustomer", looks, characters->vip));

    t.activatedParticle =
        BurstTemplate("ActivatedParticle", engine::Color(1.0f, 0.85f, 0.3f), 24, 4.0f, 0.25f);
    t.gradeUpParticle = BurstTemplate("GradeUpParticle", engine::Color(0.4f, 0.85f, 1.0f), 30, 5.0f, 0.3f);
    t.customerParticle = BurstTemplate("CustomerParticle", engine::Color(1.0f, 0.5f, 0.7f), 16, 3.0f, 0.3f);
    t.activatedAreaParticle =
        BurstTemplate("ActivatedAreaParticle", engine::Color(1.0f, 0.95f, 0.7f), 40, 6.0f, 0.35f);
    t.addMoneyEffect =
        engine::Template("AddMoneyEffect", [](GameObject& root) { BuildAddMoneyEffect(root); });
    return t;
}

}  // namespace scene
