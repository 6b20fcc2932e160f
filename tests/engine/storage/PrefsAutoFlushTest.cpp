// The prefs go to disk by themselves while the game runs: about once a second of real time,
// when the app is paused and when it quits. Driven through the real frame loop.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsAutoFlush.h"
#include "tests/engine/storage/KeyValueTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::Prefs;

// Saves the progress record when the app is paused or quits, as the game does.
class SavesProgress : public engine::Component {
public:
    std::string text = "progress";

protected:
    void OnApplicationPause(bool paused) override {
        if (paused) Prefs::SetString("PermanentStore", text + " at pause");
    }
    void OnApplicationQuit() override { Prefs::SetString("PermanentStore", text + " at quit"); }
};

class PrefsAutoFlushTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Application::SetPersistentDataPath(dir.Path());
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        engine::ProcessState::ResetAll();
    }

    std::string OnDisk(const std::string& key) { return test::StringOnDisk(Prefs::DefaultFilePath(), key); }

    test::TempDir dir;

private:
};

TEST_F(PrefsAutoFlushTest, PausingSavesWhatTheGameWroteOnPauseAndResumingDoesNot) {
    engine::GameObject::Create("Game")->AddComponent<SavesProgress>();
    Prefs::SetString("ConfigStore", "settings");
    RunFrames(10);
    EXPECT_EQ(OnDisk("ConfigStore"), "<missing>");

    engine->SetApplicationPaused(true);
    EXPECT_EQ(OnDisk("ConfigStore"), "settings");
    EXPECT_EQ(OnDisk("PermanentStore"), "progress at pause");

    engine->SetApplicationPaused(false);
    Prefs::SetString("ConfigStore", "after resume");
    RunFrames(1);
    EXPECT_EQ(OnDisk("ConfigStore"), "settings");
}

TEST_F(PrefsAutoFlushTest, QuittingSavesWhatTheGameWroteOnQuit) {
    engine::GameObject::Create("Game")->AddComponent<SavesProgress>();
    Prefs::SetFloat("DebugTimer__TotalTime", 3.0f);
    RunFrames(3);
    engine->Shutdown();
    EXPECT_EQ(OnDisk("PermanentStore"), "progress at quit");
    engine::KeyValueStore reader(Prefs::DefaultFilePath(), engine::KeyValueAccess::ReadOnly);
    EXPECT_EQ(reader.GetFloat("DebugTimer__TotalTime"), 3.0f);
}

TEST_F(PrefsAutoFlushTest, AChangeReachesTheDiskAfterOneSecondOfRealTime) {
    Prefs::SetString("PermanentStore", "first");
    RunFrames(59);
    EXPECT_EQ(OnDisk("PermanentStore"), "<missing>");
    RunFrames(1);
    EXPECT_EQ(OnDisk("PermanentStore"), "first");

    // Idle for a while: the next change goes out at the end of its frame.
    RunFrames(120);
    Prefs::SetString("PermanentStore", "after idling");
    RunFrames(1);
    EXPECT_EQ(OnDisk("PermanentStore"), "after idling");
}

// The game writes every frame (the debug timer does, ten times a second); the disk then
// lags by at most a second and is written at most once a second, whether or not game time
// runs.
class PrefsAutoFlushRateTest : public PrefsAutoFlushTest, public ::testing::WithParamInterface<float> {};

TEST_P(PrefsAutoFlushRateTest, WritesAtMostOnceASecondAndLagsAtMostASecond) {
    engine->SetTimeScale(GetParam());
    double lastWrite = -1.0;
    std::string previous = "<missing>";
    for (int frame = 1; frame <= 200; ++frame) {
        Prefs::SetString("frame", std::to_string(frame));
        RunFrames(1);
        const double now = engine->RealtimeSinceStartup();
        const std::string stored = OnDisk("frame");
        if (stored != previous) {
            if (lastWrite >= 0.0) {
                EXPECT_GE(now - lastWrite, 1.0 - 1e-6) << "frame " << frame;
            }
            lastWrite = now;
            previous = stored;
        }
        if (now < 1.0 - 1e-6) continue;  // nothing is due before the first second
        ASSERT_NE(stored, "<missing>") << "nothing saved after " << now << " s";
        // The value on disk was set at most a second (60 frames) ago.
        EXPECT_LE(frame - std::stoi(stored), 60) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PrefsAutoFlushRateTest, ::testing::Values(1.0f, 0.0f));

TEST_F(PrefsAutoFlushTest, EveryNewEngineGetsItsOwnAutoFlush) {
    Prefs::SetString("ConfigStore", "first engine");
    EXPECT_NE(engine::PrefsAutoFlush::Find(), nullptr);

    // The store stays open across engines; the new engine starts without the flusher ...
    StartEngine({});
    EXPECT_EQ(engine::PrefsAutoFlush::Find(), nullptr);
    // ... and the next use of the prefs puts it back.
    Prefs::SetString("ConfigStore", "second engine");
    engine->SetApplicationPaused(true);
    EXPECT_EQ(OnDisk("ConfigStore"), "second engine");
}

}  // namespace
