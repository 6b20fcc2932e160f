#include "scene/StageScene.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/ItemBin.h"
#include "game/core/ItemType.h"
#include "game/core/Tutorial.h"
#include "game/economy/Collectable.h"
#include "game/economy/FieldSet.h"
#include "game/economy/SalesGoalBalloon.h"
#include "game/effects/Bobbing.h"
#include "game/effects/FullStackShake.h"
#include "game/effects/RandomRota.h"
#include "game/effects/Vibrator.h"
#include "game/guests/CustomerMove.h"
#include "game/player/Climb.h"
#include "game/player/HumanAnimation.h"
#include "game/player/Joystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/publishing/AdTimer.h"
#include "game/publishing/BannerAdBehaviour.h"
#include "game/publishing/InterstitialAdBehaviour.h"
#include "game/publishing/RewardedAdBehaviour.h"
#include "game/publishing/VantorPublishing.h"
#include "game/shop/GameShopPanel.h"
#include "game/ui/ConfigPanel.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/LookAtMainCamera.h"
#include "game/ui/PlayerStockPanel.h"
#include "game/ui/SalesGoalBar.h"
#include "game/ui/UISafeArea.h"
#include "scene/CharacterLook.h"
#include "scene/DebugTools.h"
#include "scene/MoneyCounterFit.h"
#include "scene/StageBalloons.h"
#include "scene/StageCamera.h"
#include "scene/StageItems.h"
#include "scene/StageLooks.h"
#include "scene/StageMoneyLooks.h"
#include "scene/StagePanels.h"
#include "scene/StageProps.h"
#include "scene/StageTemplates.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The character's physics layers (PlayerMove::GroundLayer, and BridgeLayer while it touches a
// bridge) and the stream's bank rails, which only the bridge layer passes.
constexpr int kPlayerLayer = PlayerMove::GroundLayer;
constexpr int kBankRailLayer = 12;

// Where things stand (world). The areas span x -7 .. 7 and z from +3 backwards.
const Vector3 kPlayerStart{-4.0f, 0.0f, 5.5f};
const Vector3 kAssistantSlots{-14.0f, 0.0f, 3.0f};  // slots go on from here along -z
constexpr float kItemServerX = -10.5f;
constexpr float kItemServerFirstZ = 3.0f;
constexpr float kItemServerSpacing = 3.0f;
const Vector3 kShop{-10.5f, 0.0f, -12.0f};
// The bin stands in the line of the servers, on the lobby's side of the first one, where every
// stage has it close to its servers; it faces the areas like them.
const Vector3 kItemBin{-10.5f, 0.0f, 6.6f};
const Vector3 kCashier{10.5f, 0.0f, 1.5f};
// The floor of the assistants' navigation mesh (see BuildGround) and its grid.
constexpr float kLotWidth = 38.0f;
constexpr float kLotFrontZ = 11.0f;
constexpr float kLotBackZ = -44.0f;
constexpr float kNavCellSize = 0.2f;
// Where the selling point waits until the set-up puts it at the end of the line.
const Vector3 kGoalAside{0.0f, 0.0f, -40.0f};

// The guests' road: in at the entrance, two turns, the corridor in front of the beds (its z
// is what counts), past the cashier, out at the exit.
const Vector3 kStartStep{15.0f, 0.0f, 8.0f};
const Vector3 kFirseStep{11.0f, 0.0f, 7.5f};
const Vector3 kSecondStep{7.5f, 0.0f, 5.0f};
const Vector3 kThirdStep{0.0f, 0.0f, 4.2f};
const Vector3 kCashierStep{8.8f, 0.0f, 2.5f};
const Vector3 kEndStep{15.0f, 0.0f, 6.0f};

// The lesson's pointer: how high its tip floats over the target.
constexpr float kArrowHeight = 2.5f;

// What each stage lists in its item lists: the first stage two field items, the second three,
// the later ones all four.
std::vector<Game::StageItemList> StageItemLists() {
    using enum ItemType;
    return {
        Game::StageItemList({FieldItem1, FieldItem2}),
        Game::StageItemList({FieldItem1, FieldItem2, FieldItem3}),
        Game::StageItemList({FieldItem1, FieldItem2, FieldItem3, FieldItem4}),
        Game::StageItemList({FieldItem1, FieldItem2, FieldItem3, FieldItem4}),
        Game::StageItemList({FieldItem1, FieldItem2, FieldItem3, FieldItem4}),
    };
}

GameObject* MakeObject(std::string name, const Vector3& position, const char* tag = nullptr) {
    GameObject* object = GameObject::Create(std::move(name));
    object->GetTransform()->SetPosition(position);
    if (tag) object->SetTag(tag);
    return object;
}

FieldSet* AddFloor(GameObject& parent, const StageLooks& looks, std::string name, const Vector3& center,
                   const Vector2& size) {
    GameObject* floor = AddPart(parent, std::move(name), looks.cube, looks.fieldByStage[0],
                                Vector3(center.x, -0.035f, center.z), Vector3(size.x, 0.1f, size.y));
    auto* fieldSet = floor->AddComponent<FieldSet>();
    fieldSet->fieldRenderers.push_back(floor->GetComponent<engine::MeshRenderer>());
    return fieldSet;
}

GameObject* BuildGround(const StageLooks& looks) {
    // Grass under the whole motel and a solid floor for the character.
    GameObject* ground = MakeObject("Ground", Vector3(0.0f, 0.0f, -14.0f));
    ground->GetTransform()->SetLocalScale(Vector3(80.0f, 1.0f, 110.0f));
    ground->AddComponent<engine::MeshFilter>(looks.plane);
    ground->AddComponent<engine::MeshRenderer>(looks.groundByStage[0])->castShadows = false;
    auto* solid = ground->AddComponent<engine::BoxCollider>();
    solid->SetSize(Vector3(1.0f));
    solid->SetCenter(Vector3(0.0f, -0.5f, 0.0f));

    // The assistants' navigation mesh: made for bodies of the character's size, on a grid fine
    // enough that a 1.6 m doorway stays open for them, coarse enough to build quickly.
    engine::NavMeshSettings navigation;
    navigation.agentRadius = 0.4f;
    navigation.agentHeight = 1.8f;
    navigation.cellSize = kNavCellSize;
    navigation.edgeMaxError = kNavCellSize;
    engine::NavMesh::SetSettings(navigation);
    // Its floor is the lot where the motel stands and its staff work, between the side fences
    // and from beyond the last stage's selling point to the stream: the rest of the lawn is
    // never walked by them and would only make every build longer.
    // One upward quad rather than a slab: the grid then holds one floor sample per cell.
    GameObject* lot = MakeObject("WalkableLot", Vector3(0.0f, 0.0f, (kLotFrontZ + kLotBackZ) / 2.0f));
    lot->GetTransform()->SetLocalScale(Vector3(kLotWidth / 2.0f, 1.0f, (kLotFrontZ - kLotBackZ) / 2.0f));
    lot->AddComponent<engine::NavMeshSource>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                        {0, 3, 1, 1, 3, 2});
    return ground;
}

