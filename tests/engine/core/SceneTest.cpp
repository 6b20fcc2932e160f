// Scenes: loading by name at the end of the frame, objects kept across loads, and what a load
// takes with it.

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;
using test::Events;
using test::Journal;
using test::Recorder;

// Registers "Stage" for the tests to load. Its builder runs once for each load that takes effect,
// so builds tells a reload from a refused load.
class SceneTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Update is not among the four names, so the expected event lists stay the same however
        // many frames a test runs.
        journal.SetOnly({"Awake", "OnEnable", "Start", "OnDestroy"});
        // The stage: the controller is made first, then the player under a parent.
        engine->RegisterScene("Stage", [this] {
            ++builds;
            GameObject* controller = GameObject::Create("GameController");
            controller->SetTag("GameController");
            controller->AddComponent<Recorder>(journal, "game");
            GameObject* world = GameObject::Create("World");
            GameObject* player = GameObject::Create("Player");
            player->SetTag("Player");
            player->GetTransform()->SetParent(world->GetTransform(), false);
            auto* recorder = player->AddComponent<Recorder>(journal, "player");
            recorder->onAwake = [this](Recorder&) {
                // The whole scene exists when the first Awake runs.
                playerSawController = GameObject::FindWithTag("GameController") != nullptr;
            };
        });
    }

    int builds = 0;
    bool playerSawController = false;
};

TEST_F(SceneTest, ALoadTakesEffectAtTheEndOfTheFrameAndStartsBeforeTheFirstUpdate) {
    auto* loader = MakeRecorded("loader", journal);
    // The request is made in the first update only; without the check, a loader that survived
    // would ask again in each frame.
    loader->onUpdate = [](Recorder& self) {
        if (self.updates == 1) engine::SceneManager::LoadScene("Stage");
    };
    RunFrames(1);
    EXPECT_EQ(engine->ActiveSceneName(), "Stage");
    EXPECT_TRUE(playerSawController);
    // The old object is destroyed before the new scene's first Awake. Each new object gets Awake
    // and OnEnable together, in creation order, but Start waits for the next frame because this
    // frame's updates have already run.
    EXPECT_EQ(journal.Take(), (Events{"loader.Awake", "loader.OnEnable", "loader.Start", "loader.OnDestroy",
                                      "game.Awake", "game.OnEnable", "player.Awake", "player.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"game.Start", "player.Start"}));
}

TEST_F(SceneTest, ReloadingBuildsAFreshSceneAndKeepsMarkedObjects) {
    engine->LoadScene("Stage");
    RunFrames(1);
    GameObject* publisher = GameObject::Create("Publishing");
    auto* kept = publisher->AddComponent<Recorder>(journal, "publishing");
    GameObject* keptChild = GameObject::Create("AdTimer");
    keptChild->GetTransform()->SetParent(publisher->GetTransform(), false);
    engine::DontDestroyOnLoad(publisher);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // plain pointer could not.
    Ref<GameObject> oldController(GameObject::FindWithTag("GameController"));
    Ref<GameObject> keptChildRef(keptChild);
    // Lets the publisher get its Start over with, and the Take below empties the journal, so that
    // the later comparison holds only what the reload caused.
    RunFrames(1);
    journal.Take();

    // Asking for the scene that is already active still tears it down and builds it again: builds
    // goes from 1 to 2.
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
    RunFrames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldController) << "the old scene's objects are gone";
    ASSERT_NE(GameObject::FindWithTag("GameController"), nullptr);
    EXPECT_TRUE(keptChildRef) << "a kept object keeps its children";
    EXPECT_FALSE(kept->IsDestroyed());
    EXPECT_EQ(journal.Take(), (Events{"game.OnDestroy", "player.OnDestroy", "game.Awake", "game.OnEnable",
                                      "player.Awake", "player.OnEnable", "game.Start", "player.Start"}))
        << "the kept object is neither destroyed nor woken again; a load asked for between frames lands "
           "before the next frame, whose Start calls follow";
}

TEST_F(SceneTest, ALoadDropsTheDelayedCallsOfWhatItDestroysButNotOfWhatItKeeps) {
    engine->LoadScene("Stage");
    // The scene is built during this frame, so the controller looked up below exists only after
    // it.
    RunFrames(1);
    int sceneCalls = 0;
    int keptCalls = 0;
    auto* sceneComponent = GameObject::FindWithTag("GameController")->GetComponent<Recorder>();
    sceneComponent->DelayCall(0.5f, [&] { ++sceneCalls; });
    // Covers the second kind of delayed call, a repeating one found by its registered name. Both
    // kinds add to sceneCalls, so either one surviving the load would make it nonzero.
    sceneComponent->RegisterMethod("SavePermanentStore", [&] { ++sceneCalls; });
    sceneComponent->InvokeRepeating("SavePermanentStore", 0.5f, 0.5f);
    auto* keptComponent = MakeRecorded("kept", journal);
    engine::DontDestroyOnLoad(keptComponent->GetGameObject());
    keptComponent->DelayCall(0.5f, [&] { ++keptCalls; });

    engine->LoadScene("Stage");
    // Runs well past the 0.5 second delay. The kept call reaching 1 proves that the time has
    // passed, so a sceneCalls of 0 means the calls were dropped and not merely still waiting.
    RunFrames(60);
    EXPECT_EQ(sceneCalls, 0);
    EXPECT_EQ(keptCalls, 1);
}

TEST_F(SceneTest, ProcessWideListsOfReferencesSeeTheOldSceneGone) {
    // Pool roots live in a list that outlives scenes: after a reload the old entries read as
    // none, and a new root of the same name can be told apart from them.
    std::vector<Ref<GameObject>> poolRoots;
    // The builder appends on each load and nothing removes entries, so two loads leave two: the
    // first root, destroyed by the second load, and the live one.
    engine->RegisterScene("Pools",
                          [&] { poolRoots.emplace_back(GameObject::Create("CollectableItemPool")); });
    engine->LoadScene("Pools");
    RunFrames(1);
    engine->LoadScene("Pools");
    RunFrames(1);
    ASSERT_EQ(poolRoots.size(), 2u);
    EXPECT_FALSE(poolRoots[0]);
    ASSERT_TRUE(poolRoots[1]);
    EXPECT_EQ(poolRoots[1]->Name(), "CollectableItemPool");
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedWithAnError) {
    engine->LoadScene("Stage");
    RunFrames(1);
    engine::LogCapture log;
    engine->LoadScene("Stage 2");
    RunFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scene 'Stage 2' is not registered"));
    EXPECT_EQ(engine->ActiveSceneName(), "Stage");
    // Together with the unchanged name, a count still at 1 shows that the refused load neither
    // tore down the running stage nor rebuilt it.
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneTest, ABuilderThatThrowsKeepsWhatItMadeAndLogs) {
    engine::LogCapture log;
    // The object is made before the throw, so the test can tell a half-built scene that is kept
    // from one that is rolled back. The exception's text has to reach the log after the scene
    // name.
    engine->RegisterScene("Broken", [this] {
        GameObject::Create("made")->AddComponent<Recorder>(journal, "made");
        throw std::runtime_error("bed row 3 has no type");
    });
    engine->LoadScene("Broken");
    RunFrames(1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "scene 'Broken' stopped building: bed row 3 has no type"));
    // All three events fall in one frame because the load was asked for between frames: it lands
    // first, and the Start calls of that same frame follow.
    EXPECT_EQ(journal.Take(), (Events{"made.Awake", "made.OnEnable", "made.Start"}));
}

}  // namespace
