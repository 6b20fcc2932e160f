// The stage set-up of Game, run through the real frame loop on a small scene and small tables
// of the test's own, so that tuning the shipped game or restyling its scene never breaks a test.

#include "game/core/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "game/assistants/Assistant.h"
#include "game/core/Cashier.h"
#include "game/core/Goal.h"
#include "game/core/ObjectPoolManager.h"
#include "game/data/MasterData.h"
#include "game/economy/Collectable.h"
#include "game/economy/FieldSet.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/store/PermanentStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StageParts.h"
#include "tests/support/StageTables.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;
using Store::PermanentStore;

// --- table rows, all of stage 1 unless told ---

using test::StageTables;
using test::TablePayload;
using test::TableText;

// The two numbers form the chain of locks: buying an area leads to the rows whose areaNum equals
// its nextArea. The tests number the selling point like any other row.
OpenConditionAreaMaster AreaRow(const std::string& type, int areaNum, int nextArea, bool isOpenShop = false,
                                int stage = 1) {
    OpenConditionAreaMaster row = StageTables::Area(stage, type, areaNum, nextArea, 10);
    row.isOpenShop = isOpenShop;
    return row;
}

// The price doubles as a label: the row of order 3 costs 103, so a test can read from a finished
// lock which row it was made from. A type other than "Bed" serves the tests of bad rows.
OpenConditionBedMaster BedRow(int belongArea, int order, const std::string& type = "Bed", int stage = 1) {
    OpenConditionBedMaster row = StageTables::Bed(stage, belongArea, order, 100 + order);
    row.type = type;
    return row;
}

// Slots are made for stage 1 only. belongArea names the area whose purchase brings the slot up,
// and order its place among that area's slots, whatever the order of the rows.
OpenConditionAssistantMaster SlotRow(int belongArea, int order, bool isFocus = false, bool isOpenShop = false,
                                     const std::string& type = "CentralAssistant") {
    OpenConditionAssistantMaster row = StageTables::Slot(1, belongArea, order, 50);
    row.type = type;
    row.isFocus = isFocus;
    row.isOpenShop = isOpenShop;
    return row;
}

// --- the test's stage scene ---

engine::Template Unlockable(const std::string& name, OpenConditionType type,
                            std::function<void(GameObject& complete, OpenConditionController&)> fill) {
    // The captures are copies, so the template stays usable after this function has returned. The
    // fill step runs last, when the controller already knows its complete model, and hangs the
    // part being unlocked below that model.
    return engine::Template(name, [=](GameObject& root) {
        auto* controller = root.AddComponent<OpenConditionController>();
        controller->openConditionType = type;
        GameObject* complete = GameObject::Create("CompleteModel");
        complete->GetTransform()->SetParent(root.GetTransform(), false);
        controller->completeModel = complete;
        controller->completeModelTransform = complete->GetTransform();
        fill(*complete, *controller);
    });
}

// Passing false keeps the child's local pose, so it sits at the parent's own origin wherever the
// parent stands.
GameObject* Child(GameObject& parent, const std::string& name) {
    GameObject* child = GameObject::Create(name);
    child->GetTransform()->SetParent(parent.GetTransform(), false);
    return child;
}

// One renderer is enough, since the skin test reads only the first renderer's material.
FieldSet* Floor(GameObject& parent) {
    GameObject* floor = Child(parent, "Floor");
    auto* fieldSet = floor->AddComponent<FieldSet>();
    fieldSet->fieldRenderers.push_back(floor->AddComponent<engine::MeshRenderer>());
    return fieldSet;
}

// The collider is there because InstantiateCollectable takes a flag that decides whether it is
// switched off, which the pool test reads back.
engine::Template Item(const std::string& name, ItemType itemType) {
    return engine::Template(name, [=](GameObject& root) {
        root.AddComponent<Collectable>()->itemType = itemType;
        root.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    });
}

engine::Template Guest(const std::string& name) {
    return engine::Template(name, [](GameObject& root) {
        root.AddComponent<Customer>();
        root.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    });
}

// Effects need no parts here: the pool test looks only at their names, their number and the way
// they are turned.
engine::Template Empty(const std::string& name) {
    return engine::Template(name, [](GameObject&) {});
}

// The name is what tells one material from another in the skin test.
std::shared_ptr<engine::Material> Named(const std::string& name) {
    return std::make_shared<engine::Material>("Lit", name);
}

