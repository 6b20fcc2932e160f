// The shipped stage scene with the shipped tables: every stage sets up, the scene holds what the
// game's parts look for, and the templates carry what the set-up and the locks use.

#include "scene/StageScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/assistants/Assistant.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/ItemTypeExtension.h"
#include "game/core/ObjectPoolManager.h"
#include "game/data/MasterData.h"
#include "game/economy/Collectable.h"
#include "game/economy/OpenConditionController.h"
#include "game/economy/SalesGoalBalloon.h"
#include "game/effects/FullStackShake.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"
#include "game/player/HumanAnimation.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/PermanentStore.h"
#include "game/ui/ConfigPanel.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/PlayerStockPanel.h"
#include "game/ui/SalesGoalBar.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Transform;

// Loads the shipped stage scene inside the test process and checks what it holds after set-up,
// then how its moving looks behave over a number of frames. Every test goes through LoadStage,
// which loads the scene, runs one frame and hands back the Game found by tag. The stage that comes
// up depends on the stored progress record, so a test that wants a certain stage writes that
// record before loading. Templates are checked through live copies made by Copy, and anything that
// takes time is driven by RunFrames, with no waiting on a real clock.
class StageSceneTest : public test::ShippedStageTest {
protected:
    Game& LoadStage() {
        engine->LoadScene(scene::kStageScene);
        // One frame passes before the caller reads anything, which gives the new scene's objects a
        // turn to set themselves up.
        RunFrames(1);
        return *GameObject::FindWithTag("GameController")->GetComponent<Game>();
    }

    // Makes a live copy of a template and returns the component on its root object; one on a child
    // is not found. It throws where a test would ASSERT, because ASSERT needs a function that
    // returns nothing, and the exception ends the calling test as a failure. The copy is left in
    // the scene.
    template <class T>
    static T& Copy(const engine::Template& original) {
        GameObject* copy = engine::Instantiate(original);
        T* component = copy ? copy->GetComponent<T>() : nullptr;
        if (!component) throw std::runtime_error(original.Name() + " has no component the test looks for");
        return *component;
    }
    // An object without a collider counts as no trigger, so callers need not check for one first.
    static bool IsTrigger(const GameObject& object) {
        const auto* collider = object.GetComponent<engine::Collider>();
        return collider && collider->IsTrigger();
    }
};

