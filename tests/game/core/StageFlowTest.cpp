// The running stage through the real frame loop: the sales goal and its counts, selling at the
// selling point, clearing (save, effect, the clear panel, the reload into the next stage), the
// camera focus queue, the pooled effects and the panels that hold the character still.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/EventLogReader.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/ObjectPoolManager.h"
#include "game/economy/SalesGoalBalloon.h"
#include "game/publishing/AnalyticsWrapper.h"
#include "game/store/PermanentStore.h"
#include "game/ui/ConfigPanel.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "tests/game/guests/GuestStage.h"
#include "tests/support/ServiceStandIns.h"
#include "tests/support/StageFiles.h"
#include "tests/support/StageParts.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;
using Store::PermanentStore;
using test::ChildOf;

const Vector3 kPlayerStart{-4.0f, 0.0f, -4.0f};

// Per stage (index = position), its goal money; the stage count is the list's length.
std::vector<int> gGoals;

// Emission lasts 0.5 s and a particle 0.3 s, so a burst is over after about 0.8 s. The stop action
// then deactivates the object, and that is what makes it free for the pool to hand out again.
engine::Template Burst(const std::string& name) {
    return engine::Template(name, [](GameObject& root) {
        auto* particles = root.AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        particles->looping = false;
        particles->duration = 0.5f;
        particles->startLifetime = engine::FloatRange(0.3f, 0.3f);
        particles->stopAction = engine::ParticleStopAction::Disable;
    });
}

// Registered as the builder of the scene "Flow", so it runs again at every reload and builds all
// objects anew. It reads the goals from gGoals, which outlives the scene; that is how a reload
// after a clear finds the same list of stages.
void BuildFlowStage() {
    test::BuildGuestStage();
    auto* game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
    game->_stageItemList.assign(gGoals.size(), game->_stageItemList.front());
    game->activatedParticle = Burst("Activated");
    game->gradeUpParticle = Burst("GradeUp");
    game->customerParticle = Burst("CustomerEffect");
    game->activatedAreaParticle = Burst("AreaActivated");

    // The selling point, with its trigger volume where the character stands; the set-up puts it
    // at the end of the line of areas.
    GameObject* goalObject = game->goalObj;
    goalObject->SetTag("Goal");
    // The centre lies 1 above the selling point and the height is 2, so the volume reaches from
    // its floor up to 2 and 1.5 to each side. A character placed exactly at the selling point is
    // therefore inside.
    auto* volume = goalObject->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize(Vector3(3.0f, 2.0f, 3.0f));
    volume->SetCenter(Vector3(0.0f, 1.0f, 0.0f));

    GameObject* balloonObject = ChildOf(*goalObject, "SalesGoalBalloon", Vector3(0.0f, 3.0f, 0.0f));
    auto* balloon = balloonObject->AddComponent<SalesGoalBalloon>();
    balloon->balloons = {ChildOf(*balloonObject, "Body1")->AddComponent<engine::Image>()};
    GameObject* row = ChildOf(*balloonObject, "Row");
    auto* countRow = row->AddComponent<ItemCountRow>();
    countRow->iconMoney = ChildOf(*row, "Icon")->AddComponent<engine::Image>();
    countRow->countText = ChildOf(*row, "Count")->AddComponent<engine::Text>();
    balloon->itemCountRows = {countRow};
    game->salesGoalBalloon = balloon;

    auto camera = [](const char* name, int priority) {
        auto* virtualCamera = GameObject::Create(name)->AddComponent<engine::VirtualCamera>();
        virtualCamera->SetPriority(priority);
        return virtualCamera;
    };
    // These priorities are only starting values that put the main camera in front. Once the stage
    // runs, the main camera is expected at 100 and the focus camera at 0.
    game->mainCamera = camera("MainRig", 10);
    game->facilityFocusCamera = camera("FocusRig", 0);
    // Starts switched off, so finding it active later proves that the clear turned it on.
    game->clearStageEffect = GameObject::Create("Confetti");
    game->clearStageEffect->SetActive(false);

    GameObject* canvas = GameObject::Create("Panels");
    // Each panel is inactive before its component is added. A test that finds a panel open can
    // thus tell that the running game opened it.
    auto panel = [canvas](const char* name) {
        GameObject* object = ChildOf(*canvas, name);
        object->SetActive(false);
        return object;
    };
    game->gameStartPanel = panel("GameStartPanel")->AddComponent<GameStartPanel>();
    game->gameClearPanel = panel("GameClearPanel")->AddComponent<GameClearPanel>();
    game->configPanel = panel("ConfigPanel")->AddComponent<ConfigPanel>();

    test::BuildCharacter(*game, kPlayerStart, 0.2f, 0.0f, Vector3(0.0f));
}