// Runs anew at each load of the scene, so no object is carried over from one load to the next. The
// Game component is added first and filled in afterwards, which works because its set-up waits
// until the scene wakes. Tests rely on the same delay when they wrap this function and change a
// field after it returns.
void BuildTestStage() {
    auto* game = GameObject::Create("GameController")->AddComponent<Game>();
    // CurrentGame finds the controller by this tag.
    game->GetGameObject()->SetTag("GameController");

    game->centralAreaTemplate = Unlockable(
        "Area", OpenConditionType::Area,
        [](GameObject& complete, auto& controller) { controller.fieldSets.push_back(Floor(complete)); });
    // The controller is told of its bed through SetBed, while the assistant below gets no such
    // link and is reached from its slot only through the hierarchy.
    game->bedTemplate = Unlockable("Bed", OpenConditionType::Bed, [](GameObject& complete, auto& controller) {
        controller.SetBed(Child(complete, "Bed")->AddComponent<Bed>());
    });
    game->centralAssistantTemplate = Unlockable(
        "Slot", OpenConditionType::Assistant,
        [](GameObject& complete, auto&) { Child(complete, "Assistant")->AddComponent<Assistant>(); });
    game->moneyPackageTemplate = Item("Money", ItemType::Money);
    // One template for each field item, more than either stage lists, so the tests can ask for an
    // item that the stage's pool was not filled with.
    game->fieldItemTemplates = {Item("Towel", ItemType::FieldItem1), Item("Roll", ItemType::FieldItem2),
                                Item("Soap", ItemType::FieldItem3), Item("Bottle", ItemType::FieldItem4)};
    // Three looks for normal guests, so that a customer pattern of 2 picks the middle one, which
    // neither a default of first nor of last would give.
    game->customerTemplates = {Guest("GuestA"), Guest("GuestB"), Guest("GuestC")};
    game->vipCustomerTemplates = {Guest("Vip")};
    game->activatedParticle = Empty("Activated");
    game->gradeUpParticle = Empty("GradeUp");
    game->customerParticle = Empty("CustomerEffect");
    game->activatedAreaParticle = Empty("AreaActivated");
    game->addMoneyEffect = Empty("MoneyText");

    game->centralAreaParent = GameObject::Create("Areas")->GetTransform();
    auto* slots = GameObject::Create("Slots");
    // Away from the origin, so that a slot placed in world space instead of below this parent is
    // noticed: the third slot has the local z of -7 but stands at a world z of -5.
    slots->GetTransform()->SetPosition(Vector3(-10.0f, 0.0f, 2.0f));
    game->centralAssistantsParent = slots->GetTransform();
    game->goalObj = GameObject::Create("Goal");
    // Starts off the line of areas and without a parent, so a test can tell whether the set-up has
    // moved it.
    game->goalObj->GetTransform()->SetPosition(Vector3(5.0f, 0.0f, 5.0f));
    game->goal = game->goalObj->AddComponent<Goal>();
    game->goal->fieldSets.push_back(Floor(*game->goalObj));
    game->cashier = GameObject::Create("Cashier")->AddComponent<Cashier>();
    game->gameShop = GameObject::Create("Shop");
    // The servers stand in the order of the field items: the first belongs to FieldItem1 and the
    // fourth to FieldItem4.
    for (int i = 0; i < 4; ++i)
        game->itemServers.push_back(GameObject::Create("Server" + std::to_string(i + 1)));
    // One list per stage, picked by the stage's index from 0: towels and rolls for stage 1, soap
    // for stage 2.
    game->_stageItemList = {Game::StageItemList({ItemType::FieldItem1, ItemType::FieldItem2}),
                            Game::StageItemList({ItemType::FieldItem3})};

    game->fieldSets.push_back(Floor(*GameObject::Create("Lobby")));
    game->cashers.push_back(GameObject::Create("Counter")->AddComponent<engine::MeshRenderer>());
    game->Ground = GameObject::Create("Ground")->AddComponent<engine::MeshRenderer>();
    // Two field and two counter materials but one for the ground, so the second stage meets both a
    // skin that exists and one that does not.
    game->fildMaterials = {Named("Field1"), Named("Field2")};
    game->casherMaterials = {Named("Casher1"), Named("Casher2")};
    game->groundMaterials = {Named("Ground1")};
}

class GameSetupTest : public test::EngineTest {
protected:
    // The folder is emptied first, since progress or tables left by an earlier run would change
    // what the set-up reads. The tables must be written before any load, because the set-up stops
    // when one is missing.
    void SetUp() override {
        test::EngineTest::SetUp();
        _root = test::TestTempPath("motel-setup");
        fs::remove_all(_root);
        fs::create_directories(_root / "assets/TextAssets/Master");
        engine::Application::SetAssetsPath(_root / "assets");
        engine::Prefs::Open(_root / "prefs.sqlite3");
        WriteDefaultTables();
        engine->RegisterScene("Stage", BuildTestStage);
    }
    // The folder goes last, as the asset path and the preferences opened in SetUp both lie in it.
    void TearDown() override {
        test::EngineTest::TearDown();
        engine::ProcessState::ResetAll();
        fs::remove_all(_root);
    }

    // Two stages; the first has one area of two beds leading to the selling point.
    static StageTables DefaultTables() {
        // The second stage differs from the first in its money values, VIP rate, patterns and
        // number of beds, so a value taken from the wrong stage's row shows up: a normal guest
        // pays 10 in the first and 20 in the second.
        StageTables t = StageTables::OneStage();
        t.stages[0].vipRate = 30;
        Stage second = t.stages[0];
        second.stageNumber = 2;
        second.goalMoneyNumber = 200;
        second.vipRate = 50;
        second.customerMoney = 20;
        second.vipCustomerMoney = 45;
        second.vipDropMoney = 60;
        t.stages.push_back(second);
        // Customer patterns count from 1: the 2 of stage 1 means the second guest template. Dirt
        // patterns are handed to the beds as they stand, 0 included.
        t.customerPatterns = {{.stageNumber = 1, .pattern = 2}, {.stageNumber = 2, .pattern = 1}};
        t.dirtyPatterns = {{.stageNumber = 1, .pattern = 0},
                           {.stageNumber = 1, .pattern = 2},
                           {.stageNumber = 2, .pattern = 1}};
        // Both stages use the area numbers 1 and 9, so only the stage number keeps their rows
        // apart.
        t.areas = {AreaRow("CentralArea", 1, 9), AreaRow("Goal", 9, 0),
                   AreaRow("CentralArea", 1, 9, false, 2), AreaRow("Goal", 9, 0, false, 2)};
        t.beds = {BedRow(1, 1), BedRow(1, 2), BedRow(1, 1, "Bed", 2)};
        t.playerGrades = {
            {.grade = 1, .speed = 4.0f}, {.grade = 2, .speed = 5.0f}, {.grade = 3, .speed = 6.0f}};
        return t;
    }
    void WriteDefaultTables() { test::WriteStageTables(_root / "assets/TextAssets/Master", DefaultTables()); }
    // Replaces the whole table. The stream is a temporary, closed at the end of the statement, so
    // the text is in the file before the next load reads it.
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(_root / "assets/TextAssets/Master" / (table + ".json")) << text;
    }
    void Remove(const std::string& table) {
        fs::remove(_root / "assets/TextAssets/Master" / (table + ".json"));
    }
    // Has to come before LoadStage, whose set-up reads the stored text. Fields the text leaves out
    // are left to the store.
    static void StoreProgress(const std::string& text) {
        engine::Prefs::SetString(PermanentStore::PrefsKey, text);
    }

    // Loads the stage scene and runs its first frame: the set-up runs as the scene wakes.
    Game& LoadStage() {
        engine->LoadScene("Stage");
        RunFrames(1);
        // Looked up again at each load, since loading builds a new Game. A reference from an
        // earlier call must not be used after the next one.
        return CurrentGame();
    }
    static Game& CurrentGame() { return *GameObject::FindWithTag("GameController")->GetComponent<Game>(); }
    // An error in the set-up does not come out of LoadStage as an exception but is kept by the
    // application. An empty string here means there was none, so tests check it before trusting
    // what was built.
    static std::string Fatal() { return engine::Application::FatalError().value_or(""); }

    static std::vector<std::string> ChildNames(engine::Transform* pool) {
        std::vector<std::string> names;
        for (engine::Transform* child : pool->Children()) names.push_back(child->GetGameObject()->Name());
        return names;
    }
    // Counts only direct children of the pool, active or not. A copy handed to another parent
    // drops out of the count, which is how the tests see that it was taken from the pool.
    static int CountNamed(engine::Transform* pool, const std::string& name) {
        int count = 0;
        for (const std::string& childName : ChildNames(pool)) count += childName == name;
        return count;
    }
    // An entry holds the area's controller, its own number and the number it leads to, in that
    // order.
    static GameObject* AreaObject(const Game& game, std::size_t i) {
        return std::get<0>(game.AreaList()[i])->GetGameObject();
    }

