// The first stage's lesson, played through the frame loop with the player's finger: on the
// shipped stage (its tables, its scene) and on a small stage with a single bed.

#include "game/core/Tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"
#include "game/player/PlayerMove.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"
#include "tests/game/loop/LoopStage.h"
#include "tests/scene/ShippedStageTest.h"
#include "tests/support/StageFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr double kStep = 0.02;  // one physics step a frame
constexpr float kSwipe = 0.2f;  // of the screen: a full push of the joystick

float Flat(const Vector3& v) {
    return glm::length(Vector2(v.x, v.z));
}

// The lesson's shared moves: the finger, the clock and what the player sees.
class TutorialPlay {
protected:
    virtual ~TutorialPlay() = default;
    virtual void Frames(int count) = 0;

    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    static Vector2 Pixels(const Vector2& viewport) {
        return viewport * Vector2(static_cast<float>(engine::Screen::Width()),
                                  static_cast<float>(engine::Screen::Height()));
    }
    // The player's finger, held from the screen's centre towards `to` until `arrived` holds. A
    // camera visit or a stumble takes control away; the finger is lifted then and pressed anew
    // once the character listens again, as a player does.
    bool Steer(const Vector3& to, const std::function<bool()>& arrived, double limit) {
        const Vector2 centre(0.5f, 0.5f);
        bool pressed = false;
        bool reached = false;
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            if ((reached = arrived())) break;
            if (!move->InputEnabled()) {
                if (pressed) engine::Input::Push(engine::PointerEvent::MouseUp(Pixels(centre)));
                pressed = false;
                Frames(1);
                continue;
            }
            if (!pressed) {
                engine::Input::Push(engine::PointerEvent::MouseDown(Pixels(centre)));
                pressed = true;
                Frames(1);
                continue;
            }
            const Vector3 d = to - Position();
            Vector2 drag(d.x, d.z);
            const float length = glm::length(drag);
            drag = length > 1e-4f ? drag / length * kSwipe * std::min(1.0f, 0.3f + length) : Vector2(0.0f);
            engine::Input::Push(engine::PointerEvent::MouseMove(Pixels(centre + drag)));
            Frames(1);
        }
        if (pressed) engine::Input::Push(engine::PointerEvent::MouseUp(Pixels(centre)));
        Frames(1);
        return reached;
    }
    bool WalkTo(const Vector3& to, double limit = 20.0) {
        return Steer(
            to, [&] { return Flat(Position() - to) < 0.3f; }, limit);
    }
    // Walks to `to` and stands there (the finger lifted) until `done` holds.
    bool StandAt(const Vector3& to, const std::function<bool()>& done, double limit = 30.0) {
        if (!WalkTo(to)) return false;
        return RunUntil(done, limit);
    }

    Vector3 Position() const { return move->GetTransform()->Position(); }
    static Store::PermanentStore& Saved() { return Store::PermanentStore::Instance(); }
    static int Carried(int fieldItemIndex) {
        return Saved().player->stock->fieldItems[static_cast<std::size_t>(fieldItemIndex)];
    }
    // Where the arrow's root stands: at its target's own position (the arrow floats above).
    Vector3 PointerAt() const { return tutorial->Instruction1->GetTransform()->Position(); }
    bool PointerShown() const { return tutorial->Instruction1->ActiveSelf(); }
    bool PointerOn(const engine::Transform* target) const {
        return PointerShown() && glm::length(PointerAt() - target->Position()) < 1e-3f;
    }
    bool Focusing(const engine::Transform* target) const {
        return game->facilityFocusCamera->Priority() > game->mainCamera->Priority() &&
               game->facilityFocusCamera->follow.Get() == target;
    }
    bool LessonDone() const { return Saved().stageTutorialClearFlags[0]; }

    Game* game = nullptr;
    Tutorial* tutorial = nullptr;
    PlayerMove* move = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The shipped stage.

