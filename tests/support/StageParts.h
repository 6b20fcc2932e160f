#pragma once

// Pieces the small test stages share: the scene fields of Game that a test leaves plain, and the
// character with its floor, camera and joystick as the shipped stage rigs it.

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/economy/Collectable.h"
#include "game/economy/OpenConditionType.h"
#include "game/player/HumanAnimation.h"
#include "game/player/Joystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"

namespace test {

inline engine::GameObject* ChildOf(engine::GameObject& parent, const std::string& name,
                                   const engine::Vector3& at = engine::Vector3(0.0f)) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->GetTransform()->SetParent(parent.GetTransform(), false);
    child->GetTransform()->SetLocalPosition(at);
    return child;
}

// A master table's text from its rows, as the game's table files hold them.
inline std::string TablePayload(const std::vector<std::string>& rows) {
    std::string text = R"({"payload":[)";
    for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? "," : "") + rows[i];
    return text + "]}";
}

inline engine::Template EmptyTemplate(const std::string& name) {
    return engine::Template(name, [](engine::GameObject&) {});
}

// A pooled item as the stage's templates make one: tagged "Collectable", with its trigger box.
inline engine::Template CollectableTemplate(const std::string& name, ItemType itemType) {
    return engine::Template(name, [=](engine::GameObject& root) {
        root.SetTag("Collectable");
        root.AddComponent<Collectable>()->itemType = itemType;
        root.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    });
}

// Everything of Game's scene fields but the templates of areas, beds, slots, items and guests and
// the stage's item lists: effects that are empty objects, the parents, the selling point, the
// cashier, the shop, four item servers and the ground.
inline void FillPlainGameFields(Game& game) {
    game.activatedParticle = EmptyTemplate("Activated");
    game.gradeUpParticle = EmptyTemplate("GradeUp");
    game.customerParticle = EmptyTemplate("CustomerEffect");
    game.activatedAreaParticle = EmptyTemplate("AreaActivated");
    game.addMoneyEffect = EmptyTemplate("MoneyText");
    game.centralAreaParent = engine::GameObject::Create("Areas")->GetTransform();
    game.centralAssistantsParent = engine::GameObject::Create("Slots")->GetTransform();
    game.goalObj = engine::GameObject::Create("GoalArea");
    game.goal = game.goalObj->AddComponent<Goal>();
    game.cashier = engine::GameObject::Create("CashierDesk")->AddComponent<Cashier>();
    game.gameShop = engine::GameObject::Create("Shop");
    for (int i = 0; i < 4; ++i)
        game.itemServers.push_back(engine::GameObject::Create("Server" + std::to_string(i)));
    game.Ground = engine::GameObject::Create("GroundLook")->AddComponent<engine::MeshRenderer>();
}

// How a small stage's Game is wired: the parts a test makes its own, the rest as every small
// stage has it.
struct GameWiring {
    // The template of an unlockable ("Area", "BedSlot", "Slot").
    std::function<engine::Template(const std::string& name, OpenConditionType type)> unlockable;
    // The template of a pooled item ("Money", "Towel", "Roll", "Soap", "Bottle").
    std::function<engine::Template(const std::string& name, ItemType type)> item = CollectableTemplate;
    // The template of a guest ("Guest", "Vip").
    std::function<engine::Template(const std::string& name)> guest = EmptyTemplate;
    // The items of each stage.
    std::vector<Game::StageItemList> stageItems;
};