TEST_F(StageSceneTest, EveryShippedStageSetsUp) {
    // The number of stages is needed before the first scene is loaded, so the test loads the
    // tables itself.
    MasterData::Load();
    const int stages = MasterData::TotalStageCount();
    ASSERT_GT(stages, 0);
    for (int s = 0; s < stages; ++s) {
        SCOPED_TRACE("stage index " + std::to_string(s));
        // The record names only the version and the stage, with none of the progress a played
        // stage would carry, so each stage is set up from its beginning.
        engine::Prefs::SetString(Store::PermanentStore::PrefsKey,
                                 R"({"schemeVersion":"0.2","stageIndex":)" + std::to_string(s) + "}");
        Game& game = LoadStage();
        // Comparing the text, and not just whether there is an error, puts the error's own message
        // in the test output.
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        // The stored index counts from 0 and the stage number from 1, so index 2 must come up as
        // stage 3.
        ASSERT_EQ(game.NowStageNum(), s + 1);

        std::size_t centralAreas = 0;
        // Only rows of type CentralArea become entries of AreaList, so other rows must not be
        // counted. The comparison adds 1 or 0.
        for (const auto& row : MasterData::AreaOfStage()[static_cast<std::size_t>(s)]) {
            centralAreas += row.type == "CentralArea";
        }
        EXPECT_EQ(game.AreaList().size(), centralAreas);
        EXPECT_EQ(game.BedList().size(), MasterData::BedOfStage()[static_cast<std::size_t>(s)].size());
        EXPECT_EQ(game.AssistantList().size(),
                  MasterData::AssistantOfStage()[static_cast<std::size_t>(s)].size());
        EXPECT_FALSE(game.TargetItemTypes().empty());
        // The pool is filled ahead: 100 for each item type the stage uses and 100 more. A stage
        // with two types starts with 300 children.
        EXPECT_EQ(game.CollectableItemPool()->ChildCount(),
                  static_cast<int>(100 * game.TargetItemTypes().size() + 100));

        // The tables' patterns name templates and dirt looks the scene has.
        const auto& dirt = MasterData::DirtyOfStage()[static_cast<std::size_t>(s)];
        // Any bed may be given any pattern of its stage, so every pair is tried. A pattern 3 in
        // the table needs a child called YogosiModel3 on the bed.
        for (Bed* bed : game.BedList()) {
            for (int pattern : dirt) {
                EXPECT_NE(bed->GetTransform()->Find("YogosiModel" + std::to_string(pattern)), nullptr)
                    << pattern;
            }
        }
        for (int i = 0; i < 20; ++i) ASSERT_NE(game.InstantiateCustomer(nullptr, true), nullptr);

        // Only the first area stands; the selling point waits one spacing beyond the last.
        EXPECT_TRUE(std::get<0>(game.AreaList()[0])->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(game.goalObj->ActiveSelf());
        // The spacing is 6 along negative z, so a stage with three central areas has its selling
        // point at z = -18.
        EXPECT_FLOAT_EQ(game.goalObj->GetTransform()->Position().z, -6.0f * static_cast<float>(centralAreas));
    }
}

TEST_F(StageSceneTest, TheSceneHoldsWhatTheGamesPartsLookFor) {
    Game& game = LoadStage();
    ASSERT_EQ(engine::Application::FatalError().value_or(""), "");

    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->GetComponent<Player>(), nullptr);
    EXPECT_EQ(player->GetComponent<PlayerMove>(), game.playerMove);
    EXPECT_NE(player->GetComponentInChildren<HumanAnimation>(), nullptr);
    EXPECT_EQ(player->Layer(), 10);

    GameObject* spawner = GameObject::FindWithTag("CustomerMove");
    ASSERT_NE(spawner, nullptr);
    // Every step is a pointer the scene has to fill in, and each one is checked for null,
    // whichever part of the road it belongs to.
    const auto* customerMove = spawner->GetComponent<CustomerMove>();
    ASSERT_NE(customerMove, nullptr);
    for (const Transform* step :
         {customerMove->startStep, customerMove->firseStep, customerMove->secondStep, customerMove->thirdStep,
          customerMove->cashierStep, customerMove->endStep}) {
        EXPECT_NE(step, nullptr);
    }

    ASSERT_NE(game.cashier, nullptr);
    EXPECT_TRUE(game.cashier->GetGameObject()->CompareTag("Cashier"));
    EXPECT_TRUE(IsTrigger(*game.cashier->GetGameObject()));
    EXPECT_FALSE(game.cashier->moneyModels.empty());
    // The models must sit directly under moneyModelsTransform; one nested deeper would fail.
    for (GameObject* model : game.cashier->moneyModels) {
        EXPECT_EQ(model->GetTransform()->Parent(), game.cashier->moneyModelsTransform);
    }
    // Two names that are easy to mix up: cashier is the tagged trigger, while cashers is a list
    // whose first object is a direct child of it.
    EXPECT_EQ(game.cashers.front()->GetGameObject()->GetTransform()->Parent(), game.cashier->GetTransform());

    EXPECT_EQ(game.goal->GetGameObject(), game.goalObj);
    EXPECT_TRUE(game.goalObj->CompareTag("Goal"));
    EXPECT_FALSE(game.goal->fieldSets.empty());
    EXPECT_TRUE(game.gameShop->CompareTag("GameShop"));
    EXPECT_TRUE(IsTrigger(*game.gameShop));

    // Servers and field item types are paired by index below, so the sizes must agree before the
    // loop starts, and reordering either list breaks the pairing.
    ASSERT_EQ(game.itemServers.size(), ItemTypeExtension::FieldItemTypes().size());
    for (std::size_t i = 0; i < game.itemServers.size(); ++i) {
        const auto* server = game.itemServers[i]->GetComponent<Collectable>();
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->GetItemType(), ItemTypeExtension::FieldItemTypes()[i]);
        EXPECT_FALSE(server->IsPickUp()) << "a server hands out new items";
        EXPECT_TRUE(game.itemServers[i]->CompareTag("Collectable"));
        EXPECT_TRUE(IsTrigger(*game.itemServers[i]));
    }

    // The main rig follows the character; the real camera goes where the live one is.
    ASSERT_NE(game.mainCamera, nullptr);
    ASSERT_NE(game.facilityFocusCamera, nullptr);
    EXPECT_EQ(game.mainCamera->follow.Get(), player->GetTransform());
    EXPECT_EQ(engine::VirtualCamera::FindLive(), game.mainCamera);
    ASSERT_NE(engine::Camera::Main(), nullptr);
    EXPECT_NE(engine::Camera::Main()->GetComponent<engine::CameraBrain>(), nullptr);

    // The start panel holds the stage; the other panels are closed; the money counter and the
    // balloon stand.
    ASSERT_NE(game.gameStartPanel, nullptr);
    EXPECT_TRUE(game.gameStartPanel->GetGameObject()->ActiveSelf());
    // The three panels have different types; holding them as plain components lets one loop check
    // them all.
    const std::vector<const engine::Component*> panels = {game.gameClearPanel, game.gameShopPanel,
                                                          game.configPanel};
    for (const engine::Component* panel : panels) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->GetGameObject()->ActiveSelf()) << panel->Name();
    }
    ASSERT_NE(game.stockPanel, nullptr);
    // This asks about the parents too, since a counter that is switched on under a hidden parent
    // would still not show. The panels above are asked only about their own switch.
    EXPECT_TRUE(game.stockPanel->GetGameObject()->ActiveInHierarchy());
    ASSERT_NE(game.salesGoalBalloon, nullptr);
    // Being a descendant of the selling point, the balloon moves along when the set-up places that
    // point beyond the last area.
    EXPECT_TRUE(game.salesGoalBalloon->GetTransform()->IsChildOf(game.goalObj->GetTransform()));
    ASSERT_NE(game.clearStageEffect, nullptr);
    EXPECT_FALSE(game.clearStageEffect->ActiveSelf());
    EXPECT_NE(game.Ground, nullptr);
}