private:
    fs::path _root;
};

TEST_F(GameSetupTest, BedsStandCentredInTheirAreasAndAreNumberedAcrossTheStage) {
    // Four areas of 1, 2, 3 and 4 beds; the file lists the beds out of order.
    Write("openConditionArea",
          TableText({AreaRow("CentralArea", 1, 2), AreaRow("CentralArea", 2, 3), AreaRow("CentralArea", 3, 4),
                     AreaRow("CentralArea", 4, 5), AreaRow("Goal", 5, 0)}));
    Write("openConditionBed",
          TableText({BedRow(1, 1), BedRow(2, 2), BedRow(2, 1), BedRow(3, 3), BedRow(3, 1), BedRow(3, 2),
                     BedRow(4, 4), BedRow(4, 2), BedRow(4, 1), BedRow(4, 3)}));
    Game& game = LoadStage();
    ASSERT_EQ(Fatal(), "");

    // Beds stand 3.5 apart around the middle of their area: with n beds, the one at place i,
    // counted from 0, is at 3.5 * (i - (n - 1) / 2). For four beds that gives -1.5 * 3.5 = -5.25
    // for the first and 0.5 * 3.5 = 1.75 for the third.
    struct Expected {
        float x;
        int openMoney;  // 100 + order: tells which row the bed came from
    };
    const std::vector<std::vector<Expected>> areas = {
        {{0.0f, 101}},
        {{-1.75f, 101}, {1.75f, 102}},
        {{-3.5f, 101}, {0.0f, 102}, {3.5f, 103}},
        {{-5.25f, 101}, {-1.75f, 102}, {1.75f, 103}, {5.25f, 104}},
    };
    ASSERT_EQ(game.AreaList().size(), 4u);
    ASSERT_EQ(game.BedList().size(), 10u);
    // Never starts again at 0 for a new area: the first bed of area 2 has index 1 and the last of
    // area 4 has index 9.
    int index = 0;
    for (std::size_t k = 0; k < areas.size(); ++k) {
        SCOPED_TRACE("area " + std::to_string(k + 1));
        // Each area stands 6 behind the one before it: the fourth is at -18, which leaves -24 for
        // the selling point.
        EXPECT_EQ(AreaObject(game, k)->GetTransform()->LocalPosition(), Vector3(0.0f, 0.0f, -6.0f * k));
        EXPECT_EQ(std::get<0>(game.AreaList()[k])->OpenConditionIndex(), static_cast<int>(k));
        for (const Expected& expected : areas[k]) {
            Bed* bed = game.BedList()[static_cast<std::size_t>(index)];
            // The argument true makes the search include inactive objects, which it needs here
            // because the areas after the first are still hidden.
            const auto* controller = bed->GetComponentInParent<OpenConditionController>(true);
            EXPECT_EQ(bed->Index(), index);
            EXPECT_EQ(controller->OpenConditionIndex(), index);
            EXPECT_EQ(controller->OpenMoney(), expected.openMoney);
            EXPECT_NEAR(bed->GetTransform()->Position().x, expected.x, 1e-5f);
            EXPECT_NEAR(bed->GetTransform()->Position().z, -6.0f * k, 1e-5f);
            // Below the complete model and not just below the area, so the beds belong to what the
            // area's purchase brings up.
            EXPECT_TRUE(
                bed->GetTransform()->IsChildOf(std::get<0>(game.AreaList()[k])->completeModelTransform));
            ++index;
        }
    }
    EXPECT_EQ(game.goalObj->GetTransform()->Parent(), game.centralAreaParent);
    EXPECT_EQ(game.goalObj->GetTransform()->LocalPosition(), Vector3(0.0f, 0.0f, -24.0f))
        << "the selling point stands one spacing beyond the last area";
}