// The tagged GameController with the wiring's templates for its areas, beds and assistant slots,
// the money and the four field items and one normal and one VIP guest, the plain fields
// (FillPlainGameFields) and the stage items.
inline Game* BuildGame(const GameWiring& wiring) {
    auto* game = engine::GameObject::Create("GameController")->AddComponent<Game>();
    game->GetGameObject()->SetTag("GameController");
    game->centralAreaTemplate = wiring.unlockable("Area", OpenConditionType::Area);
    game->bedTemplate = wiring.unlockable("BedSlot", OpenConditionType::Bed);
    game->centralAssistantTemplate = wiring.unlockable("Slot", OpenConditionType::Assistant);
    game->moneyPackageTemplate = wiring.item("Money", ItemType::Money);
    game->fieldItemTemplates = {
        wiring.item("Towel", ItemType::FieldItem1), wiring.item("Roll", ItemType::FieldItem2),
        wiring.item("Soap", ItemType::FieldItem3), wiring.item("Bottle", ItemType::FieldItem4)};
    game->customerTemplates = {wiring.guest("Guest")};
    game->vipCustomerTemplates = {wiring.guest("Vip")};
    FillPlainGameFields(*game);
    game->_stageItemList = wiring.stageItems;
    return game;
}

// The character at `start` on a 60 m floor around `viewOrigin`, a main camera looking down at 50
// degrees from behind `viewOrigin`, turned by `cameraYaw`, and the joystick on a canvas.
inline Player* BuildCharacter(Game& game, const engine::Vector3& start, float maxSwipe, float cameraYaw,
                              const engine::Vector3& viewOrigin) {
    using engine::GameObject;
    using engine::Vector2;
    using engine::Vector3;
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform()->SetPosition(viewOrigin + Vector3(0.0f, -0.5f, 0.0f));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(60.0f, 1.0f, 60.0f));

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->GetTransform()->SetPosition(viewOrigin + Vector3(0.0f, 15.0f, -13.0f));
    cameraObject->GetTransform()->SetEulerAngles(Vector3(50.0f, cameraYaw, 0.0f));
    cameraObject->AddComponent<engine::Camera>();

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    GameObject* joystickObject = ChildOf(*canvas, "Joystick");
    auto* joystickRect = engine::RectTransform::Ensure(*joystickObject);
    joystickRect->SetAnchors(Vector2(0.0f), Vector2(1.0f));
    joystickRect->SetSizeDelta(Vector2(0.0f));
    auto* joystick = joystickObject->AddComponent<Joystick>();
    GameObject* container = ChildOf(*joystickObject, "Container");
    joystick->container = engine::RectTransform::Ensure(*container);
    joystick->container->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    joystick->container->SetSizeDelta(Vector2(300.0f));
    GameObject* ring = ChildOf(*container, "Ring");
    engine::RectTransform::Ensure(*ring)->SetSizeDelta(Vector2(300.0f));
    joystick->outerImage = ring->AddComponent<engine::Image>();
    GameObject* knob = ChildOf(*container, "Knob");
    engine::RectTransform::Ensure(*knob)->SetSizeDelta(Vector2(120.0f));
    joystick->innerImage = knob->AddComponent<engine::Image>();

    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->SetLayer(PlayerMove::GroundLayer);
    player->GetTransform()->SetPosition(start);
    player->AddComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* capsule = player->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter(Vector3(0.0f, 0.9f, 0.0f));
    capsule->SetFriction(0.0f);
    auto* move = player->AddComponent<PlayerMove>();
    move->joystick = joystick;
    move->maxSwipeDistance = maxSwipe;
    auto* character = player->AddComponent<Player>();
    character->playerMove = move;
    GameObject* model = ChildOf(*player, "Model");
    character->modelNormal1 = model->AddComponent<HumanAnimation>();
    GameObject* back = ChildOf(*model, "Back", Vector3(0.0f, 1.2f, -0.4f));
    character->backpackContainerGrade1Parent = back->GetTransform();
    character->backpackContainer = ChildOf(*back, "BackpackContainer");
    character->backpackreRecordingParent = ChildOf(*player, "StumbleParent")->GetTransform();
    character->backpackLockedRotationAnchor = ChildOf(*player, "GatherAnchor")->GetTransform();
    game.playerMove = move;
    return character;
}

}  // namespace test