// "MAX" over a full stack: bold orange with a white rim, turned to the screen like the balloons.
GameObject* BuildMaxTag() {
    GameObject* tag = MakeObject("MaxTag", Vector3(0.0f));
    auto* canvas = tag->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    engine::RectTransform::Ensure(*tag)->SetSizeDelta(engine::Vector2(200.0f, 80.0f));
    tag->GetTransform()->SetLocalScale(Vector3(0.01f));
    GameObject* label = AddChild(*tag, "Text");
    auto* labelRect = engine::RectTransform::Ensure(*label);
    labelRect->SetAnchors(engine::Vector2(0.0f), engine::Vector2(1.0f));
    labelRect->SetSizeDelta(engine::Vector2(0.0f));
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 64.0f;
    text->fontStyle = engine::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color(0.95f, 0.36f, 0.12f);
    text->raycastTarget = false;
    auto* outline = label->AddComponent<engine::Outline>();
    outline->effectColor = engine::Color(1.0f, 1.0f, 1.0f, 0.95f);
    outline->effectDistance = engine::Vector2(3.0f, -3.0f);
    text->SetText("MAX");
    tag->AddComponent<LookAtMainCamera>();
    tag->SetActive(false);
    return tag;
}

GameObject* BuildPlayer(const StageLooks& looks) {
    GameObject* player = MakeObject("Player", kPlayerStart, "Player");
    player->SetLayer(kPlayerLayer);
    auto* character = player->AddComponent<Player>();
    auto* body = player->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* collider = player->AddComponent<engine::CapsuleCollider>();
    collider->SetRadius(0.4f);
    collider->SetHeight(1.8f);
    collider->SetCenter(Vector3(0.0f, 0.9f, 0.0f));
    // Driven by setting its velocity: the floor must not brake it.
    collider->SetFriction(0.0f);
    auto* move = player->AddComponent<PlayerMove>();
    move->maxSwipeDistance = 0.12f;
    // The assistants walking on the navigation mesh make way for the character.
    auto* crowdBody = player->AddComponent<engine::NavMeshObstacle>();
    crowdBody->SetRadius(collider->Radius());
    crowdBody->SetHeight(collider->Height());

    const auto characters = CharacterLook::Palette::Make(looks);
    GameObject* model = CharacterLook::Build(*player, looks, characters->player);
    // The stack stands on the backpack; a bigger character grade carries it a little higher
    // and further back. While stumbling it hangs from the character's root, so it does not
    // tumble with the model.
    character->playerMove = move;
    character->modelNormal1 = model->GetComponent<HumanAnimation>();
    character->backpackContainerGrade1Parent = AddChild(*model, "BackpackGrade1")->GetTransform();
    character->backpackContainerGrade2Parent = AddChild(*model, "BackpackGrade2")->GetTransform();
    character->backpackContainerGrade3Parent = AddChild(*model, "BackpackGrade3")->GetTransform();
    character->backpackContainerGrade4Parent = AddChild(*model, "BackpackGrade4")->GetTransform();
    character->backpackContainerLocalPositionGrade1 = Vector3(0.0f, 1.2f, -0.4f);
    character->backpackContainerLocalPositionGrade2 = Vector3(0.0f, 1.3f, -0.45f);
    character->backpackContainerLocalPositionGrade3 = Vector3(0.0f, 1.4f, -0.5f);
    character->backpackContainerLocalPositionGrade4 = Vector3(0.0f, 1.5f, -0.55f);
    character->backpackContainer = AddChild(*model, "BackpackContainer", Vector3(0.0f, 1.2f, -0.4f));
    character->backpackreRecordingParent = AddChild(*player, "BackpackStumbleParent")->GetTransform();
    character->backpackLockedRotationAnchor =
        AddChild(*player, "BackpackLockedRotationAnchor")->GetTransform();
    // Guests in the corridor trip the character: it falls backwards and drops its load.
    character->stumbleNum = 2;
    // A stack that has just become full shakes a moment: no more fits.
    auto* fullShake = player->AddComponent<FullStackShake>();
    fullShake->player = character;
    fullShake->maxTag = BuildMaxTag();
    for (engine::Transform* hanger :
         {character->backpackContainerGrade1Parent, character->backpackContainerGrade2Parent,
          character->backpackContainerGrade3Parent, character->backpackContainerGrade4Parent}) {
        auto* shaker = hanger->GetGameObject()->AddComponent<Vibrator>();
        shaker->interval = 0.12f;
        shaker->distance = 0.12f;
        shaker->SetEnabled(false);
        fullShake->shakers.push_back(shaker);
    }
    return player;
}

CustomerMove* BuildGuestRoad(const StageLooks& looks) {
    GameObject* spawner = MakeObject("CustomerMove", Vector3(0.0f), "CustomerMove");
    auto* customerMove = spawner->AddComponent<CustomerMove>();
    customerMove->startStep = AddChild(*spawner, "StartStep", kStartStep)->GetTransform();
    customerMove->firseStep = AddChild(*spawner, "FirseStep", kFirseStep)->GetTransform();
    customerMove->secondStep = AddChild(*spawner, "SecondStep", kSecondStep)->GetTransform();
    customerMove->thirdStep = AddChild(*spawner, "ThirdStep", kThirdStep)->GetTransform();
    customerMove->cashierStep = AddChild(*spawner, "CashierStep", kCashierStep)->GetTransform();
    customerMove->endStep = AddChild(*spawner, "EndStep", kEndStep)->GetTransform();

    // The motel's gate beside the entrance and the exit.
    GameObject* gate = MakeObject("Entrance", Vector3(16.5f, 0.0f, 7.0f));
    for (const float z : {-2.2f, 2.2f}) {
        AddPart(*gate, z < 0.0f ? "PostExit" : "PostEntrance", looks.cylinder, looks.wallTrim,
                Vector3(0.0f, 1.4f, z), Vector3(0.3f, 2.8f, 0.3f));
    }
    for (engine::Transform* post : gate->GetTransform()->Children()) Solid(post->GetGameObject());
    // The motel's name stands on its tall sign by the road (scene/StageProps.cpp).
    return customerMove;
}