class ShippedTutorialTest : public test::ShippedStageTest, public TutorialPlay {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        _data = test::TestTempPath("motel-tutorial");
        std::filesystem::create_directories(_data);
        engine::Application::SetPersistentDataPath(_data);
        Store::PermanentStore::Instance().Clear();
    }
    void TearDown() override {
        test::ShippedStageTest::TearDown();
        std::filesystem::remove_all(_data);
    }
    void Frames(int count) override {
        for (int i = 0; i < count; ++i) {
            RunFrames(1, kStep);
            if (watch) watch();
        }
    }

    // Loads the stage from `saved` (the stored progress, none for a new game).
    void Load(const std::string& saved = {}) {
        if (!saved.empty()) engine::Prefs::SetString(Store::PermanentStore::PrefsKey, saved);
        engine::Random::InitState(11);
        engine->LoadScene(scene::kStageScene);
        Frames(2);
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        tutorial = GameObject::Find("Tutorial")->GetComponent<Tutorial>();
        move = GameObject::FindWithTag("Player")->GetComponent<PlayerMove>();
        spawner = GameObject::FindWithTag("CustomerMove")->GetComponent<CustomerMove>();
        ASSERT_GE(game->BedList().size(), 2u);
    }

    Bed* FirstBed() const { return game->BedList()[0]; }
    Bed* SecondBed() const { return game->BedList()[1]; }
    int WantedIndex() const { return ItemTypeExtension::GetFieldItemIndex(FirstBed()->TargetItemType()); }
    engine::Transform* Server(int index) const {
        return game->ItemServers()[static_cast<std::size_t>(index)]->GetTransform();
    }
    // The first area's ends, where its side partitions leave a way in and out.
    static constexpr float kAreaGapZ = 2.9f;
    // In front of a shelf, where the character takes its items.
    Vector3 PickUpSpot(int index) const { return Server(index)->Position() + Vector3(1.2f, 0.0f, 0.0f); }
    GameObject* FirstMoney() const { return game->GetCashier()->moneyModels.front(); }

    // Fetches one item of the shelf and walks off with it. The first area's side partitions are
    // solid, so the way between the area and the shelves is the gap at the area's lobby end, and
    // along the shelves it keeps clear of the other shelves' pick-up volumes.
    void Fetch(int index) {
        const float lane = -8.0f;
        if (Position().x > -7.5f) {
            ASSERT_TRUE(WalkTo(Vector3(Position().x, 0.0f, kAreaGapZ)));
        }
        ASSERT_TRUE(WalkTo(Vector3(lane, 0.0f, kAreaGapZ)));
        ASSERT_TRUE(WalkTo(Vector3(lane, 0.0f, PickUpSpot(index).z)));
        ASSERT_TRUE(Steer(
            PickUpSpot(index), [&] { return Carried(index) > 0; }, 20.0))
            << "no item " << index;
        ASSERT_TRUE(WalkTo(Vector3(lane, 0.0f, PickUpSpot(index).z)));
        ASSERT_TRUE(WalkTo(Vector3(lane, 0.0f, kAreaGapZ)));
        ASSERT_TRUE(WalkTo(Vector3(-5.5f, 0.0f, kAreaGapZ)));
    }
    // Walks into a dirty bed until it is clean, then out behind it, clear of the guests' lanes.
    void Clean(Bed* bed) {
        ASSERT_TRUE(Steer(
            bed->Position(), [&] { return bed->IsBlank(); }, 20.0))
            << "the bed was not cleaned";
        ASSERT_TRUE(WalkTo(bed->Position() + Vector3(0.0f, 0.0f, -3.0f)));
    }
    // Round the counter's far end to where the character collects, and stands until `done`.
    void Collect(const std::function<bool()>& done) {
        const Vector3 desk = game->GetCashier()->GetTransform()->Position();
        // Out of the first area by the gap at its far end, past the partition's end.
        ASSERT_TRUE(WalkTo(Vector3(Position().x, 0.0f, -kAreaGapZ)));
        ASSERT_TRUE(WalkTo(Vector3(8.0f, 0.0f, -kAreaGapZ)));
        ASSERT_TRUE(WalkTo(Vector3(8.0f, 0.0f, -1.5f)));
        ASSERT_TRUE(WalkTo(Vector3(desk.x + 1.5f, 0.0f, -1.5f)));
        ASSERT_TRUE(StandAt(desk + Vector3(1.5f, 0.0f, 0.0f), done)) << "nothing collected";
        ASSERT_TRUE(WalkTo(Vector3(desk.x + 1.5f, 0.0f, -1.5f)));
        ASSERT_TRUE(WalkTo(Vector3(8.0f, 0.0f, -1.5f)));
        ASSERT_TRUE(WalkTo(Vector3(8.0f, 0.0f, -kAreaGapZ)));
        ASSERT_TRUE(WalkTo(Vector3(5.0f, 0.0f, -kAreaGapZ)));
    }
    // Stands on the second bed's pad with its price in hand until it is bought.
    void BuySecondBed() {
        auto* lock = SecondBed()->GetComponentInParent<OpenConditionController>(true);
        Saved().player->stock->money = std::max(Saved().player->stock->money, lock->OpenMoney());
        const Vector3 pad = lock->GetComponentInChildren<ContributionArea>(true)->GetTransform()->Position();
        ASSERT_TRUE(StandAt(pad + Vector3(0.0f, 0.0f, -0.3f), [&] {
            return SecondBed()->GetGameObject()->ActiveInHierarchy();
        })) << "the second bed was not bought";
        Frames(1);
    }
    std::vector<Customer*> ActiveGuests(bool vip) const {
        std::vector<Customer*> guests;
        for (engine::Transform* child : game->CustomerPool()->Children()) {
            GameObject* object = child->GetGameObject();
            if (!object->ActiveSelf()) continue;
            if ((object->Name().rfind("VipCustomer", 0) == 0) != vip) continue;
            if (auto* guest = object->GetComponent<Customer>()) guests.push_back(guest);
        }
        return guests;
    }

    CustomerMove* spawner = nullptr;
    // Looks at the stage after every frame.
    std::function<void()> watch;