TEST_F(StageSceneTest, TheGuestsRoadAndTheServersLieBesideTheAreas) {
    Game& game = LoadStage();
    const auto* road = GameObject::FindWithTag("CustomerMove")->GetComponent<CustomerMove>();
    // The areas take up x from -7 to 7. Everything for guests and payment must lie beyond the
    // right edge, and the servers, the shop and the assistants beyond the left one, so a server at
    // x = -6.5 would fail.
    constexpr float kAreaHalfWidth = 7.0f;
    EXPECT_GT(road->thirdStep->Position().z, 3.0f) << "the guests' corridor runs in front of the first area";
    // The third step is left out here because it is checked by its z alone.
    for (const Transform* step : {road->startStep, road->firseStep, road->cashierStep, road->endStep}) {
        EXPECT_GT(step->Position().x, kAreaHalfWidth);
    }
    EXPECT_GT(game.cashier->GetTransform()->Position().x, kAreaHalfWidth);
    for (GameObject* server : game.itemServers)
        EXPECT_LT(server->GetTransform()->Position().x, -kAreaHalfWidth);
    EXPECT_LT(game.gameShop->GetTransform()->Position().x, -kAreaHalfWidth);
    EXPECT_LT(game.centralAssistantsParent->Position().x, -kAreaHalfWidth);
}