Cashier* BuildCashier(const StageLooks& looks, std::vector<engine::Renderer*>& counterRenderers) {
    // Guests pay on the corridor side; the character collects standing behind the counter.
    GameObject* object = MakeObject("Cashier", kCashier, "Cashier");
    auto* cashier = object->AddComponent<Cashier>();
    AddTriggerBox(*object, Vector3(1.6f, 2.0f, 2.8f), Vector3(1.5f, 1.0f, 0.0f));
    GameObject* counter = AddPart(*object, "Counter", looks.roundedCube, looks.casherByStage[0],
                                  Vector3(0.0f, 0.5f, 0.0f), Vector3(1.2f, 1.0f, 2.4f));
    counterRenderers.push_back(Solid(counter)->GetComponent<engine::MeshRenderer>());
    AddPart(*object, "CounterTop", looks.cube, looks.wood, Vector3(0.0f, 1.03f, 0.0f),
            Vector3(1.34f, 0.06f, 2.54f));
    AddPart(*object, "Register", looks.roundedCube, looks.wallTrim, Vector3(0.2f, 1.25f, -0.85f),
            Vector3(0.5f, 0.4f, 0.5f));
    // Where the character stands to collect: a pad on the floor over the collect volume.
    AddPart(*object, "Mark", looks.cylinder, looks.payPad, Vector3(1.5f, 0.01f, 0.0f),
            Vector3(1.5f, 0.02f, 1.5f));

    // The pile: three rows of bill stacks, four high.
    GameObject* pile = AddChild(*object, "MoneyModels", Vector3(0.0f, 1.06f, 0.15f));
    cashier->moneyModelsTransform = pile->GetTransform();
    for (int i = 0; i < 12; ++i) {
        const float z = -0.45f + 0.45f * static_cast<float>(i % 3);
        const float y = 0.1f + 0.19f * static_cast<float>(i / 3);
        cashier->moneyModels.push_back(AddPart(*pile, "Money" + std::to_string(i + 1), looks.cube,
                                               looks.money, Vector3(0.0f, y, z),
                                               Vector3(0.32f, 0.17f, 0.4f)));
    }
    return cashier;
}

// The display look of one field item on its shelf, from the unit shapes.
// The three on a shelf stand in a row, each put down its own way.
void AddShelfItem(GameObject& shelf, const StageLooks& looks, int fieldItemIndex, const Vector3& at) {
    const auto& material = looks.fieldItems[static_cast<std::size_t>(fieldItemIndex)];
    const std::string name = "Display";
    GameObject* display = nullptr;
    switch (fieldItemIndex) {
        case 0:
            display = AddPart(shelf, name, looks.roundedCube, material, at + Vector3(0.0f, 0.08f, 0.0f),
                              Vector3(0.42f, 0.16f, 0.56f));
            break;
        case 1:
            display = AddPart(shelf, name, looks.cylinder, material, at + Vector3(0.0f, 0.15f, 0.0f),
                              Vector3(0.32f, 0.3f, 0.32f));
            break;
        case 2:
            display =
                AddPart(shelf, name, looks.sphere, material, at + Vector3(0.0f, 0.17f, 0.0f), Vector3(0.34f));
            break;
        default:
            display = AddPart(shelf, name, looks.capsule, material, at + Vector3(0.0f, 0.22f, 0.0f),
                              Vector3(0.24f, 0.22f, 0.24f));
            break;
    }
    display->AddComponent<RandomRota>();
}

std::vector<GameObject*> BuildItemServers(const StageLooks& looks) {
    // One shelf per field item along the left side, each facing the areas (+x); the character
    // and the assistants take items standing in front of it.
    static constexpr ItemType kTypes[] = {ItemType::FieldItem1, ItemType::FieldItem2, ItemType::FieldItem3,
                                          ItemType::FieldItem4};
    std::vector<GameObject*> servers;
    for (int i = 0; i < 4; ++i) {
        GameObject* server = MakeObject(
            "ItemServer" + std::to_string(i + 1),
            Vector3(kItemServerX, 0.0f, kItemServerFirstZ - kItemServerSpacing * static_cast<float>(i)),
            "Collectable");
        server->GetTransform()->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
        auto* collectable = server->AddComponent<Collectable>();
        collectable->itemType = kTypes[i];
        collectable->putCount = 1;
        collectable->isPickUp = false;
        AddTriggerBox(*server, Vector3(2.2f, 2.0f, 1.8f), Vector3(0.0f, 1.0f, 1.1f));
        Solid(AddPart(*server, "Shelf", looks.cube, looks.wood, Vector3(0.0f, 0.45f, 0.0f),
                      Vector3(2.0f, 0.9f, 0.7f)));
        AddPart(*server, "Back", looks.cube, looks.wood, Vector3(0.0f, 0.9f, -0.32f),
                Vector3(2.0f, 1.8f, 0.08f));
        AddPart(*server, "Sign", looks.roundedCube, looks.fieldItems[static_cast<std::size_t>(i)],
                Vector3(0.0f, 1.95f, -0.3f), Vector3(1.2f, 0.35f, 0.08f));
        for (const float x : {-0.6f, 0.0f, 0.6f}) AddShelfItem(*server, looks, i, Vector3(x, 0.9f, 0.0f));
        AddPart(*server, "PickUpMark", looks.cylinder, looks.payPad, Vector3(0.0f, 0.01f, 1.1f),
                Vector3(1.4f, 0.02f, 1.4f));
        servers.push_back(server);
    }
    return servers;
}

GameObject* BuildItemBin(const StageLooks& looks) {
    // A green bin with a dark opening and, over it, a sign with a white bin on it. The character
    // stands on the pad in front to throw its whole stack in.
    GameObject* bin = MakeObject("ItemBin", kItemBin, "ItemBin");
    bin->GetTransform()->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    auto* itemBin = bin->AddComponent<ItemBin>();
    AddTriggerBox(*bin, Vector3(1.5f, 2.0f, 1.5f), Vector3(0.0f, 1.0f, 1.15f));
    Solid(AddPart(*bin, "Body", looks.roundedCube, looks.binBody, Vector3(0.0f, 0.45f, 0.0f),
                  Vector3(1.1f, 0.9f, 0.8f)));
    AddPart(*bin, "Rim", looks.roundedCube, looks.wallTrim, Vector3(0.0f, 0.92f, 0.0f),
            Vector3(1.2f, 0.1f, 0.9f));
    AddPart(*bin, "Opening", looks.cube, looks.binOpening, Vector3(0.0f, 0.975f, 0.0f),
            Vector3(0.9f, 0.02f, 0.6f));
    itemBin->mouth = AddChild(*bin, "Mouth", Vector3(0.0f, 0.7f, 0.0f))->GetTransform();
    // The sign stands on a post behind the bin, turned to the camera, so it reads from the
    // tilted view: a white bin with its lid lifted.
    AddPart(*bin, "Post", looks.cylinder, looks.wallTrim, Vector3(0.0f, 1.05f, -0.5f),
            Vector3(0.08f, 2.1f, 0.08f));
    GameObject* sign = AddChild(*bin, "Sign", Vector3(0.0f, 2.3f, -0.5f));
    sign->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, -90.0f, 0.0f));
    AddPart(*sign, "Board", looks.roundedCube, looks.binBody, Vector3(0.0f), Vector3(1.0f, 0.9f, 0.08f),
            Vector3(45.0f, 0.0f, 0.0f));
    GameObject* picture = AddChild(*sign, "Picture", Vector3(0.0f));
    picture->GetTransform()->SetLocalEulerAngles(Vector3(45.0f, 0.0f, 0.0f));
    struct Stroke {
        const char* name;
        Vector3 at;
        Vector3 size;
        float tilt;
        bool cut;  // in the board's colour, over the white
    };
    for (const Stroke& stroke :
         {Stroke{"Can", {0.0f, -0.1f, -0.05f}, {0.36f, 0.42f, 0.02f}, 0.0f, false},
          Stroke{"Lid", {-0.03f, 0.19f, -0.05f}, {0.5f, 0.07f, 0.02f}, 14.0f, false},
          Stroke{"Handle", {-0.06f, 0.26f, -0.05f}, {0.14f, 0.06f, 0.02f}, 14.0f, false},
          Stroke{"RibLeft", {-0.08f, -0.1f, -0.065f}, {0.04f, 0.3f, 0.01f}, 0.0f, true},
          Stroke{"RibRight", {0.08f, -0.1f, -0.065f}, {0.04f, 0.3f, 0.01f}, 0.0f, true}}) {
        AddPart(*picture, stroke.name, looks.cube, stroke.cut ? looks.binBody : looks.signMark, stroke.at,
                stroke.size, Vector3(0.0f, 0.0f, stroke.tilt));
    }
    AddPart(*bin, "Mark", looks.cylinder, looks.payPad, Vector3(0.0f, 0.01f, 1.15f),
            Vector3(1.4f, 0.02f, 1.4f));
    return bin;
}