private:
    std::filesystem::path _data;
};

TEST_F(ShippedTutorialTest, AFreshGameWalksTheLessonFromTheWantedShelfToTheNextArea) {
    engine::LogCapture log;
    Load();
    RunFor(1.5);
    EXPECT_FALSE(PointerShown()) << "the lesson waits for the start panel";
    EXPECT_TRUE(tutorial->Enabled()) << "a fresh game is not skipped";

    // 1. The start panel closes: the arrow and the camera go to the shelf the first bed needs.
    const int wanted = WantedIndex();
    ASSERT_GE(wanted, 0);
    CloseStartPanel();
    Frames(1);
    EXPECT_TRUE(PointerOn(Server(wanted)));
    EXPECT_TRUE(Focusing(Server(wanted)));
    RunFor(1.9);
    EXPECT_TRUE(Focusing(Server(wanted))) << "the visit lasts 2 s";
    RunFor(0.2);
    EXPECT_FALSE(Focusing(Server(wanted)));
    EXPECT_TRUE(move->InputEnabled());

    // 2. The first item taken: the arrow goes to the first bed, the next guest comes fast.
    Fetch(wanted);
    EXPECT_TRUE(PointerOn(FirstBed()->GetTransform()));
    EXPECT_EQ(spawner->SpeedUpCustmerCount(), 1);

    // 3. The bed made: the arrow goes, and the guest it sent walks at the fast speed.
    Clean(FirstBed());
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(spawner->SpeedUpCustmerCount(), 0);
    const std::vector<Customer*> guests = ActiveGuests(false);
    ASSERT_EQ(guests.size(), 1u);
    EXPECT_FLOAT_EQ(guests[0]->Speed(), 4.2f);

    // 4. The first payment on the counter: the arrow shows at the cashier, the camera visits it.
    ASSERT_TRUE(RunUntil([&] { return FirstMoney()->ActiveInHierarchy(); }, 40.0)) << "no payment came";
    Frames(1);
    EXPECT_TRUE(PointerOn(game->GetCashier()->GetTransform()));
    EXPECT_TRUE(Focusing(FirstMoney()->GetTransform()));

    // 5. Collected: the arrow and the camera go to the second bed.
    Collect([&] { return !FirstMoney()->ActiveInHierarchy(); });
    EXPECT_GT(Saved().player->stock->money, 0);
    EXPECT_TRUE(PointerOn(SecondBed()->GetTransform()));
    EXPECT_FALSE(LessonDone());

    // 6. The second bed bought: the camera shows the next area's pad and the lesson is over.
    BuySecondBed();
    auto* secondArea = std::get<0>(game->AreaList()[1]);
    engine::Transform* triggerArea = secondArea->GetTransform()->Find("Trigger Area");
    ASSERT_NE(triggerArea, nullptr);
    EXPECT_TRUE(Focusing(triggerArea));
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(LessonDone());
    EXPECT_TRUE(Saved().customerMove->isTutorial) << "the VIP guests' introduction is armed";
    EXPECT_FALSE(tutorial->Enabled());
    // The picture follows: the main camera takes the focus camera's place over the pad.
    RunFor(1.5);
    const Vector3 lens = GameObject::Find("Main Camera")->GetTransform()->Position();
    EXPECT_LT(glm::length(lens - (triggerArea->Position() + game->facilityFocusCamera->followOffset)), 0.3f);

    // The flag goes into the saved progress with the regular save.
    RunFor(1.1);
    EXPECT_NE(
        engine::Prefs::GetString(Store::PermanentStore::PrefsKey).find(R"("stageTutorialClearFlags":[true)"),
        std::string::npos);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The shelf the arrow shows is the one of the first bed's item, and only that item moves it on.
TEST_F(ShippedTutorialTest, TheArrowShowsTheShelfOfTheItemTheFirstBedWants) {
    for (ItemType wantedType : {ItemType::FieldItem2, ItemType::FieldItem1}) {
        SCOPED_TRACE(static_cast<int>(wantedType));
        Store::PermanentStore::Instance().Clear();
        Load();
        RunFor(1.2);  // the lesson begins after its skip check
        FirstBed()->SetTargetItemType(wantedType);
        const int wanted = ItemTypeExtension::GetFieldItemIndex(wantedType);
        const int other = 1 - wanted;
        CloseStartPanel();
        Frames(1);
        EXPECT_TRUE(PointerOn(Server(wanted)));
        EXPECT_TRUE(Focusing(Server(wanted)));

        Fetch(other);
        EXPECT_TRUE(PointerOn(Server(wanted))) << "the other item does not clean the bed";
        Fetch(wanted);
        EXPECT_TRUE(PointerOn(FirstBed()->GetTransform()));
    }
}

TEST_F(ShippedTutorialTest, AGameRestartedAfterTwoBedsWereBoughtSkipsTheLesson) {
    Load();
    CloseStartPanel();
    RunFor(2.5);
    BuySecondBed();
    EXPECT_FALSE(LessonDone()) << "bought before the lesson got there: it waits at its step";
    Saved().Save();

    Load();
    RunFor(0.9);
    EXPECT_FALSE(LessonDone()) << "the check waits a second for the unlocks to show";
    RunFor(0.2);
    EXPECT_TRUE(LessonDone());
    EXPECT_TRUE(Saved().customerMove->isTutorial);
    EXPECT_FALSE(tutorial->Enabled());
    CloseStartPanel();
    RunFor(1.0);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(tutorial->skipCheckObjList().size(), 6u) << "four beds, the second area's reveal, the goal";
}

// The VIP guests' introduction is armed at the start of any stage whose lesson is over or that
// has none, while VIP guests are still off; never re-armed once they are on.
TEST_F(ShippedTutorialTest, LaterStagesArmTheVipIntroductionWhileVipGuestsAreOff) {
    struct Case {
        int stage;
        bool lessonDone;
        bool vipEnable;
        bool armed;
    };
    for (const Case& c :
         {Case{1, false, false, true}, Case{1, false, true, false}, Case{0, true, false, true},
          Case{0, true, true, false}, Case{2, true, false, true}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.vipEnable ? ", VIP on" : ", VIP off"));
        Store::PermanentStore::Instance().Clear();
        Load(R"({"schemeVersion":"0.2","stageIndex":)" + std::to_string(c.stage) +
             R"(,"stageIsInitialized":false,"stageTutorialClearFlags":[)" +
             (c.lessonDone ? "true" : "false") +
             R"(,false,false,false,false],"customerMove":{"isTutorial":false,"vipEnable":)" +
             (c.vipEnable ? "true" : "false") + "}}");
        EXPECT_EQ(Saved().customerMove->isTutorial, c.armed);
        CloseStartPanel();
        RunFor(2.0);
        EXPECT_FALSE(PointerShown()) << "no lesson here";
        EXPECT_FALSE(Focusing(Server(0)));
    }
}