// Base of the stage tests. A test calls Load first, which leaves the start panel open, and usually
// CloseStartPanel next; from then on it changes the stored records directly or moves the
// character, and lets frames run so that the game reacts.
class StageFlowTest : public test::EngineTest {
protected:
    static constexpr double kStep = 0.02;

    // Builds the stages of `goals` and loads the one the saved progress names (`stageIndex`).
    void Load(std::vector<int> goals, int stageIndex = 0) {
        // The goals come first because both the tables and the scene builder read them. The files,
        // the saved progress and the tables must then all be in place before LoadScene, since the
        // stage is set up from them in the frame that follows.
        gGoals = std::move(goals);
        _files.emplace("motel-flow");
        // The facade's start-up is not part of these stages: the services start as it would.
        test::StartServiceStandInsQuietly();
        AnalyticsWrapper::Initialize();
        // Index 0 needs no record, as a fresh store begins at the first stage. For a later stage
        // the record says it is not initialized yet, so the load has to set it up and mark it.
        if (stageIndex != 0) {
            engine::Prefs::SetString(PermanentStore::PrefsKey, R"({"schemeVersion":"0.2","stageIndex":)" +
                                                                   std::to_string(stageIndex) +
                                                                   R"(,"stageIsInitialized":false})");
        }
        WriteTables();
        engine->RegisterScene("Flow", BuildFlowStage);
        engine->LoadScene("Flow");
        RunFrames(1, kStep);
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        Find();
    }
    // Looks up the objects of the current scene. A reload destroys the old ones, so a test must
    // call this again before it uses game or player after the next-stage button.
    void Find() {
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player")->GetComponent<Player>();
    }
    // The engine shuts down first, while the stage's files still exist; only then are they
    // released.
    void TearDown() override {
        test::EngineTest::TearDown();
        _files.reset();
    }
    // One stage per goal, each with one free area of one free bed leading to a free selling point.
    void WriteTables() {
        const test::StageTables first = test::StageTables::OneStage();
        test::StageTables tables = first;
        tables.stages.clear();
        tables.customerPatterns.clear();
        tables.dirtyPatterns.clear();
        tables.areas.clear();
        for (std::size_t i = 0; i < gGoals.size(); ++i) {
            // Stage numbers count from 1, but gGoals and the saved stage index count from 0: index
            // 1 is stage number 2.
            const int n = static_cast<int>(i) + 1;
            Stage stage = first.stages[0];
            stage.stageNumber = n;
            stage.goalMoneyNumber = gGoals[i];
            tables.stages.push_back(stage);
            tables.customerPatterns.push_back({.stageNumber = n, .pattern = 1});
            tables.dirtyPatterns.push_back({.stageNumber = n, .pattern = 0});
            // The 9 in this row is the number of the selling point's row below, which links the
            // two areas.
            tables.areas.push_back(test::StageTables::Area(n, "CentralArea", 1, 9, 0));
            tables.areas.push_back(test::StageTables::Area(n, "Goal", 9, 0, 0));
            tables.beds.push_back(test::StageTables::Bed(n, 1, 1, 0));
        }
        _files->WriteTables(tables);
    }

    // Adding a half rounds to the nearest frame. Without it, 0.7 / 0.02 could come out just under
    // 35 and be cut to 34 frames.
    void Run(double seconds) { RunFrames(static_cast<int>(seconds / kStep + 0.5), kStep); }
    static PermanentStore& Store() { return PermanentStore::Instance(); }
    // Units handed over toward the stage's single goal item. The list may still be empty in fresh
    // records, so the entry is made on demand. The reference lets tests set the count, and it is
    // fetched anew on each call because a reload resets the records.
    static int& Sold() {
        auto& sold = Store().player->soldItems;
        if (sold.empty()) sold.resize(1, 0);
        return sold[0];
    }
    static int& Money() { return Store().player->stock->money; }
    GameObject* StartPanel() const { return game->gameStartPanel->GetGameObject(); }
    GameObject* ClearPanel() const { return game->gameClearPanel->GetGameObject(); }
    bool CanMove() const { return game->playerMove->InputEnabled(); }
    // The game gets one frame to notice the closed panel and let the character move.
    void CloseStartPanel() {
        StartPanel()->SetActive(false);
        RunFrames(1, kStep);
    }
    // Puts the character in the selling point's volume, where it stands still.
    void StandAtGoal() {
        player->GetTransform()->SetPosition(game->goalObj->GetTransform()->Position());
        RunFrames(1, kStep);
    }
    // What the saved progress on disk says.
    static std::string SavedText() { return engine::Prefs::GetString(PermanentStore::PrefsKey, ""); }