GameObject* BuildShop(const StageLooks& looks) {
    // A kiosk by the item servers; hidden until the area that opens it is bought.
    GameObject* shop = MakeObject("GameShop", kShop, "GameShop");
    shop->GetTransform()->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    AddTriggerBox(*shop, Vector3(2.4f, 2.0f, 1.8f), Vector3(0.0f, 1.0f, 1.5f));
    Solid(AddPart(*shop, "Body", looks.roundedCube, looks.shopBody, Vector3(0.0f, 0.8f, 0.0f),
                  Vector3(2.4f, 1.6f, 1.6f)));
    AddPart(*shop, "Awning", looks.cube, looks.shopAwning, Vector3(0.0f, 1.75f, 0.75f),
            Vector3(2.7f, 0.12f, 1.1f), Vector3(-12.0f, 0.0f, 0.0f));
    AddPart(*shop, "Sign", looks.roundedCube, looks.signBoard, Vector3(0.0f, 2.25f, 0.0f),
            Vector3(1.8f, 0.5f, 0.1f));
    AddPart(*shop, "Mark", looks.cylinder, looks.payPad, Vector3(0.0f, 0.01f, 1.5f),
            Vector3(1.6f, 0.02f, 1.6f));
    shop->SetActive(false);
    return shop;
}

struct SellingPoint {
    GameObject* object;
    Goal* goal;
    SalesGoalBalloon* balloon;
    GameObject* clearStageEffect;
};

SellingPoint BuildSellingPoint(const StageLooks& looks) {
    GameObject* object = MakeObject("Goal", kGoalAside, "Goal");
    auto* goal = object->AddComponent<Goal>();
    AddTriggerBox(*object, Vector3(4.0f, 2.0f, 2.4f), Vector3(0.0f, 1.0f, 0.4f));
    goal->fieldSets.push_back(AddFloor(*object, looks, "Floor", Vector3(0.0f), Vector2(8.0f, 4.0f)));
    Solid(AddPart(*object, "Counter", looks.roundedCube, looks.goalCounter, Vector3(0.0f, 0.5f, -1.2f),
                  Vector3(3.0f, 1.0f, 0.8f)));
    AddPart(*object, "Sign", looks.roundedCube, looks.signBoard, Vector3(0.0f, 1.7f, -1.55f),
            Vector3(3.2f, 0.8f, 0.1f));
    AddPart(*object, "Mark", looks.cylinder, looks.payPad, Vector3(0.0f, 0.03f, 0.4f),
            Vector3(2.0f, 0.02f, 2.0f));

    // The count balloon floats over the counter, facing the camera.
    SalesGoalBalloon* balloon = BuildSalesGoalBalloon(*object, looks, Vector3(0.0f, 3.2f, -1.2f));

    // Confetti over the selling point when the stage is cleared.
    GameObject* confetti = AddChild(*object, "ClearStageEffect", Vector3(0.0f, 4.0f, 0.0f));
    auto* particles = confetti->AddComponent<engine::ParticleSystem>();
    particles->duration = 2.0f;
    particles->looping = true;
    particles->startLifetime = engine::FloatRange(1.5f, 2.5f);
    particles->startSpeed = engine::FloatRange(2.0f, 5.0f);
    particles->startSize = engine::FloatRange(0.15f, 0.3f);
    particles->startColor =
        engine::ColorRange(engine::Color(1.0f, 0.4f, 0.5f), engine::Color(0.4f, 0.8f, 1.0f));
    particles->gravityModifier = 0.4f;
    particles->rateOverTime = 60.0f;
    particles->shape = engine::ParticleShape::Sphere;
    particles->radius = 2.0f;
    confetti->SetActive(false);
    return {object, goal, balloon, confetti};
}

engine::RectTransform* AddRect(GameObject& parent, std::string name, const Vector2& anchorMin,
                               const Vector2& anchorMax, const Vector2& position, const Vector2& size) {
    GameObject* object = AddChild(parent, std::move(name));
    auto* rect = engine::RectTransform::Ensure(*object);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot((anchorMin + anchorMax) * 0.5f);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Text* AddLabel(GameObject& parent, std::string text, float fontSize, const engine::Color& color) {
    engine::RectTransform* rect =
        AddRect(parent, "Text", Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(0.0f));
    auto* label = rect->GetGameObject()->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    label->SetText(std::move(text));
    return label;
}

// Shows a settings switch's state: the panel swaps the switch's sprite, and the face follows it
// with its colour, its knob's side and its "ON"/"OFF" label.
class SwitchFace : public engine::Component {
public:
    engine::Image* face = nullptr;
    std::shared_ptr<engine::Sprite> onSprite;
    engine::RectTransform* knob = nullptr;
    engine::Text* label = nullptr;

protected:
    void LateUpdate() override {
        const bool on = face && face->sprite == onSprite;
        if (on == _shownOn && _shown) return;
        _shown = true;
        _shownOn = on;
        face->color = on ? engine::Color(0.36f, 0.78f, 0.45f) : engine::Color(0.62f, 0.62f, 0.66f);
        if (knob) knob->SetAnchoredPosition(Vector2(on ? 62.0f : -62.0f, 0.0f));
        if (label) {
            label->SetText(on ? "ON" : "OFF");
            label->GetGameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
                Vector2(on ? -34.0f : 34.0f, 0.0f));
        }
    }

private:
    bool _shown = false;
    bool _shownOn = false;
};

// A rounded button with a label; `onClick` runs on a tap.
engine::Button* AddButton(GameObject& parent, const char* name, const Vector2& anchor,
                          const Vector2& position, const Vector2& size, const char* text,
                          const engine::Color& color, std::function<void()> onClick) {
    engine::RectTransform* rect = AddRect(parent, name, anchor, anchor, position, size);
    auto* image = rect->GetGameObject()->AddComponent<engine::Image>();
    image->sprite = engine::Layer2D::Get().RoundedRectSprite();
    image->type = engine::ImageType::Sliced;
    image->color = color;
    auto* button = rect->GetGameObject()->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(image);
    button->onClick.AddListener(std::move(onClick));
    if (text) AddLabel(*rect->GetGameObject(), text, size.y * 0.5f, engine::Color(1.0f, 1.0f, 1.0f));
    return button;
}