// Once armed, the introduction sends a VIP guest on the shipped stage: the third guest request
// of the stage brings one to a dirty bed, the camera shows it and VIP guests are on for good.
TEST_F(ShippedTutorialTest, OnceArmedAVipGuestComesAndVipGuestsStayOn) {
    Load(R"({"schemeVersion":"0.2","stageIndex":0,"stageIsInitialized":false,)"
         R"("stageTutorialClearFlags":[true,false,false,false,false],)"
         R"("customerMove":{"isTutorial":false,"vipEnable":false}})");
    ASSERT_TRUE(Saved().customerMove->isTutorial);
    ASSERT_EQ(spawner->vipTutorialStartCount, 3);
    CloseStartPanel();
    Frames(1);

    // Request 1: the first bed made. Request 2: the second bed bought.
    Fetch(WantedIndex());
    Clean(FirstBed());
    BuySecondBed();
    EXPECT_TRUE(ActiveGuests(true).empty());
    EXPECT_FALSE(FirstBed()->enabledVip);

    // Request 3: a bed made again, once its guest has left it dirty. The camera's visit may
    // come at once, while the character is still on its way out of the bed.
    Customer* shown = nullptr;
    watch = [&] {
        engine::Transform* target = game->facilityFocusCamera->follow.Get();
        if (!shown && target && game->facilityFocusCamera->Priority() > game->mainCamera->Priority())
            shown = target->GetGameObject()->GetComponent<Customer>();
    };
    ASSERT_TRUE(RunUntil([&] { return !FirstBed()->IsBlank(); }, 40.0));
    Fetch(WantedIndex());
    Clean(FirstBed());
    ASSERT_TRUE(RunUntil([&] { return shown != nullptr; }, 20.0)) << "the camera showed no guest";
    const std::vector<Customer*> vips = ActiveGuests(true);
    ASSERT_EQ(vips.size(), 1u) << "one VIP guest, the one the camera showed";
    EXPECT_EQ(vips.front(), shown);
    Bed* vipBed = nullptr;
    for (Bed* bed : game->BedList()) {
        if (bed->IsVip()) vipBed = bed;
    }
    ASSERT_NE(vipBed, nullptr);
    EXPECT_TRUE(Saved().customerMove->vipEnable);
    EXPECT_FALSE(Saved().customerMove->isTutorial) << "introduced once";
    for (Bed* bed : game->BedList()) EXPECT_TRUE(bed->enabledVip);
    EXPECT_TRUE(
        RunUntil([&] { return Flat(shown->GetTransform()->Position() - vipBed->Position()) < 2.5f; }, 30.0))
        << "the VIP guest did not reach its bed";
    watch = nullptr;

    // VIP guests stay on at the next load of the stage.
    Saved().Save();
    Load();
    EXPECT_TRUE(FirstBed()->enabledVip);
    EXPECT_FALSE(Saved().customerMove->isTutorial);
}