    Game* game = nullptr;
    Player* player = nullptr;

private:
    // Filled in by Load and emptied in TearDown, so the files' lifetime is tied to those calls and
    // not to the fixture's constructor and destructor.
    std::optional<test::StageFiles> _files;
};

TEST_F(StageFlowTest, TheStartPanelHoldsTheCharacterUntilItCloses) {
    Load({100});
    EXPECT_TRUE(StartPanel()->ActiveSelf());
    EXPECT_FALSE(CanMove());
    EXPECT_EQ(engine::VirtualCamera::FindLive(), game->mainCamera);
    EXPECT_EQ(game->mainCamera->Priority(), 100);
    EXPECT_EQ(game->facilityFocusCamera->Priority(), 0);
    CloseStartPanel();
    EXPECT_TRUE(CanMove());
    EXPECT_FALSE(game->StageIsCleared());
}

TEST_F(StageFlowTest, ProgressAndRemainingCountsFollowTheSoldUnits) {
    Load({10});
    struct Case {
        int sold;
        float percent;
        int remaining;
    };
    // With a goal of 10, 4 sold units give 40 percent and leave 6. Selling 12 would give 120
    // percent and leave -2, so both results must be capped, at 100 and 0. No frame runs inside the
    // loop, so the last case cannot clear the stage midway.
    for (const Case c : {Case{0, 0.0f, 10}, Case{4, 40.0f, 6}, Case{12, 100.0f, 0}}) {
        Sold() = c.sold;
        const auto progress = game->GetGoalProgress();
        ASSERT_EQ(progress.size(), 1u) << c.sold;
        EXPECT_EQ(progress[0].first, 0);
        EXPECT_FLOAT_EQ(progress[0].second, c.percent) << c.sold;
        const ItemCountList remains = game->AggregateRemainingRequiredItemCounts();
        ASSERT_EQ(remains.size(), 1u);
        EXPECT_EQ(remains[0].first, ItemType::Money);
        EXPECT_EQ(remains[0].second, c.remaining) << c.sold;
    }
}

// Zero sold units already meet a goal of zero, so the single frame that Load runs is enough to
// clear. The second goal gives the saved index a stage to move on to.
TEST_F(StageFlowTest, AnEmptyGoalClearsInTheFirstFrameUnderTheStartPanel) {
    Load({0, 100});
    EXPECT_TRUE(game->StageIsCleared());
    EXPECT_TRUE(StartPanel()->ActiveSelf());
    EXPECT_EQ(Store().stageIndex, 1);
}

TEST_F(StageFlowTest, ABurstHandsOverAtMostFiftyAndPassesTheGoalOnlyOnce) {
    Load({30, 100});
    CloseStartPanel();
    Money() = 120;
    StandAtGoal();
    // Stops in the first frame with a sale, so the count shows a single burst. With 120 in hand
    // the burst is limited neither by the money nor by the goal of 30, which leaves 70.
    for (int i = 0; i < 5 && Sold() == 0; ++i) RunFrames(1, kStep);
    // The first selling step hands over a whole burst: 50 units, 20 beyond the goal.
    EXPECT_EQ(Sold(), 50);
    EXPECT_EQ(Money(), 70);
    Run(1.0);
    EXPECT_EQ(Sold(), 50) << "a reached goal takes nothing more";
    EXPECT_EQ(Money(), 70);
    EXPECT_TRUE(game->StageIsCleared());
}

TEST_F(StageFlowTest, ACharacterWithoutMoneyHandsOverNothing) {
    Load({30});
    CloseStartPanel();
    Money() = 0;
    StandAtGoal();
    // Fifty frames in the volume, far more than selling needs to begin, so the zero comes from the
    // lack of money.
    Run(1.0);
    EXPECT_EQ(Sold(), 0);
    EXPECT_FALSE(game->StageIsCleared());
}