// The settings panel: a card with the sound and the vibration switches and a close button. The
// panel swaps the switches' sprites; SwitchFace shows what they mean.
ConfigPanel* BuildConfigPanel(GameObject& canvas, Game& game, const engine::Color& shade) {
    engine::RectTransform* rect =
        AddRect(canvas, "ConfigPanel", Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(0.0f));
    GameObject& object = *rect->GetGameObject();
    object.AddComponent<engine::Image>()->color = shade;
    engine::Layer2D& shapes = engine::Layer2D::Get();
    engine::RectTransform* card =
        AddRect(object, "Card", Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, 60.0f), Vector2(760.0f, 640.0f));
    auto* cardImage = card->GetGameObject()->AddComponent<engine::Image>();
    cardImage->sprite = shapes.RoundedRectSprite();
    cardImage->type = engine::ImageType::Sliced;
    cardImage->color = engine::Color(1.0f, 0.98f, 0.94f);
    GameObject& cardObject = *card->GetGameObject();
    engine::Text* title = AddLabel(cardObject, "SETTINGS", 76.0f, engine::Color(0.28f, 0.26f, 0.34f));
    auto* titleRect = title->GetGameObject()->GetComponent<engine::RectTransform>();
    titleRect->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    titleRect->SetPivot(Vector2(0.5f, 1.0f));
    titleRect->SetSizeDelta(Vector2(0.0f, 140.0f));
    titleRect->SetAnchoredPosition(Vector2(0.0f, -30.0f));

    auto onSprite = std::make_shared<engine::Sprite>(*shapes.RoundedRectSprite());
    onSprite->name = "SwitchOn";
    auto offSprite = std::make_shared<engine::Sprite>(*shapes.RoundedRectSprite());
    offSprite->name = "SwitchOff";
    auto* panel = object.AddComponent<ConfigPanel>();
    panel->soundEnabledButtonSprite = panel->vibrationEnabledButtonSprite = onSprite;
    panel->soundDisabledButtonSprite = panel->vibrationDisabledButtonSprite = offSprite;

    auto addSwitch = [&](const char* name, const char* caption, float y) {
        engine::RectTransform* row = AddRect(cardObject, name, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, y),
                                             Vector2(620.0f, 130.0f));
        engine::Text* text =
            AddLabel(*row->GetGameObject(), caption, 56.0f, engine::Color(0.28f, 0.26f, 0.34f));
        text->alignment = engine::TextAnchor::MiddleLeft;
        engine::RectTransform* switchRect =
            AddRect(*row->GetGameObject(), std::string(name) + "Switch", Vector2(1.0f, 0.5f),
                    Vector2(1.0f, 0.5f), Vector2(-110.0f, 0.0f), Vector2(220.0f, 100.0f));
        GameObject& switchObject = *switchRect->GetGameObject();
        auto* face = switchObject.AddComponent<engine::Image>();
        face->sprite = onSprite;
        auto* button = switchObject.AddComponent<engine::Button>();
        button->targetGraphic = engine::Ref<engine::Graphic>(face);
        engine::RectTransform* knob = AddRect(switchObject, "Knob", Vector2(0.5f), Vector2(0.5f),
                                              Vector2(62.0f, 0.0f), Vector2(84.0f, 84.0f));
        auto* knobImage = knob->GetGameObject()->AddComponent<engine::Image>();
        knobImage->sprite = shapes.CircleSprite();
        knobImage->raycastTarget = false;
        engine::Text* state = AddLabel(switchObject, "ON", 40.0f, engine::Color(1.0f, 1.0f, 1.0f));
        state->GetGameObject()->GetComponent<engine::RectTransform>()->SetAnchors(Vector2(0.5f),
                                                                                  Vector2(0.5f));
        state->GetGameObject()->GetComponent<engine::RectTransform>()->SetSizeDelta(Vector2(110.0f, 90.0f));
        auto* look = switchObject.AddComponent<SwitchFace>();
        look->face = face;
        look->onSprite = onSprite;
        look->knob = knob;
        look->label = state;
        return button;
    };
    panel->soundButton = addSwitch("Sound", "Sound", 100.0f);
    panel->vibrationButton = addSwitch("Vibration", "Vibration", -50.0f);
    engine::Ref<Game> owner(&game);
    AddButton(cardObject, "Close", Vector2(0.5f, 0.0f), Vector2(0.0f, 45.0f), Vector2(360.0f, 110.0f),
              "CLOSE", engine::Color(0.95f, 0.55f, 0.3f), [owner] {
                  if (owner) owner->CloseConfigPanel();
              });
    object.SetActive(false);
    return panel;
}

struct Interface {
    ConfigPanel* configPanel;
    GameStartPanel* gameStartPanel;
    GameClearPanel* gameClearPanel;
    PlayerStockPanel* stockPanel;
    GameShopPanel* gameShopPanel;
    Joystick* joystick;
    GameObject* canvas;
};

// The drag joystick: a ring and a knob on a rectangle that spans the screen, hidden until a
// drag begins. It only draws: the pointer goes to PlayerMove, never to its images.
Joystick* AddJoystick(GameObject& canvas) {
    engine::RectTransform* rect =
        AddRect(canvas, "Joystick", Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(0.0f));
    auto* joystick = rect->GetGameObject()->AddComponent<Joystick>();
    joystick->container = AddRect(*rect->GetGameObject(), "Container", Vector2(0.5f), Vector2(0.5f),
                                  Vector2(0.0f), Vector2(260.0f, 260.0f));
    // The ring and the knob are discs: the 2D layer's generated circle, no image file needed.
    const std::shared_ptr<engine::Sprite> disc = engine::Layer2D::Get().CircleSprite();
    auto image = [disc](engine::RectTransform* place, const engine::Color& color) {
        auto* picture = place->GetGameObject()->AddComponent<engine::Image>();
        picture->sprite = disc;
        picture->color = color;
        picture->raycastTarget = false;
        return picture;
    };
    GameObject& container = *joystick->container->GetGameObject();
    joystick->outerImage = image(
        AddRect(container, "Outer", Vector2(0.5f), Vector2(0.5f), Vector2(0.0f), Vector2(260.0f, 260.0f)),
        engine::Color(1.0f, 1.0f, 1.0f, 0.35f));
    joystick->innerImage = image(
        AddRect(container, "Inner", Vector2(0.5f), Vector2(0.5f), Vector2(0.0f), Vector2(110.0f, 110.0f)),
        engine::Color(1.0f, 1.0f, 1.0f, 0.85f));
    return joystick;
}