TEST_F(GameSetupTest, AssistantSlotsAreNumberedAcrossTheStageAndSentToTheFirstItemServer) {
    Write("openConditionArea",
          TableText({AreaRow("CentralArea", 1, 2), AreaRow("CentralArea", 2, 3), AreaRow("Goal", 3, 0)}));
    // An empty payload is a valid table without rows. Leaving the file out would stop the set-up
    // instead.
    Write("openConditionBed", TablePayload({}));
    Write("openConditionAssistant",
          TableText({SlotRow(2, 2, true), SlotRow(1, 1), SlotRow(2, 1, false, true), SlotRow(7, 1)}));
    // Has to exist before the load, because the messages checked below are written during the
    // set-up.
    engine::LogCapture log;
    Game& game = LoadStage();
    ASSERT_EQ(Fatal(), "");

    // Area 1's slot first, then area 2's in their order; a slot of an area the stage lacks is made
    // by no one.
    ASSERT_EQ(game.AssistantList().size(), 3u);
    const auto* area2 = std::get<0>(game.AreaList()[1]);
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE("slot " + std::to_string(a));
        Assistant* assistant = game.AssistantList()[static_cast<std::size_t>(a)];
        auto* slot = assistant->GetComponentInParent<OpenConditionController>(true);
        EXPECT_EQ(assistant->AssistantIndex(), a);
        EXPECT_EQ(slot->OpenConditionIndex(), a);
        EXPECT_EQ(assistant->itemServerTransform, game.itemServers[0]->GetTransform());
        EXPECT_EQ(slot->GetTransform()->Parent(), game.centralAssistantsParent);
        // Slots stand in one row 3.5 apart, counted over the whole stage and not per area: 0, -3.5
        // and -7.
        EXPECT_EQ(slot->GetTransform()->LocalPosition(), Vector3(0.0f, 0.0f, -3.5f * a));
        EXPECT_FALSE(slot->GetGameObject()->ActiveSelf()) << "slots wait for their area";
        EXPECT_EQ(slot->EffectTransforms().front(), slot->completeModelTransform);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "assistantCreateIndex" + std::to_string(a)));
    }
    const auto slot = [&](int a) {
        return game.AssistantList()[static_cast<std::size_t>(a)]
            ->GetComponentInParent<OpenConditionController>(true);
    };
    // The second slot (area 2, order 1) opens the shop; the third (order 2) is visited by the camera.
    EXPECT_EQ(slot(1)->NextAreas(), (std::vector<GameObject*>{game.gameShop}));
    // The shop is both unlocked and shown by the camera, so it appears in two lists of the slot
    // that opens it.
    EXPECT_EQ(slot(1)->NextAreaFocusTransforms(),
              (std::vector<engine::Transform*>{game.gameShop->GetTransform()}));
    EXPECT_TRUE(slot(2)->NextAreas().empty());
    // Only the slot marked as focus is visited by the camera, but both slots of the area get its
    // effect, in their order and not in that of the rows.
    EXPECT_EQ(area2->NextAreaFocusTransforms(), (std::vector<engine::Transform*>{slot(2)->GetTransform()}));
    EXPECT_EQ(area2->EffectTransforms(),
              (std::vector<engine::Transform*>{slot(1)->GetTransform(), slot(2)->GetTransform()}));
}

TEST_F(GameSetupTest, AreasAreLinkedAndWhatLiesBehindALockIsHidden) {
    // Area 1 leads to two areas numbered 2 and opens the shop; both lead to the selling point.
    Write("openConditionArea", TableText({AreaRow("CentralArea", 1, 2, true), AreaRow("CentralArea", 2, 8),
                                          AreaRow("Goal", 8, 0), AreaRow("CentralArea", 2, 8)}));
    Write("openConditionBed", TableText({BedRow(1, 1), BedRow(2, 1)}));
    Write("openConditionAssistant", TableText({SlotRow(1, 1, true)}));
    Game& game = LoadStage();
    ASSERT_EQ(Fatal(), "");
    // Four rows but three areas: the selling point's row sits between the others, takes part in
    // the links and adds no entry to the list.
    ASSERT_EQ(game.AreaList().size(), 3u);

    GameObject* first = AreaObject(game, 0);
    GameObject* second = AreaObject(game, 1);
    GameObject* third = AreaObject(game, 2);
    GameObject* slot =
        game.AssistantList()[0]->GetComponentInParent<OpenConditionController>(true)->GetGameObject();
    const auto* firstController = std::get<0>(game.AreaList()[0]);

    // Both areas numbered 2 are kept as entries of their own. The number only serves for linking,
    // so it need not be unique.
    EXPECT_EQ(game.AreaList()[1], (Game::AreaEntry{std::get<0>(game.AreaList()[1]), 2, 8}));
    // The order is part of the check: first the shop, then the area's slots, then the areas it
    // leads to in row order. Since both areas carry the number 2, one purchase opens both.
    EXPECT_EQ(firstController->NextAreas(), (std::vector<GameObject*>{game.gameShop, slot, second, third}));
    EXPECT_EQ(std::get<0>(game.AreaList()[1])->NextAreas(), (std::vector<GameObject*>{game.goalObj}));
    EXPECT_EQ(std::get<0>(game.AreaList()[2])->NextAreas(), (std::vector<GameObject*>{game.goalObj}));
    // The effect covers what appears with the area, its bed's lock included, but not the areas
    // behind it. The camera list below is shorter, as it leaves out the bed.
    EXPECT_EQ(firstController->EffectTransforms(),
              (std::vector<engine::Transform*>{
                  game.gameShop->GetTransform(),
                  game.BedList()[0]->GetComponentInParent<OpenConditionController>(true)->GetTransform(),
                  slot->GetTransform()}));
    EXPECT_EQ(firstController->NextAreaFocusTransforms(),
              (std::vector<engine::Transform*>{game.gameShop->GetTransform(), slot->GetTransform()}));

    EXPECT_TRUE(first->ActiveInHierarchy()) << "nothing leads to the first area";
    // The bed's own lock stands in the area; the area's lock shows it once the area is bought.
    EXPECT_TRUE(game.BedList()[0]
                    ->GetComponentInParent<OpenConditionController>(true)
                    ->GetGameObject()
                    ->ActiveSelf());
    // These are the objects listed as a next area of some lock. The selling point is listed by two
    // of them and still hidden just once.
    for (GameObject* hidden : {second, third, slot, game.goalObj}) {
        EXPECT_FALSE(hidden->ActiveSelf()) << hidden->Name() << " waits for the lock before it";
    }
    EXPECT_TRUE(game.gameShop->ActiveSelf()) << "the set-up lists the shop; it does not hide it";
}