TEST_F(StageFlowTest, ClearingSavesTheNextStageThenOpensTheClearPanelAndReloadsIntoIt) {
    Load({30, 100});
    CloseStartPanel();
    // Less than a full burst of fifty: the character hands over all 30, which is exactly the goal.
    Money() = 30;
    StandAtGoal();
    RunFrames(1, kStep);
    ASSERT_TRUE(game->StageIsCleared());
    EXPECT_FALSE(CanMove());
    // Saved at once: the record already points at the next stage, reset at its load.
    EXPECT_EQ(Store().stageIndex, 1);
    EXPECT_FALSE(Store().stageIsInitialized);
    // The match relies on the record writing these two fields side by side, in this order and
    // without spaces.
    EXPECT_NE(SavedText().find(R"("stageIndex":1,"stageIsInitialized":false)"), std::string::npos)
        << SavedText();
    EXPECT_TRUE(game->clearStageEffect->ActiveSelf());

    // The clear came in one of the last two frames, so this check falls at 0.7 s or one frame
    // later, still under the 0.8 s. The next run takes it to about 0.85 s, just past it.
    Run(0.7);
    EXPECT_FALSE(ClearPanel()->ActiveSelf()) << "the clear panel waits 0.8 s";
    Run(0.15);
    ASSERT_TRUE(ClearPanel()->ActiveSelf());
    EXPECT_FALSE(CanMove());

    // The next-stage button reloads the scene into the second stage with fresh records.
    game->gameClearPanel->OnClickNextStageButton();
    // The reload needs these frames to replace the scene; looking up the objects before that would
    // give the old ones.
    RunFrames(2, kStep);
    Find();
    EXPECT_EQ(game->NowStageNum(), 2);
    EXPECT_FALSE(game->StageIsCleared());
    EXPECT_EQ(Sold(), 0);
    EXPECT_EQ(game->AggregateRemainingRequiredItemCounts().at(0).second, 100);
    EXPECT_TRUE(StartPanel()->ActiveSelf());
}

// What a fresh process would read from the prefs file now.
std::string SavedTextOnDisk() {
    // A second, read-only store on the same file sees only what has been written out, whereas
    // Prefs could answer from memory.
    return engine::KeyValueStore(engine::Prefs::Store().FilePath(), engine::KeyValueAccess::ReadOnly)
        .GetString(PermanentStore::PrefsKey, "");
}

// A game killed right after a stage loads or is cleared comes back where it was: both are on
// disk in their own frame, well before the save of every second.
TEST_F(StageFlowTest, TheLoadedStageAndTheClearAreOnDiskInTheirOwnFrames) {
    // The record was put in place with stageIsInitialized false, so finding true on disk shows
    // that the load itself wrote it.
    Load({30, 100}, 1);
    EXPECT_NE(SavedTextOnDisk().find(R"("stageIndex":1,"stageIsInitialized":true)"), std::string::npos)
        << SavedTextOnDisk();
    CloseStartPanel();
    Money() = 100;
    StandAtGoal();
    // Up to fifty units a burst: the goal is passed in the frame of the second burst.
    for (int frame = 0; frame < 100 && !game->StageIsCleared(); ++frame) RunFrames(1, kStep);
    ASSERT_TRUE(game->StageIsCleared());
    // The last stage stays the last; it is loaded afresh.
    EXPECT_NE(SavedTextOnDisk().find(R"("stageIndex":1,"stageIsInitialized":false)"), std::string::npos)
        << SavedTextOnDisk();
}