TEST_F(StageSceneTest, TheTemplatesCarryWhatTheSetUpAndTheLocksUse) {
    Game& game = LoadStage();
    // Checks what the three kinds of lock have in common and returns the controller for the checks
    // of its own kind. It hands the controller back even after a failure, so the caller always has
    // one to go on with.
    const auto checkLock = [&](const engine::Template& original, OpenConditionType type) {
        SCOPED_TRACE(original.Name());
        auto& controller = Copy<OpenConditionController>(original);
        EXPECT_EQ(controller.openConditionType, type);
        // ADD_FAILURE with a return stands in for ASSERT, which cannot be used in a lambda that
        // returns a value. Leaving here keeps the lines below from following a null model.
        if (!controller.unOpenModel || !controller.completeModel) {
            ADD_FAILURE() << "the lock has no locked or finished model";
            return &controller;
        }
        EXPECT_EQ(controller.completeModelTransform, controller.completeModel->GetTransform());
        // The pay spot is looked up by name under the locked model. If it is missing, the checks
        // below fail on the null without following it.
        const Transform* pay = controller.unOpenModel->GetTransform()->Find("ContributionArea");
        EXPECT_TRUE(pay && pay->GetGameObject()->CompareTag("ContributionArea"));
        EXPECT_TRUE(pay && IsTrigger(*pay->GetGameObject()));
        return &controller;
    };
    auto* area = checkLock(game.centralAreaTemplate, OpenConditionType::Area);
    EXPECT_FALSE(area->fieldSets.empty());
    auto* bed = checkLock(game.bedTemplate, OpenConditionType::Bed);
    ASSERT_NE(bed->GetBed(), nullptr);
    // The bed has to hang under the finished model, so that it appears together with that model
    // and not while the lock is still closed.
    EXPECT_TRUE(bed->GetBed()->GetTransform()->IsChildOf(bed->completeModelTransform));
    EXPECT_TRUE(bed->GetBed()->GetGameObject()->CompareTag("Bed"));
    EXPECT_TRUE(IsTrigger(*bed->GetBed()->GetGameObject()));
    auto* slot = checkLock(game.centralAssistantTemplate, OpenConditionType::Assistant);
    // The assistant is found by the name of its object, so renaming that child in the template
    // breaks this lookup.
    const Transform* assistant = slot->completeModelTransform->Find("Assistant");
    ASSERT_NE(assistant, nullptr);
    EXPECT_NE(assistant->GetGameObject()->GetComponent<Assistant>(), nullptr);

    // Items: each its type, picked up whole, with a trigger the carriers find by tag. The four
    // field items differ in shape and in colour.
    std::set<std::pair<int, float>> shapes;
    // Materials are told apart by address, so two items sharing one material count once.
    std::set<const engine::Material*> colours;
    for (std::size_t i = 0; i < game.fieldItemTemplates.size(); ++i) {
        auto& item = Copy<Collectable>(game.fieldItemTemplates[i]);
        EXPECT_EQ(item.GetItemType(), ItemTypeExtension::FieldItemTypes()[i]);
        EXPECT_TRUE(item.IsPickUp());
        EXPECT_TRUE(item.GetGameObject()->CompareTag("Collectable"));
        EXPECT_TRUE(IsTrigger(*item.GetGameObject()));
        const GameObject* model = item.GetTransform()->Find("Model")->GetGameObject();
        const engine::Mesh& mesh = *model->GetComponent<engine::MeshFilter>()->sharedMesh;
        shapes.emplace(mesh.VertexCount(), mesh.GetBounds().Size().y);
        colours.insert(model->GetComponent<engine::MeshRenderer>()->SharedMaterial().get());
    }
    EXPECT_EQ(shapes.size(), 4u);
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_EQ(Copy<Collectable>(game.moneyPackageTemplate).GetItemType(), ItemType::Money);

    // Guests: a normal look for every customer pattern, and a VIP that stands out.
    ASSERT_GE(game.customerTemplates.size(), 3u);
    ASSERT_FALSE(game.vipCustomerTemplates.empty());
    std::set<const engine::Material*> clothes;
    for (const engine::Template* guest : {&game.customerTemplates[0], &game.customerTemplates[1],
                                          &game.customerTemplates[2], &game.vipCustomerTemplates[0]}) {
        auto& customer = Copy<Customer>(*guest);
        EXPECT_TRUE(customer.GetGameObject()->CompareTag("Customer"));
        EXPECT_NE(customer.GetComponent<engine::Collider>(), nullptr);
        const auto* model = customer.GetComponentInChildren<HumanAnimation>();
        ASSERT_NE(model, nullptr);
        // The clothes are the material of the child called Body, right under the object that
        // carries the animation. Four different ones are expected: three normal guests and the
        // VIP.
        clothes.insert(model->GetTransform()
                           ->Find("Body")
                           ->GetGameObject()
                           ->GetComponent<engine::MeshRenderer>()
                           ->SharedMaterial()
                           .get());
    }
    EXPECT_EQ(clothes.size(), 4u);

    // Pooled effects go back to their pool by switching themselves off.
    for (const engine::Template* effect : {&game.activatedParticle, &game.gradeUpParticle,
                                           &game.customerParticle, &game.activatedAreaParticle}) {
        auto& particles = Copy<engine::ParticleSystem>(*effect);
        // A pooled copy must stay quiet until it is asked to play, so it may not start by itself
        // when it is switched on.
        EXPECT_FALSE(particles.playOnAwake) << effect->Name();
        EXPECT_EQ(particles.stopAction, engine::ParticleStopAction::Disable) << effect->Name();
    }
}