TEST_F(GameSetupTest, WithoutAGoalRowAnAreaLeadingToNumberZeroHidesTheSellingPoint) {
    Write("openConditionArea", TableText({AreaRow("CentralArea", 1, 0)}));
    Write("openConditionBed", TablePayload({}));
    Game& game = LoadStage();
    ASSERT_EQ(Fatal(), "");
    EXPECT_EQ(std::get<0>(game.AreaList()[0])->NextAreas(), (std::vector<GameObject*>{game.goalObj}));
    EXPECT_FALSE(game.goalObj->ActiveSelf());
    // One area at 0, so the selling point takes the next place at -6, the same as if it had a row
    // of its own.
    EXPECT_EQ(game.goalObj->GetTransform()->LocalPosition(), Vector3(0.0f, 0.0f, -6.0f));
}

TEST_F(GameSetupTest, BedsTakeTheStagesItemsRatesAndDirtLooks) {
    struct Case {
        const char* name;
        std::vector<ItemType> items;
        std::vector<bool> serversUp;
        // The expected targets are the stage's items without Money, in list order.
        std::vector<ItemType> targets;
    };
    const Case cases[] = {
        {"money is skipped",
         {ItemType::Money, ItemType::FieldItem2},
         {false, true, false, false},
         {ItemType::FieldItem2}},
        {"the list's order counts",
         {ItemType::FieldItem4, ItemType::FieldItem1},
         {true, false, false, true},
         {ItemType::FieldItem4, ItemType::FieldItem1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering the same name again replaces the scene's builder. The lambda refers to the
        // case at hand, so the load has to happen within the same turn of the loop.
        engine->RegisterScene("Stage", [&] {
            BuildTestStage();
            Game& game = *GameObject::Find("GameController")->GetComponent<Game>();
            // One list is enough, since no progress is stored and the game starts with stage 1, at
            // index 0.
            game._stageItemList = {Game::StageItemList(c.items)};
            game.isRecordingBed = true;
        });
        Game& game = LoadStage();
        ASSERT_EQ(Fatal(), "");
        EXPECT_EQ(game.TargetItemTypes(), c.targets);
        // A server is up exactly when its item is among the targets. FieldItem4 and FieldItem1
        // leave the first and the last up, whatever their order in the list.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(game.itemServers[i]->ActiveSelf(), c.serversUp[i]) << i;
        ASSERT_EQ(game.BedList().size(), 2u);
        for (Bed* bed : game.BedList()) {
            // Checked only for being one of the targets: with two to choose from, the test does
            // not say which bed gets which.
            EXPECT_NE(std::find(c.targets.begin(), c.targets.end(), bed->TargetItemType()), c.targets.end());
            EXPECT_FLOAT_EQ(bed->VipRate(), 30.0f);
            EXPECT_TRUE(bed->IsRecording());
            EXPECT_FALSE(bed->enabledVip);
            ASSERT_NE(bed->dirtyPatterns, nullptr);
            // The two dirt rows of stage 1. The row of stage 2, pattern 1, must not slip in.
            EXPECT_EQ(*bed->dirtyPatterns, (std::vector<int>{0, 2}));
        }
        // Compares the pointers, not the contents: both beds look at the same list, so a change to
        // it would reach them all.
        EXPECT_EQ(game.BedList()[0]->dirtyPatterns, game.BedList()[1]->dirtyPatterns)
            << "one list for the stage";
    }
}

TEST_F(GameSetupTest, TheCashierAndTheVipsMoneyComeFromTheStageRow) {
    Game& game = LoadStage();
    ASSERT_EQ(Fatal(), "");
    EXPECT_EQ(game.cashier->customerMoney, 10);
    // This 25, like the 10 above and the 40 below, comes from the first stage's row as StageTables
    // makes it, since DefaultTables changes only the VIP rate there.
    EXPECT_EQ(game.cashier->vipCustomerMoney, 25);
    EXPECT_EQ(game.NowStageNum(), 1);

    Collectable* package = game.InstantiateMoneyPackage(nullptr, true);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetItemType(), ItemType::Money);
    EXPECT_EQ(package->PutCount(), 40) << "whatever the template says";
}

TEST_F(GameSetupTest, SavedVipGuestsOpenVipOnEveryBed) {
    for (const bool vipEnable : {false, true}) {
        SCOPED_TRACE(vipEnable ? "VIP guests on" : "VIP guests off");
        // The progress is marked as a stage already begun, so the load continues it. The two
        // passes differ in the vipEnable flag alone, and both beds must follow it.
        StoreProgress(std::string(R"({"schemeVersion":"0.2","stageIndex":0,"stageIsInitialized":true,)") +
                      R"("customerMove":{"isTutorial":false,"vipEnable":)" + (vipEnable ? "true" : "false") +
                      "}}");
        Game& game = LoadStage();
        ASSERT_EQ(game.BedList().size(), 2u);
        for (Bed* bed : game.BedList()) EXPECT_EQ(bed->enabledVip, vipEnable);
    }
}

TEST_F(GameSetupTest, TheStageIsSkinnedWithItsOwnMaterialsWhereThereAreSome) {
    // The stored index counts from 0 and the stage number from 1, so index 1 is stage 2, with the
    // second item list and the second of each kind of material.
    StoreProgress(R"({"schemeVersion":"0.2","stageIndex":1,"stageIsInitialized":true})");
    Game& game = LoadStage();
    ASSERT_EQ(Fatal(), "");
    ASSERT_EQ(game.NowStageNum(), 2);
    EXPECT_EQ(game.TargetItemTypes(), (std::vector<ItemType>{ItemType::FieldItem3}));
    const auto material = [](FieldSet* fieldSet) {
        return fieldSet->fieldRenderers[0]->SharedMaterial()->name;
    };
    // Floors are reached in three ways: through each area's controller, through the game's own
    // list and through the selling point. All three must get the stage's material.
    EXPECT_EQ(material(std::get<0>(game.AreaList()[0])->fieldSets[0]), "Field2");
    EXPECT_EQ(material(game.fieldSets[0]), "Field2");
    EXPECT_EQ(material(game.goal->fieldSets[0]), "Field2");
    EXPECT_EQ(game.cashers[0]->SharedMaterial()->name, "Casher2");
    EXPECT_EQ(game.Ground->SharedMaterial(), nullptr)
        << "no ground material for the second stage: left as it was";
    EXPECT_EQ(game.cashier->customerMoney, 20);
}

TEST_F(GameSetupTest, APoolIsFilledOncePerSetUpAndItsCopiesWaitInactive) {
    Game& game = LoadStage();
    ASSERT_EQ(Fatal(), "");
    struct Pool {
        engine::Transform* root;
        std::map<std::string, int> counts;
    };
    // Called for two loads, so the same numbers must come out again. A pool filled twice would
    // give 200 towels, and one not filled at all would give none.
    const auto check = [&](Game& g) {
        const Pool pools[] = {
            {g.CollectableItemPool(), {{"Towel(Clone)", 100}, {"Roll(Clone)", 100}, {"Money(Clone)", 100}}},
            {g.CustomerPool(),
             {{"GuestA(Clone)", 20}, {"GuestB(Clone)", 20}, {"GuestC(Clone)", 20}, {"Vip(Clone)", 20}}},
            {g.EffectrPool(),
             {{"Activated(Clone)", 5},
              {"GradeUp(Clone)", 5},
              {"CustomerEffect(Clone)", 10},
              {"AreaActivated(Clone)", 5},
              {"MoneyText(Clone)", 5}}},
        };
        for (const Pool& pool : pools) {
            SCOPED_TRACE(pool.root->GetGameObject()->Name());
            int total = 0;
            for (const auto& [name, count] : pool.counts) {
                EXPECT_EQ(CountNamed(pool.root, name), count) << name;
                total += count;
            }
            // With each kind counted by name, an equal total proves there is nothing else in the
            // pool: 300 items, so no soap or bottles, which this stage does not list, then 80
            // guests and 30 effects.
            EXPECT_EQ(pool.root->ChildCount(), total);
            for (engine::Transform* copy : pool.root->Children())
                EXPECT_FALSE(copy->GetGameObject()->ActiveSelf());
        }
        // Effects are turned -90 degrees about x so that their cones (+z) point up; the money
        // text is not turned.
        EXPECT_NEAR(g.EffectrPool()->GetChild(0)->Forward().y, 1.0f, 1e-5f);
        // The last child is a money text, because that kind is filled in last. Its +z still points
        // along the world's z.
        EXPECT_NEAR(g.EffectrPool()->Children().back()->Forward().z, 1.0f, 1e-5f);
    };
    check(game);
    // This reference does not keep the object alive: it turns false once the object is destroyed,
    // so it can be asked after the reload, when a plain pointer could not.
    const engine::Ref<GameObject> oldRoot(game.CollectableItemPool()->GetGameObject());

    // The next stage reloads the scene: new roots of the same names, filled afresh, and the
    // dead roots leave the list.
    Game& next = LoadStage();
    EXPECT_FALSE(oldRoot);
    EXPECT_EQ(next.CollectableItemPool()->GetGameObject()->Name(), "CollectableItemPool");
    check(next);
    // One root each for items, guests and effects. Had the roots of the first load stayed listed,
    // there would be six.
    EXPECT_EQ(ObjectPoolManager::_objPoolsList.size(), 3u);
}

TEST_F(GameSetupTest, ItemsAndGuestsComeFromThePoolsAndGoBackByDeactivating) {
    Game& game = LoadStage();
    ASSERT_EQ(Fatal(), "");
    GameObject* carrier = GameObject::Create("Carrier");
    // Off the origin, so that the two ways of parenting give different results: keeping the world
    // position leaves the towel at (0, 0, 0), while keeping the local one would move it to (3, 1,
    // 0).
    carrier->GetTransform()->SetPosition(Vector3(3.0f, 1.0f, 0.0f));

    Collectable* towel = game.InstantiateCollectable(ItemType::FieldItem1, carrier->GetTransform(), false);
    ASSERT_NE(towel, nullptr);
    EXPECT_EQ(towel->GetGameObject()->Name(), "Towel(Clone)");
    EXPECT_TRUE(towel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(towel->GetTransform()->Parent(), carrier->GetTransform());
    EXPECT_EQ(towel->GetTransform()->Position(), Vector3(0.0f))
        << "made at the origin, kept there when parented";
    EXPECT_FALSE(towel->GetComponent<engine::Collider>()->Enabled());
    EXPECT_EQ(CountNamed(game.CollectableItemPool(), "Towel(Clone)"), 99) << "a pooled copy, taken out";

    // Put down under the carrier, it is out of the pool even when inactive: once the pool's
    // other 99 are out, the next towel is a new copy.
    towel->GetGameObject()->SetActive(false);
    // A null parent leaves the copies below the pool, now active. A copy is free only when it is
    // both a child of the pool and inactive, so the towel under the carrier is passed over.
    for (int i = 0; i < 99; ++i)
        ASSERT_NE(game.InstantiateCollectable(ItemType::FieldItem1, nullptr, true), towel);
    Collectable* extra = game.InstantiateCollectable(ItemType::FieldItem1, nullptr, true);
    EXPECT_NE(extra, towel);
    // The 99 copies in use plus the new one, which was made below the pool as well. The first
    // towel is still with the carrier and not counted.
    EXPECT_EQ(CountNamed(game.CollectableItemPool(), "Towel(Clone)"), 100);

    // Handed back under the pool, it is the one free copy, with its collider as it was left.
    towel->GetTransform()->SetParent(game.CollectableItemPool());
    Collectable* again = game.InstantiateCollectable(ItemType::FieldItem1, nullptr, true);
    EXPECT_EQ(again, towel);
    EXPECT_TRUE(again->GetGameObject()->ActiveSelf());
    // The call asked for the collider to be on, yet it stays off: false switches it off, but true
    // does not switch it on again. Whoever hands an item back has to restore it.
    EXPECT_FALSE(again->GetComponent<engine::Collider>()->Enabled());

    // An item of a type the stage does not list still comes, made new.
    Collectable* soap = game.InstantiateCollectable(ItemType::FieldItem3, nullptr, true);
    ASSERT_NE(soap, nullptr);
    EXPECT_EQ(soap->GetGameObject()->Name(), "Soap(Clone)");
    // A new copy has its collider on as the template made it, so nothing had to be switched here.
    EXPECT_TRUE(soap->GetComponent<engine::Collider>()->Enabled());

    // The stage's only customer pattern is 2: every normal guest is the second look.
    for (int i = 0; i < 5; ++i) {
        // Guests from earlier turns stay active, so each call gets another copy. That matters for
        // the flag, since a copy whose collider was once switched off would keep it off.
        Customer* guest = game.InstantiateCustomer(nullptr, i % 2 == 0);
        ASSERT_NE(guest, nullptr);
        EXPECT_EQ(guest->GetGameObject()->Name(), "GuestB(Clone)");
        // Without a parent of its own, a guest stays below the pool while in use. The VIP below is
        // given a parent and leaves it.
        EXPECT_EQ(guest->GetTransform()->Parent(), game.CustomerPool());
        EXPECT_EQ(guest->GetComponent<engine::Collider>()->Enabled(), i % 2 == 0);
    }
    Customer* vip = game.InstantiateVipCustomer(carrier->GetTransform(), true);
    EXPECT_EQ(vip->GetGameObject()->Name(), "Vip(Clone)");
    EXPECT_EQ(vip->GetTransform()->Parent(), carrier->GetTransform());
}

TEST_F(GameSetupTest, AnItemOfNoItemTypeIsAnOutOfRangeErrorNamingItemType) {
    Game& game = LoadStage();
    // None and two numbers that name no item. The cast is allowed in C++, so the check has to
    // happen at run time.
    for (const ItemType bad : {ItemType::None, static_cast<ItemType>(105), static_cast<ItemType>(7)}) {
        try {
            game.InstantiateCollectable(bad, nullptr, true);
            // Reached only if the call returns. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "no error for " << static_cast<int>(bad);
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "itemType");
        }
    }
}

TEST_F(GameSetupTest, ABadRowTypeStopsTheSetUpAtThatRow) {
    struct Case {
        const char* name;
        std::string areas, beds, slots;
        const char* message;
        // How far the set-up got. An area is listed only after its beds and slots are done: a bad
        // second bed leaves one bed made but no area, while a bad second area leaves the first
        // area and its bed complete.
        std::size_t areasMade;
        std::size_t bedsMade;
    };
    const Case cases[] = {
        {"an area", TableText({AreaRow("CentralArea", 1, 2), AreaRow("Lobby", 2, 9), AreaRow("Goal", 9, 0)}),
         TableText({BedRow(1, 1)}), TablePayload({}),
         R"(TextAssets/Master/openConditionArea row 2 of stage 1 has type "Lobby")", 1, 1},
        {"an area without a type", TablePayload({R"({"stageNumber":1,"areaNum":1,"nextArea":9})"}),
         TablePayload({}), TablePayload({}), R"(openConditionArea row 1 of stage 1 has type "")", 0, 0},
        {"a bed", TableText({AreaRow("CentralArea", 1, 9), AreaRow("Goal", 9, 0)}),
         TableText({BedRow(1, 1), BedRow(1, 2, "Sofa")}), TablePayload({}),
         R"(TextAssets/Master/openConditionBed row 2 of stage 1 has type "Sofa")", 0, 1},
        {"an assistant slot", TableText({AreaRow("CentralArea", 1, 9), AreaRow("Goal", 9, 0)}),
         TablePayload({}), TableText({SlotRow(1, 1, false, false, "Assistant")}),
         R"(TextAssets/Master/openConditionAssistant row 1 of stage 1 has type "Assistant")", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error would otherwise outlive the reload, and a case that raised none could pass on
        // the message of the one before.
        engine::Application::ClearFatalError();
        Write("openConditionArea", c.areas);
        Write("openConditionBed", c.beds);
        Write("openConditionAssistant", c.slots);
        Game& game = LoadStage();
        EXPECT_NE(Fatal().find("argument out of range: type"), std::string::npos) << Fatal();
        EXPECT_NE(Fatal().find(c.message), std::string::npos) << Fatal();
        // What was made stays; the selling point, the links, the skin and the saving do not happen.
        EXPECT_EQ(game.AreaList().size(), c.areasMade);
        EXPECT_EQ(game.BedList().size(), c.bedsMade);
        // No parent means the selling point was never moved into the line of areas, and being
        // active means the step that hides locked things did not run.
        EXPECT_EQ(game.goalObj->GetTransform()->Parent(), nullptr);
        EXPECT_TRUE(game.goalObj->ActiveSelf());
        EXPECT_EQ(game.cashers[0]->SharedMaterial(), nullptr);
        // The repeated save is the last step, so a stage that is only half built never gets to
        // overwrite the stored progress by it.
        EXPECT_FALSE(game.IsInvoking("SavePermanentStore"));
    }
}

TEST_F(GameSetupTest, ABrokenTableStopsTheSetUpNamingTheTableAndThePlace) {
    struct Case {
        const char* name;
        const char* table;
        const char* text;  // none: the table is missing
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"a missing table", "openConditionBed", nullptr, {"TextAssets/Master/openConditionBed", "missing"}},
        {"text that is not JSON",
         "stages",
         R"({"payload":[{"stageNumber":1,}]})",
         {"TextAssets/Master/stages", "line 1", "column"}},
        {"no payload", "dirtyPattern", R"({"rows":[]})", {"TextAssets/Master/dirtyPattern", "payload"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::ClearFatalError();
        // Puts all tables back first, including one removed in an earlier turn, so each case has
        // exactly one broken table.
        WriteDefaultTables();
        if (c.text) {
            Write(c.table, c.text);
        } else {
            Remove(c.table);
        }
        Game& game = LoadStage();
        // Only parts of the message are checked: the table's path in each case, and for the bad
        // JSON also the words that give the place.
        for (const std::string& part : c.named) EXPECT_NE(Fatal().find(part), std::string::npos) << Fatal();
        EXPECT_TRUE(game.AreaList().empty());
        EXPECT_EQ(game.CollectableItemPool(), nullptr) << "nothing is built on a broken table";
        EXPECT_FALSE(game.IsInvoking("SavePermanentStore"));
    }
}

TEST_F(GameSetupTest, AStageWithoutAnItemListIsAnOutOfRangeErrorNamingTheStage) {
    engine->RegisterScene("Stage", [] {
        BuildTestStage();
        // Drops the second stage's list. The stored index 1 then asks for the second of one list,
        // which the message reports as "1 of 1".
        GameObject::Find("GameController")->GetComponent<Game>()->_stageItemList.pop_back();
    });
    StoreProgress(R"({"schemeVersion":"0.2","stageIndex":1,"stageIsInitialized":true})");
    LoadStage();
    EXPECT_NE(Fatal().find("argument out of range: stage (1 of 1)"), std::string::npos) << Fatal();
}

TEST_F(GameSetupTest, AStageStartDropsTheCarriedItemsAndKeepsTheRest) {
    struct Case {
        const char* name;
        bool stageIsInitialized;
        std::vector<int> soldItems;  // what the set-up leaves of the stored [7]
    };
    const Case cases[] = {
        {"a restart in the middle of a stage", true, {7}},
        {"a new stage", false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases store the same player and differ only in whether the stage was already begun,
        // so any difference in the result comes from that flag.
        StoreProgress(std::string(R"({"schemeVersion":"0.2","stageIndex":0,"stageIsInitialized":)") +
                      (c.stageIsInitialized ? "true" : "false") +
                      R"(,"player":{"stock":{"money":55,"fieldItems":[3,0,1,0]},"moveSpeedGrade":2,)"
                      R"("soldItems":[7]},"gameShope":{"maxStage":0}})");
        LoadStage();
        ASSERT_EQ(Fatal(), "");
        const PermanentStore& store = PermanentStore::Instance();
        EXPECT_TRUE(store.stageIsInitialized);
        EXPECT_EQ(store.player->stock->money, 55);
        // Three towels and one soap were stored. The carried items go even on a restart in the
        // middle of a stage, while the money and the speed grade stay in both cases.
        EXPECT_EQ(store.player->stock->fieldItems, (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(store.player->moveSpeedGrade, 2);
        EXPECT_EQ(store.player->soldItems, c.soldItems);
        // Stored as 0 and raised by the start of the stage at index 0, so this value holds stage
        // numbers counted from 1.
        EXPECT_EQ(store.gameShope->maxStage, 1) << "the highest stage started";
        // At least one record for each of the stage's two beds, although the stored text has none.
        EXPECT_GE(store.bedOpenConditions.size(), 2u);
    }
}

TEST_F(GameSetupTest, TheProgressIsSavedEverySecondAndWhenTheAppIsPaused) {
    LoadStage();
    ASSERT_EQ(Fatal(), "");
    // The loaded stage's fresh record is stored at once; after that, once a second.
    ASSERT_TRUE(engine::Prefs::HasKey(PermanentStore::PrefsKey));
    EXPECT_NE(engine::Prefs::GetString(PermanentStore::PrefsKey).find(R"("money":0)"), std::string::npos);

    PermanentStore::Instance().player->stock->money = 5;
    // Together with the frame in LoadStage that makes 59 of the 60 frames in a second, so the
    // store must still hold the old sum. The next frame completes the second and saves.
    RunFrames(58);  // 59 frames: just short of the first second
    EXPECT_NE(engine::Prefs::GetString(PermanentStore::PrefsKey).find(R"("money":0)"), std::string::npos);
    RunFrames(1);
    EXPECT_NE(engine::Prefs::GetString(PermanentStore::PrefsKey).find(R"("money":5)"), std::string::npos);

    PermanentStore::Instance().player->stock->money = 12;
    // Counted from the last save, so the second interval takes 60 full frames, 59 here and one
    // below. This shows that the save repeats.
    RunFrames(59);
    EXPECT_NE(engine::Prefs::GetString(PermanentStore::PrefsKey).find(R"("money":5)"), std::string::npos);
    RunFrames(1);
    EXPECT_NE(engine::Prefs::GetString(PermanentStore::PrefsKey).find(R"("money":12)"), std::string::npos);

    PermanentStore::Instance().player->stock->money = 34;
    // No frame runs between the change and the check, so the sum of 34 can only have been stored
    // by the pause itself.
    engine->SetApplicationPaused(true);
    EXPECT_NE(engine::Prefs::GetString(PermanentStore::PrefsKey).find(R"("money":34)"), std::string::npos);
    EXPECT_FALSE(engine::Prefs::HasKey("ConfigStore")) << "only a settings switch stores the settings";
}

}  // namespace