// ---------------------------------------------------------------------------------------------
// A stage with a single bed: the lesson runs as far as it can and never reads a second bed.

class SingleBedTutorialTest : public test::EngineTest, public TutorialPlay {
protected:
    void Frames(int count) override { RunFrames(count, kStep); }

    static void BuildSingleBedStage() {
        test::BuildLoopStage();
        GameObject* pointer = GameObject::Create("Pointer");
        pointer->SetActive(false);
        auto* lesson = GameObject::Create("Tutorial")->AddComponent<Tutorial>();
        lesson->Instruction1 = pointer;
        Game* stage = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        lesson->firstMoney = stage->cashier->moneyModels[0];
    }

    void LoadSingleBed() {
        _files.emplace("motel-tutorial-single");
        // One free area with the bed, a locked one before the selling point: the stage does not
        // look progressed at its start.
        test::StageTables tables = test::StageTables::OneStage();
        tables.stages[0].vipCustomerMoney = 20;
        tables.stages[0].vipDropMoney = 30;
        tables.areas = {test::StageTables::Area(1, "CentralArea", 1, 2, 0),
                        test::StageTables::Area(1, "CentralArea", 2, 9, 50),
                        test::StageTables::Area(1, "Goal", 9, 0, 10)};
        tables.beds = {test::StageTables::Bed(1, 1, 1, 0)};
        tables.playerGrades[0].stockTime = 0.5f;
        _files->WriteTables(tables);
        engine->RegisterScene("SingleBed", BuildSingleBedStage);
        engine->LoadScene("SingleBed");
        Frames(2);
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        move = GameObject::FindWithTag("Player")->GetComponent<PlayerMove>();
        tutorial = GameObject::Find("Tutorial")->GetComponent<Tutorial>();
        ASSERT_EQ(game->BedList().size(), 1u);
        bed = game->BedList()[0];
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        _files.reset();
    }