// The rising "+N" where money is taken: turned to the screen like the balloons (the camera looks
// down at 50 degrees, which would squash a text standing upright), with a coin picture of its own
// for the "<sprite=0>" in front of the amount.
TEST_F(StageSceneTest, TheRisingMoneyTextFacesTheScreenAndShowsACoin) {
    Game& game = LoadStage();
    game.PlayAddMoneyEffectAt(engine::Vector3(2.0f, 0.0f, 1.0f), 30);
    RunFrames(3);
    // A copy carries its template's name with "(Clone)" added, which is how the test finds the
    // effect without a pointer to it.
    auto* effect = GameObject::Find("AddMoneyEffect(Clone)");
    ASSERT_NE(effect, nullptr);
    auto* label = effect->GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "<sprite=0>+30");
    // The number in the "<sprite=0>" tag is an index into this sheet, so entry 0 has to exist and
    // have a texture.
    ASSERT_FALSE(label->spriteSheet.empty());
    ASSERT_NE(label->spriteSheet[0], nullptr);
    EXPECT_NE(label->spriteSheet[0]->texture, nullptr);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 facing = effect->GetTransform()->Forward();
    // Both directions have length 1, so the dot product is the cosine of the angle between them,
    // and 0.999 allows about 2.5 degrees. A text left upright under a camera tilted 50 degrees
    // would give about 0.64.
    EXPECT_GT(glm::dot(facing, camera->GetTransform()->Forward()), 0.999f) << "not turned to the screen";
}

}  // namespace