Interface BuildInterface(Game& game) {
    // Laid out for a phone held upright; it grows and shrinks with the screen.
    GameObject* canvasObject = MakeObject("Canvas", Vector3(0.0f));
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1080.0f, 1920.0f);
    scaler->matchWidthOrHeight = 0.5f;

    Interface ui{};
    ui.canvas = canvasObject;
    // The HUD keeps clear of notches, the home bar and the banner.
    engine::RectTransform* safeRect =
        AddRect(*canvasObject, "SafeArea", Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(0.0f));
    safeRect->GetGameObject()->AddComponent<UISafeArea>();
    GameObject& hud = *safeRect->GetGameObject();
    engine::RectTransform* counter =
        AddRect(hud, "PlayerStockPanel", Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, -80.0f),
                Vector2(380.0f, 110.0f));
    // A dark pill with a gold coin and the carried money in white.
    engine::Layer2D& shapes = engine::Layer2D::Get();
    auto* pill = counter->GetGameObject()->AddComponent<engine::Image>();
    pill->sprite = shapes.RoundedRectSprite();
    pill->type = engine::ImageType::Sliced;
    pill->color = engine::Color(0.2f, 0.18f, 0.2f, 0.85f);
    engine::RectTransform* coin = AddRect(*counter->GetGameObject(), "Coin", Vector2(0.0f, 0.5f),
                                          Vector2(0.0f, 0.5f), Vector2(60.0f, 0.0f), Vector2(76.0f, 76.0f));
    auto* coinImage = coin->GetGameObject()->AddComponent<engine::Image>();
    coinImage->sprite = shapes.CircleSprite();
    coinImage->color = engine::Color(1.0f, 0.8f, 0.2f, 1.0f);
    coinImage->raycastTarget = false;
    engine::Text* money = AddLabel(*counter->GetGameObject(), "0", 64.0f, engine::Color(1.0f, 1.0f, 1.0f));
    money->GetGameObject()->GetComponent<engine::RectTransform>()->SetOffsetMin(Vector2(100.0f, 0.0f));
    ui.stockPanel = counter->GetGameObject()->AddComponent<PlayerStockPanel>();
    ui.stockPanel->moneyContainer = counter->GetGameObject();
    // Bold digits with a dark rim, sized for the screen; the pill hugs them at the top left.
    auto* counterFit = counter->GetGameObject()->AddComponent<MoneyCounterFit>();
    counterFit->coin = coin;
    counterFit->money = money;
    // Under the counter, the bar toward the sales goal: "$150 / $250" over a gold fill.
    engine::RectTransform* goalBar = AddRect(hud, "SalesGoalBar", Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                                             Vector2(0.0f, -200.0f), Vector2(360.0f, 52.0f));
    auto* track = goalBar->GetGameObject()->AddComponent<engine::Image>();
    track->sprite = shapes.RoundedRectSprite();
    track->type = engine::ImageType::Sliced;
    track->color = engine::Color(0.2f, 0.18f, 0.2f, 0.85f);
    track->raycastTarget = false;
    engine::RectTransform* goalFill = AddRect(*goalBar->GetGameObject(), "Fill", Vector2(0.0f),
                                              Vector2(0.0f, 1.0f), Vector2(0.0f), Vector2(0.0f));
    auto* fillImage = goalFill->GetGameObject()->AddComponent<engine::Image>();
    fillImage->sprite = shapes.RoundedRectSprite();
    fillImage->type = engine::ImageType::Sliced;
    fillImage->color = engine::Color(1.0f, 0.8f, 0.2f, 1.0f);
    fillImage->raycastTarget = false;
    engine::Text* goalLabel = AddLabel(*goalBar->GetGameObject(), "", 36.0f, engine::Color(1.0f, 1.0f, 1.0f));
    auto* salesGoalBar = goalBar->GetGameObject()->AddComponent<SalesGoalBar>();
    salesGoalBar->fill = goalFill;
    salesGoalBar->label = goalLabel;
    counterFit->below = goalBar;
    ui.joystick = AddJoystick(*canvasObject);
    // Coins fly over the HUD into the counter, under the panels.
    AddCoinFlight(*canvasObject, *ui.stockPanel);

    const engine::Color shade(0.1f, 0.1f, 0.15f, 0.5f);
    ui.gameShopPanel = BuildGameShopPanel(*canvasObject);
    ui.configPanel = BuildConfigPanel(*canvasObject, game, shade);
    // The settings button at the top right of the safe area, clear of the notch.
    engine::Ref<Game> owner(&game);
    engine::Button* gear =
        AddButton(hud, "ConfigButton", Vector2(1.0f, 1.0f), Vector2(-24.0f, -24.0f), Vector2(110.0f, 110.0f),
                  nullptr, engine::Color(0.2f, 0.18f, 0.2f, 0.85f), [owner] {
                      if (owner) owner->OpenConfigPanel();
                  });
    gear->GetGameObject()->GetComponent<engine::Image>()->sprite = shapes.CircleSprite();
    gear->GetGameObject()->GetComponent<engine::Image>()->type = engine::ImageType::Simple;
    AddLabel(*gear->GetGameObject(), "\u2699", 72.0f, engine::Color(1.0f, 1.0f, 1.0f));
    counterFit->keepLeftOf = gear->GetGameObject()->GetComponent<engine::RectTransform>();
    counterFit->Fit();
    // The stage's own panels over everything else.
    ui.gameStartPanel = BuildGameStartPanel(*canvasObject);
    ui.gameClearPanel = BuildGameClearPanel(*canvasObject);
    return ui;
}