// What the clear reports, in order: the stage's start, then its clear token, then its completion;
// the next stage reports its own start.
TEST_F(StageFlowTest, TheEventLogHoldsTheStartTheClearTokenAndTheCompletion) {
    Load({10, 100}, 0);
    CloseStartPanel();
    // Setting the count to the goal lets the frame check clear the stage without any selling. The
    // second that follows outlasts the 0.8 s before the clear panel opens, so its button is
    // pressed on an open panel.
    Sold() = 10;
    Run(1.0);
    game->gameClearPanel->OnClickNextStageButton();
    RunFrames(2, kStep);
    std::vector<std::string> lines;
    for (const engine::LoggedEvent& event : engine::EventLogReader::Read()) {
        lines.push_back(
            event.kind + " " +
            (event.kind == "progression" ? event.status + " " + event.progress : event.token + event.name));
    }
    // The exact count also rules out further events, such as a second clear. The token line is
    // checked only by its prefix, because the tokens themselves are compared in the parametrised
    // test below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "progression Start 1");
    EXPECT_EQ(lines[1].rfind("attribution ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "progression Complete 1");
    EXPECT_EQ(lines[3], "progression Start 2");
}

// Each of the first five stages reports its clear with a token of its own.
struct ClearToken {
    int stageIndex;
    const char* token;
};
// GoogleTest calls this to show the parameter in its messages. It finds the function through the
// type, so it must stay in the same namespace as ClearToken.
void PrintTo(const ClearToken& c, std::ostream* out) {
    *out << "stage index " << c.stageIndex << ", token " << c.token;
}
// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class StageClearTokenTest : public StageFlowTest, public ::testing::WithParamInterface<ClearToken> {};

TEST_P(StageClearTokenTest, TheClearOfAStageSendsThatStagesToken) {
    Load({10, 10, 10, 10, 10}, GetParam().stageIndex);
    ASSERT_EQ(game->NowStageNum(), GetParam().stageIndex + 1);
    CloseStartPanel();
    Sold() = 10;
    Run(0.1);
    ASSERT_TRUE(game->StageIsCleared());
    std::vector<std::string> tokens;
    for (const engine::LoggedEvent& event : engine::EventLogReader::Read()) {
        if (event.kind == "attribution") tokens.push_back(event.token);
    }
    // Comparing the whole list checks the token and also that it is sent just once.
    EXPECT_EQ(tokens, std::vector<std::string>{GetParam().token});
}

// The name generator turns index 0 into Stage1 and index 4 into Stage5. GoogleTest needs these
// names to be unique and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(FirstFiveStages, StageClearTokenTest,
                         ::testing::Values(ClearToken{0, "k3v9qa"}, ClearToken{1, "p7m2xd"},
                                           ClearToken{2, "w4n8te"}, ClearToken{3, "b6r1yh"},
                                           ClearToken{4, "f2j5uc"}),
                         [](const ::testing::TestParamInfo<ClearToken>& info) {
                             return "Stage" + std::to_string(info.param.stageIndex + 1);
                         });

TEST_F(StageFlowTest, AStageBeyondTheFifthSendsNoClearToken) {
    // Index 5 is the sixth stage, and a seventh goal keeps it from being the last one. The clear
    // must still report the start and the completion, only without a token between them.
    Load({10, 10, 10, 10, 10, 10, 10}, 5);
    CloseStartPanel();
    Sold() = 10;
    Run(0.1);
    ASSERT_TRUE(game->StageIsCleared());
    std::vector<std::string> kinds;
    for (const engine::LoggedEvent& event : engine::EventLogReader::Read())
        kinds.push_back(event.kind + event.status);
    EXPECT_EQ(kinds, (std::vector<std::string>{"progressionStart", "progressionComplete"}));
}

TEST_F(StageFlowTest, TheLastStageIsPlayedAgainWithItsRecordsReset) {
    Load({100, 20}, 1);
    ASSERT_EQ(game->NowStageNum(), 2);
    CloseStartPanel();
    // The whole 25 goes in one burst and passes the goal of 20. There is no third stage, so the
    // index stays at 1 and the reload brings the same stage back with nothing sold.
    Money() = 25;
    StandAtGoal();
    RunFrames(1, kStep);
    ASSERT_TRUE(game->StageIsCleared());
    EXPECT_EQ(Store().stageIndex, 1) << "the index stays on the last stage";
    Run(1.0);
    game->gameClearPanel->OnClickNextStageButton();
    RunFrames(2, kStep);
    Find();
    EXPECT_EQ(game->NowStageNum(), 2);
    EXPECT_EQ(Sold(), 0);
    EXPECT_FALSE(game->StageIsCleared());
}

// Three goals leave room for two steps of the index, 0 to 1 to 2. Were the frame check to fire
// again during the half second, the index would already be 2 before the direct call.
TEST_F(StageFlowTest, TheFrameCheckClearsOnceAndADirectCallClearsAgain) {
    Load({10, 20, 30});
    CloseStartPanel();
    Sold() = 10;
    RunFrames(1, kStep);
    ASSERT_TRUE(game->StageIsCleared());
    EXPECT_EQ(Store().stageIndex, 1);
    Run(0.5);
    EXPECT_EQ(Store().stageIndex, 1) << "the frame check does not clear twice";
    game->ClearStage();
    EXPECT_EQ(Store().stageIndex, 2);
}

// Timeline in seconds from both requests: the first focus holds from 0 to 2, the main camera is
// back at 2.1 and still live at 2.9, the second focus has begun by 3.1 and is over by 5.2. The
// character can move only in the gaps.
TEST_F(StageFlowTest, FocusRequestsWaitTheirTurnAndGiveControlBack) {
    Load({100});
    CloseStartPanel();
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    game->TemporarilyFocusTo(first->GetTransform(), 2.0f);
    game->TemporarilyFocusTo(second->GetTransform(), 2.0f);
    EXPECT_EQ(engine::VirtualCamera::FindLive(), game->facilityFocusCamera);
    EXPECT_EQ(game->facilityFocusCamera->follow.Get(), first->GetTransform());
    EXPECT_EQ(game->facilityFocusCamera->damping, Vector3(0.0f));
    EXPECT_FALSE(CanMove());

    Run(2.1);
    EXPECT_EQ(engine::VirtualCamera::FindLive(), game->mainCamera) << "the first focus is over";
    EXPECT_TRUE(CanMove());
    Run(0.8);
    EXPECT_EQ(game->FocusDuration(), 0.0f) << "the second waits duration + 1 = 3 s from its request";
    Run(0.2);
    EXPECT_EQ(engine::VirtualCamera::FindLive(), game->facilityFocusCamera);
    EXPECT_EQ(game->facilityFocusCamera->follow.Get(), second->GetTransform());
    EXPECT_FALSE(CanMove());
    Run(2.1);
    EXPECT_EQ(engine::VirtualCamera::FindLive(), game->mainCamera);
    EXPECT_TRUE(CanMove());
}

TEST_F(StageFlowTest, TheFocusCallbackComesAfterAShortFocusHasEnded) {
    Load({100});
    CloseStartPanel();
    bool called = false;
    game->TemporarilyFocusTo(GameObject::Create("Place")->GetTransform(), 1.0f, [&] { called = true; });
    // The focus lasts 1 s, so at 1.1 s the main camera is back while the callback is still due; by
    // 1.6 s it must have come.
    Run(1.1);
    EXPECT_EQ(engine::VirtualCamera::FindLive(), game->mainCamera);
    EXPECT_FALSE(called);
    Run(0.5);
    EXPECT_TRUE(called);
}

TEST_F(StageFlowTest, AreaEffectsComeFromThePoolOnePerPlace) {
    Load({100});
    auto activeEffects = [&] {
        std::vector<Vector3> places;
        for (engine::Transform* child : game->EffectrPool()->Children()) {
            // The pool holds copies of several effects, and a copy's name begins with its
            // template's name. Matching the start of the name picks out the area effects, and the
            // active flag leaves out those waiting for use.
            if (child->GetGameObject()->ActiveSelf() &&
                child->GetGameObject()->Name().find("AreaActivated") == 0)
                places.push_back(child->Position());
        }
        return places;
    };
    game->PlayAreaActivatedEffectsAt({});
    EXPECT_TRUE(activeEffects().empty());
    game->PlayAreaActivatedEffectsAt({Vector3(1.0f, 0.0f, 2.0f), Vector3(-3.0f, 0.0f, 4.0f)});
    const auto places = activeEffects();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(places[1], Vector3(-3.0f, 0.0f, 4.0f));
}

TEST_F(StageFlowTest, FinishedEffectsGoBackToThePoolSoALongSessionReusesThem) {
    Load({100});
    // Taken before any effect plays. Each round uses one activation effect and two area effects
    // and then waits 1 s, longer than their 0.8 s. The count can stay the same over 40 rounds only
    // if the copies made at load suffice and each one is freed in time.
    const std::size_t pooled = game->EffectrPool()->Children().size();
    for (int i = 0; i < 40; ++i) {
        game->PlayActivatedEffectAt(Vector3(static_cast<float>(i), 0.0f, 0.0f));
        game->PlayAreaActivatedEffectsAt({Vector3(0.0f), Vector3(1.0f)});
        Run(1.0);
    }
    EXPECT_EQ(game->EffectrPool()->Children().size(), pooled);
}

TEST_F(StageFlowTest, TheSettingsPanelHoldsTheCharacterWhileItIsOpen) {
    Load({100});
    CloseStartPanel();
    game->OpenConfigPanel();
    EXPECT_TRUE(game->configPanel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(CanMove());
    game->CloseConfigPanel();
    EXPECT_FALSE(game->configPanel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(CanMove());
}

TEST_F(StageFlowTest, GoingToTheBackgroundSavesAtOnce) {
    Load({100});
    Money() = 77;
    // No frame runs after the money changes, so the regular save has no chance to write it and the
    // 77 can only come from the pause.
    engine->SetApplicationPaused(true);
    EXPECT_NE(SavedText().find(R"("money":77)"), std::string::npos) << SavedText();
}

}  // namespace