namespace {

// The looks that move on their own stay out of what the rules see: a money package turns its
// look, not its pick-up volume; a guest who leaves is off at once and melts away as a copy
// that ends itself; the items on a shelf do not all face one way.
TEST_F(StageSceneTest, TheStagesShortLivedLooksKeepOutOfTheRules) {
    Game& game = LoadStage();

    GameObject* package = engine::Instantiate(game.moneyPackageTemplate);
    ASSERT_NE(package, nullptr);
    const Transform* spin = package->GetTransform()->Find("Spin");
    ASSERT_NE(spin, nullptr);
    const engine::Quaternion packageFacing = package->GetTransform()->Rotation();
    RunFrames(60);
    EXPECT_EQ(package->GetTransform()->Rotation(), packageFacing) << "the pick-up volume keeps still";
    // Sixty frames are one second. At 90 degrees a second a frame turns the look by 1.5 degrees,
    // so a tolerance of 0.5 notices even one frame too many or too few.
    EXPECT_NEAR(std::abs(spin->LocalEulerAngles().y - 90.0f), 0.0f, 0.5f) << "a quarter turn a second";

    GameObject* guest = Copy<Customer>(game.customerTemplates[0]).GetGameObject();
    RunFrames(2);
    guest->SetActive(false);
    EXPECT_FALSE(guest->ActiveSelf());
    // No frame runs between switching the guest off and this search, so the copy has to be made
    // during SetActive itself. The Ref is there for the check further down: it reads as empty once
    // the object is destroyed, where a plain pointer would dangle.
    engine::Ref<GameObject> ghost(GameObject::Find(guest->Name() + " Ghost"));
    ASSERT_TRUE(ghost) << "a melting copy where the guest was";
    EXPECT_GT(ghost->GetComponentsInChildren<engine::MeshRenderer>().size(), 3u) << "the whole figure";
    // Without colliders the copy cannot set off triggers or be taken for a guest by them.
    EXPECT_TRUE(ghost->GetComponentsInChildren<engine::Collider>().empty());
    RunFrames(60);
    EXPECT_FALSE(ghost) << "and it ends itself";

    std::set<int> headings;
    const Transform* shelf = GameObject::Find("ItemServer1")->GetTransform();
    for (int i = 0; i < shelf->ChildCount(); ++i) {
        const Transform* child = shelf->GetChild(i);
        if (child->GetGameObject()->Name() == "Display") {
            // Headings are rounded to whole degrees, so that 14.999 and 15.001 count as one
            // heading and float noise does not add to the set.
            headings.insert(static_cast<int>(std::lround(child->LocalEulerAngles().y)));
        }
    }
    EXPECT_EQ(headings.size(), 3u) << "three towels, three ways";
}

}  // namespace

namespace {

// The stack shakes a moment when the item that fills it lands, and only then: not while there is
// room, not again while it stays full, and it comes to rest exactly where it hangs.
TEST_F(StageSceneTest, TheStackShakesOnceWhenItBecomesFull) {
    LoadStage();
    auto* character = GameObject::FindWithTag("Player")->GetComponent<Player>();
    ASSERT_NE(character, nullptr);
    // The shake moves the container's parent, so that is the object to watch. Its local position
    // is used, which does not change when the character walks.
    const Transform* hanger = character->backpackContainer->GetTransform()->Parent();
    ASSERT_NE(hanger, nullptr);
    const engine::Vector3 rest = hanger->LocalPosition();

    // Runs the frames one at a time and returns the greatest distance from rest. Looking only at
    // the last frame could miss a shake that happens to pass through the middle just then.
    auto farthest = [&](int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            most = std::max(most, glm::length(hanger->LocalPosition() - rest));
        }
        return most;
    };
    while (character->CanPutItem(ItemType::FieldItem1, 2)) character->PutItem(ItemType::FieldItem1, nullptr);
    // The loop above adds items while two more would fit, so it stops with exactly one place left:
    // with room for five, four are carried. The distance must be exactly 0, as nothing may move
    // yet.
    EXPECT_EQ(farthest(30), 0.0f) << "room for one more: still";

    character->PutItem(ItemType::FieldItem1, nullptr);
    ASSERT_FALSE(character->CanPutItem(ItemType::FieldItem1, 1));
    EXPECT_GT(farthest(12), 0.04f) << "full: it shakes";
    RunFrames(30);
    // The comparison is exact, so the shake has to put the stored position back and not merely
    // come close to it. By now 42 frames have passed since the last item landed.
    EXPECT_EQ(hanger->LocalPosition(), rest) << "and settles where it hangs";
    EXPECT_EQ(farthest(60), 0.0f) << "staying full, it does not shake again";
}