// The front yard beyond the lobby: a stream across the lot with a footbridge, and on its far
// side a garden with a raised deck that stairs lead up to. Fences close the lot.
void BuildFrontYard(const StageLooks& looks) {
    GameObject* yard = MakeObject("FrontYard", Vector3(0.0f));
    const auto& water = looks.water;

    // The stream, with low curbs on its banks. Over each curb stands an invisible rail on a layer
    // of its own: the character on the ground meets it, on the bridge it passes over.
    constexpr float kStreamNear = 11.0f;
    constexpr float kStreamFar = 12.6f;
    constexpr float kYardHalfWidth = 19.0f;
    AddPart(*yard, "Stream", looks.cube, water, Vector3(0.0f, 0.01f, (kStreamNear + kStreamFar) / 2.0f),
            Vector3(2.0f * kYardHalfWidth, 0.02f, kStreamFar - kStreamNear));
    for (const float z : {kStreamNear - 0.1f, kStreamFar + 0.1f}) {
        AddPart(*yard, "Curb", looks.cube, looks.wallTrim, Vector3(0.0f, 0.06f, z),
                Vector3(2.0f * kYardHalfWidth, 0.12f, 0.2f));
        GameObject* rail = AddChild(*yard, "BankRail", Vector3(0.0f, 0.6f, z));
        rail->SetLayer(kBankRailLayer);
        rail->GetTransform()->SetLocalScale(Vector3(2.0f * kYardHalfWidth, 1.2f, 0.2f));
        rail->AddComponent<engine::BoxCollider>();
    }

    // The footbridge: its volume reaches past both rails, so the character is on the bridge
    // layer before it meets them; its side rails keep it on the planks.
    GameObject* bridge =
        MakeObject("Bridge", Vector3(-5.0f, 0.0f, (kStreamNear + kStreamFar) / 2.0f), "Bridge");
    bridge->GetTransform()->SetParent(yard->GetTransform(), true);
    AddTriggerBox(*bridge, Vector3(2.2f, 2.0f, 3.8f), Vector3(0.0f, 1.0f, 0.0f));
    AddPart(*bridge, "Planks", looks.cube, looks.wood, Vector3(0.0f, 0.03f, 0.0f),
            Vector3(2.4f, 0.06f, 3.4f));
    for (const float x : {-1.25f, 1.25f}) {
        Solid(AddPart(*bridge, "SideRail", looks.cube, looks.wood, Vector3(x, 0.45f, 0.0f),
                      Vector3(0.12f, 0.9f, 2.8f)));
    }

    // The deck: 1.2 m up, railed but for the stair's opening at its front.
    const Vector3 deck(1.0f, 0.0f, 17.0f);
    Solid(AddPart(*yard, "Deck", looks.cube, looks.wood, deck + Vector3(0.0f, 0.6f, 0.0f),
                  Vector3(6.0f, 1.2f, 3.0f)));
    struct Rail {
        Vector3 at;
        Vector3 size;
    };
    for (const Rail& rail :
         {Rail{{0.0f, 1.65f, 1.45f}, {6.0f, 0.9f, 0.1f}}, Rail{{-2.95f, 1.65f, 0.0f}, {0.1f, 0.9f, 3.0f}},
          Rail{{2.95f, 1.65f, 0.0f}, {0.1f, 0.9f, 3.0f}}, Rail{{-2.0f, 1.65f, -1.45f}, {2.0f, 0.9f, 0.1f}},
          Rail{{2.0f, 1.65f, -1.45f}, {2.0f, 0.9f, 0.1f}}}) {
        Solid(AddPart(*yard, "DeckRail", looks.cube, looks.wallTrim, deck + rail.at, rail.size));
    }
    AddPart(*yard, "Bench", looks.roundedCube, looks.wallTrim, deck + Vector3(-1.5f, 1.45f, 1.0f),
            Vector3(1.6f, 0.5f, 0.5f));

    // The stair rises along +z to the deck's opening. The character walks its steps: the
    // volume at its foot climbs up, the one at its head climbs down; both stand clear of the
    // first and the last step, so a character that got off can get on again.
    GameObject* stair = AddChild(*yard, "Stair", Vector3(1.0f, 0.0f, 0.0f));
    std::vector<engine::Transform*> steps;
    const Vector3 stepPoints[] = {{0.0f, 0.0f, 13.1f},
                                  {0.0f, 0.4f, 14.0f},
                                  {0.0f, 0.8f, 14.8f},
                                  {0.0f, 1.2f, 15.7f},
                                  {0.0f, 1.2f, 16.8f}};
    for (std::size_t i = 0; i < std::size(stepPoints); ++i) {
        GameObject* step = AddPart(*stair, "Step" + std::to_string(i), looks.cylinder, looks.payPad,
                                   stepPoints[i], Vector3(0.3f, 0.02f, 0.3f));
        steps.push_back(step->GetTransform());
    }
    for (int i = 1; i <= 3; ++i) {
        const float height = 0.4f * static_cast<float>(i);
        AddPart(*stair, "Tread", looks.cube, looks.wood,
                Vector3(0.0f, height / 2.0f, 13.55f + 0.6f * static_cast<float>(i)),
                Vector3(1.8f, height, 0.6f));
    }
    for (const float x : {-1.0f, 1.0f}) {
        Solid(AddPart(*stair, "Stringer", looks.cube, looks.wallTrim, Vector3(x, 0.6f, 14.6f),
                      Vector3(0.1f, 1.2f, 1.9f)));
    }
    auto climbVolume = [&](const char* name, bool isClimb, const Vector3& at, float depth) {
        GameObject* volume = AddPart(*stair, name, looks.cube, looks.payPad, at + Vector3(0.0f, 1.0f, 0.0f),
                                     Vector3(1.8f, 2.0f, depth));
        volume->SetTag("Climb");
        volume->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* climb = volume->AddComponent<Climb>();
        climb->isClimb = isClimb;
        climb->steps = steps;
    };
    climbVolume("ClimbUp", true, Vector3(0.0f, 0.0f, 13.9f), 0.5f);
    climbVolume("ClimbDown", false, Vector3(0.0f, 1.2f, 16.1f), 0.4f);

    // The lot's fences: the character stays on the stage.
    for (const Rail& fence : {Rail{{0.0f, 0.5f, 19.5f}, {2.0f * kYardHalfWidth, 1.0f, 0.2f}},
                              Rail{{0.0f, 0.5f, -62.0f}, {2.0f * kYardHalfWidth, 1.0f, 0.2f}},
                              Rail{{-kYardHalfWidth, 0.5f, -21.25f}, {0.2f, 1.0f, 81.5f}},
                              Rail{{kYardHalfWidth, 0.5f, -21.25f}, {0.2f, 1.0f, 81.5f}}}) {
        Solid(AddPart(*yard, "Fence", looks.cube, looks.wallTrim, fence.at, fence.size));
    }
    // The yard is one object tree spread over the whole lot: one blob under all of it would only
    // darken the grass.
    for (auto* renderer : yard->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->castShadows = false;
}

// A unit cone standing on its tip: the tip at y = -0.5, the flat top (radius 0.5) at y = +0.5.
std::shared_ptr<engine::Mesh> TipDownCone(int segments) {
    constexpr float kPi = 3.14159265358979f;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> triangles;
    auto add = [&](const Vector3& at, const Vector3& normal) {
        vertices.push_back(at);
        normals.push_back(normal);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    };
    auto rim = [&](int k) {
        const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
        return Vector3(0.5f * std::cos(angle), 0.5f, 0.5f * std::sin(angle));
    };
    // The side leans out by 0.5 over a height of 1: its normals point out and a little down.
    auto sideNormal = [&](float angle) {
        return engine::Normalized(Vector3(std::cos(angle), -0.5f, std::sin(angle)));
    };
    for (int k = 0; k < segments; ++k) {
        const float a0 = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
        const std::uint32_t tip = add(Vector3(0.0f, -0.5f, 0.0f), sideNormal((a0 + a1) * 0.5f));
        const std::uint32_t b = add(rim(k), sideNormal(a0));
        const std::uint32_t c = add(rim(k + 1), sideNormal(a1));
        triangles.insert(triangles.end(), {tip, b, c});
    }
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const std::uint32_t centre = add(Vector3(0.0f, 0.5f, 0.0f), up);
    for (int k = 0; k < segments; ++k) {
        const std::uint32_t b = add(rim(k), up);
        const std::uint32_t c = add(rim(k + 1), up);
        triangles.insert(triangles.end(), {centre, c, b});
    }
    auto mesh = std::make_shared<engine::Mesh>("TipDownCone");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

// The first stage's lesson: the component and its pointer, a bright arrow that bobs over the
// current target with its tip 2.5 m up, clear of the beds, the shelves and the counter.
void BuildTutorial(const StageLooks& looks, const Interface& ui, Cashier& cashier) {
    GameObject* pointer = MakeObject("TutorialPointer", Vector3(0.0f));
    // The camera looks down along +z: an arrow straight over its target would seem to hang over
    // whatever stands behind it. Brought this much towards the camera, its tip shows on the
    // target's upper part (about 1 m up: a bed, a shelf, the counter).
    const float towardsCamera = StageCameraLean(kArrowHeight, 1.0f);
    GameObject* arrow = AddChild(*pointer, "Arrow", Vector3(0.0f, kArrowHeight, -towardsCamera));
    auto* bob = arrow->AddComponent<Bobbing>();
    bob->height = 0.45f;
    bob->period = 0.8f;
    const auto paint = FlatMaterial("TutorialArrow", engine::Color(1.0f, 0.32f, 0.22f));
    // Tall and slim: the camera looks down steeply, which shortens what stands upright.
    AddPart(*arrow, "Tip", TipDownCone(20), paint, Vector3(0.0f, 0.65f, 0.0f), Vector3(1.0f, 1.3f, 1.0f));
    AddPart(*arrow, "Shaft", looks.cylinder, paint, Vector3(0.0f, 1.9f, 0.0f), Vector3(0.4f, 1.2f, 0.4f));
    // In the air over its target: a blob under it would darken the very thing it points at.
    for (auto* renderer : pointer->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->castShadows = false;
    pointer->SetActive(false);

    GameObject* object = MakeObject("Tutorial", Vector3(0.0f));
    auto* tutorial = object->AddComponent<Tutorial>();
    tutorial->Instruction1 = pointer;
    tutorial->gameStartPanel = ui.gameStartPanel ? ui.gameStartPanel->GetGameObject() : nullptr;
    // The pile's first model shows with the first payment and goes when the player takes it.
    tutorial->firstMoney = cashier.moneyModels.empty() ? nullptr : cashier.moneyModels.front();
}

// The publisher's facade: built with every stage, kept from the first load on for the whole run
// (a later copy destroys itself on waking). Its keys and ids come from a settings file.
void BuildPublishing() {
    GameObject* object = MakeObject("VantorPublishing", Vector3(0.0f));
    auto* publishing = object->AddComponent<VantorPublishing>();
    publishing->LoadSettings();
    auto* timer = object->AddComponent<AdTimer>();
    timer->interval = 120.0f;
    timer->autoPlay = true;
    timer->enabledInDevelopmentBuild = true;
    timer->enabledInEditor = false;
    object->AddComponent<InterstitialAdBehaviour>();
    object->AddComponent<BannerAdBehaviour>();
    object->AddComponent<RewardedAdBehaviour>();
}

}  // namespace

void BuildStageScene() {
    // The publishing facade wakes first, so the services start before the stage does.
    BuildPublishing();
    // Game comes next: it wakes before the rest and sets the stage up, with every reference
    // below in place by then.
    GameObject* controller = MakeObject("GameController", Vector3(0.0f), "GameController");
    auto* game = controller->AddComponent<Game>();

    const std::shared_ptr<const StageLooks> looks = StageLooks::Make();
    const StageTemplates templates = StageTemplates::Make(looks);

    GameObject* ground = BuildGround(*looks);
    GameObject* stage = MakeObject("Stage", Vector3(0.0f));
    GameObject* areas = AddChild(*stage, "CentralAreas");
    GameObject* slots = AddChild(*stage, "CentralAssistants", kAssistantSlots);
    std::vector<FieldSet*> floors = {
        AddFloor(*stage, *looks, "LobbyFloor", Vector3(0.0f, 0.0f, 6.2f), Vector2(26.0f, 6.0f)),
        AddFloor(*stage, *looks, "StoreroomFloor", Vector3(-11.0f, 0.0f, -4.0f), Vector2(5.0f, 14.0f)),
    };

    GameObject* player = BuildPlayer(*looks);
    BuildGuestRoad(*looks);
    std::vector<engine::Renderer*> counters;
    Cashier* cashier = BuildCashier(*looks, counters);
    std::vector<GameObject*> servers = BuildItemServers(*looks);
    AddItemServerGauges(servers);
    BuildItemBin(*looks);
    GameObject* shop = BuildShop(*looks);
    const SellingPoint sellingPoint = BuildSellingPoint(*looks);
    const StageCameras cameras = BuildStageCameras(*player);
    const Interface ui = BuildInterface(*game);
    player->GetComponent<PlayerMove>()->joystick = ui.joystick;
    BuildFrontYard(*looks);
    BuildStageProps(looks, *game);
    BuildTutorial(*looks, ui, *cashier);
    // Development builds only: the debug menu's button over the HUD, the play timer, the zoom.
    BuildDebugTools(*ui.canvas, cameras.main, cameras.facilityFocus);
    // Layers 10 and 11 are the character's; the stream's rails let only the bridge layer pass.
    engine::Physics::IgnoreLayerCollision(PlayerMove::BridgeLayer, kBankRailLayer);

    game->mainCamera = cameras.main;
    game->facilityFocusCamera = cameras.facilityFocus;
    game->playerMove = player->GetComponent<PlayerMove>();
    game->clearStageEffect = sellingPoint.clearStageEffect;
    game->activatedParticle = templates.activatedParticle;
    game->gradeUpParticle = templates.gradeUpParticle;
    game->customerParticle = templates.customerParticle;
    game->activatedAreaParticle = templates.activatedAreaParticle;
    game->addMoneyEffect = templates.addMoneyEffect;
    game->centralAreaParent = areas->GetTransform();
    game->centralAssistantsParent = slots->GetTransform();
    game->goalObj = sellingPoint.object;
    game->goal = sellingPoint.goal;
    game->cashier = cashier;
    game->gameShop = shop;
    game->itemServers = servers;
    game->_stageItemList = StageItemLists();
    game->bedTemplate = templates.bed;
    game->centralAreaTemplate = templates.centralArea;
    game->centralAssistantTemplate = templates.centralAssistant;
    game->moneyPackageTemplate = templates.moneyPackage;
    game->fieldItemTemplates = templates.fieldItems;
    game->customerTemplates = templates.customers;
    game->vipCustomerTemplates = templates.vipCustomers;
    game->configPanel = ui.configPanel;
    game->gameStartPanel = ui.gameStartPanel;
    game->gameClearPanel = ui.gameClearPanel;
    game->salesGoalBalloon = sellingPoint.balloon;
    game->stockPanel = ui.stockPanel;
    game->gameShopPanel = ui.gameShopPanel;
    game->fildMaterials = looks->fieldByStage;
    game->cashers = counters;
    game->casherMaterials = looks->casherByStage;
    game->Ground = ground->GetComponent<engine::MeshRenderer>();
    game->groundMaterials = looks->groundByStage;
    game->fieldSets = floors;
    game->isRecordingBed = false;
}

}  // namespace scene