    Bed* bed = nullptr;

private:
    std::optional<test::StageFiles> _files;
};

TEST_F(SingleBedTutorialTest, WithOneBedTheLessonWaitsAfterThePaymentWithoutFailing) {
    engine::LogCapture log;
    LoadSingleBed();
    RunFor(1.2);
    ASSERT_TRUE(tutorial->Enabled()) << "one bed showing is no progress";
    EXPECT_TRUE(PointerOn(game->ItemServers()[0]->GetTransform())) << "no start panel: at once";

    ASSERT_TRUE(Steer(
        test::kLoopServer, [&] { return Carried(0) > 0; }, 20.0));
    ASSERT_TRUE(WalkTo(test::kLoopServer + Vector3(0.0f, 0.0f, -3.0f)));
    EXPECT_TRUE(PointerOn(bed->GetTransform()));
    ASSERT_TRUE(WalkTo(bed->Position() + Vector3(0.0f, 0.0f, -4.0f)));
    ASSERT_TRUE(Steer(
        bed->Position(), [&] { return bed->IsBlank(); }, 20.0));
    ASSERT_TRUE(WalkTo(bed->Position() + Vector3(0.0f, 0.0f, -4.0f)));
    EXPECT_FALSE(PointerShown());

    GameObject* firstMoney = game->GetCashier()->moneyModels[0];
    ASSERT_TRUE(RunUntil([&] { return firstMoney->ActiveInHierarchy(); }, 40.0));
    Frames(1);
    EXPECT_TRUE(PointerOn(game->GetCashier()->GetTransform()));
    ASSERT_TRUE(StandAt(test::kLoopCashier, [&] { return !firstMoney->ActiveInHierarchy(); }));

    RunFor(2.0);
    EXPECT_FALSE(PointerShown()) << "no second bed to point at";
    EXPECT_TRUE(tutorial->Enabled()) << "it waits for the stage to show progress";
    EXPECT_FALSE(LessonDone());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