// A full stack wears a "MAX" tag over its top item for as long as it stays full.
TEST_F(StageSceneTest, AFullStackWearsAMaxTag) {
    LoadStage();
    auto* character = GameObject::FindWithTag("Player")->GetComponent<Player>();
    auto* fullShake = character->GetGameObject()->GetComponent<FullStackShake>();
    ASSERT_NE(fullShake, nullptr);
    GameObject* tag = fullShake->maxTag;
    ASSERT_NE(tag, nullptr);
    while (character->CanPutItem(ItemType::FieldItem1, 2)) character->PutItem(ItemType::FieldItem1, nullptr);
    RunFrames(20);
    EXPECT_FALSE(tag->ActiveSelf()) << "room for one more";

    character->PutItem(ItemType::FieldItem1, nullptr);
    RunFrames(20);
    ASSERT_TRUE(tag->ActiveSelf());
    EXPECT_EQ(tag->GetComponentInChildren<engine::Text>()->PlainText(), "MAX");
    // The last entry of the backpack is the item put in last, which is the top of the stack.
    const engine::Vector3 top = character->Backpack().back().item->GetTransform()->Position();
    const engine::Vector3 at = tag->GetTransform()->Position();
    // The tolerance of 0.1 leaves room for the tag and the item to be slightly apart while the
    // stack moves.
    EXPECT_NEAR(at.x, top.x, 0.1f) << "over the stack, shaking or not";
    EXPECT_NEAR(at.z, top.z, 0.1f);
    EXPECT_GT(at.y, top.y + 0.3f) << "over the top item";

    // PopItem takes the item out of the stack but leaves the object alive, so the test destroys
    // it.
    engine::Destroy(character->PopItem(ItemType::FieldItem1)->GetGameObject());
    RunFrames(2);
    EXPECT_FALSE(tag->ActiveSelf()) << "room again: the tag goes";
}

}  // namespace

namespace {

// The HUD's bar toward the sales goal follows what has been sold: the caption reads the sold
// and the goal amounts, and the fill covers that share of the bar.
TEST_F(StageSceneTest, TheGoalBarShowsWhatIsSoldOfTheSalesGoal) {
    Game& game = LoadStage();
    RunFrames(2);
    GameObject* barObject = GameObject::Find("SalesGoalBar");
    ASSERT_NE(barObject, nullptr);
    auto* bar = barObject->GetComponent<SalesGoalBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(game.GetSalesGoal().size(), 1u) << "stage 1 sells money only";
    const auto [index, goal] = game.GetSalesGoal()[0];
    // Half the goal is tried below and must be at least 1, since the fill is hidden at 0. A goal
    // of 1 would halve to 0.
    ASSERT_GT(goal, 1);
    // The expected text has no thousands separator, so this and the loop below fit a first stage
    // whose goal is under 1,000.
    EXPECT_EQ(bar->label->PlainText(), "$0 / $" + std::to_string(goal));
    EXPECT_FALSE(bar->fill->GetGameObject()->ActiveSelf()) << "nothing sold, no fill";

    // This is the live list in the store, not a copy. Writing to it skips the selling, so the bar
    // has to notice the new amount by itself within the one frame that follows.
    std::vector<int>& sold = Store::PermanentStore::Instance().player->soldItems;
    // Half way, exactly there and 7 too many. With a goal of 100 the last case stores 107, yet the
    // bar must read $100 / $100 and be filled to 1, while 50 fills it to 0.5.
    for (const int count : {goal / 2, goal, goal + 7}) {
        sold[static_cast<std::size_t>(index)] = count;
        RunFrames(1);
        const int shown = std::min(count, goal);
        EXPECT_EQ(bar->label->PlainText(), "$" + std::to_string(shown) + " / $" + std::to_string(goal))
            << count;
        EXPECT_TRUE(bar->fill->GetGameObject()->ActiveSelf()) << count;
        EXPECT_FLOAT_EQ(bar->fill->AnchorMax().x, static_cast<float>(shown) / static_cast<float>(goal))
            << count;
    }
    // Larger amounts are checked on the caption function directly, since the goal of the first
    // stage need not reach the thousands.
    EXPECT_EQ(SalesGoalBar::Caption(1500, 12000), "$1,500 / $12,000");
}

}  // namespace
