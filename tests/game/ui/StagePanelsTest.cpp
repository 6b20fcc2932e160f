// The start and clear panels that frame a stage, and the opening rule all three stage panels
// share, driven through the frame loop.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/WorldMapPanel.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

// Opens the start, clear and world map panels and checks which callback runs, when and how often,
// and then the timing of the clear panel's stamp. A panel begins on an inactive object; Open
// activates it and keeps the callback until the player acts, by closing the start panel or by
// pressing the next-stage button on the other two. Callbacks are counted and not just flagged, so
// that a second call shows. The stamp tests measure time in whole frames from the latest opening.
const std::vector<std::pair<int, int>> kGoal = {{0, 1000}};

// A closed panel object with the panel component on it.
template <class PanelT>
PanelT* MakePanel(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    auto* panel = object->AddComponent<PanelT>();
    // Done after the component is added, so the panel has already been enabled and disabled once
    // when a test first opens it; that round must not count as an opening.
    object->SetActive(false);
    return panel;
}

// Matches part of the message, so text around it does not matter, and looks at warnings only. The
// count tells one warning from two, which a plain search would not.
int CountWarnings(const engine::LogCapture& log, const std::string& text) {
    int count = 0;
    for (const engine::LogEntry& entry : log.Entries()) {
        if (entry.level == LogLevel::Warning && entry.message.find(text) != std::string::npos) ++count;
    }
    return count;
}

class StagePanelsTest : public test::EngineTest {};

// Each panel: how to open it with a callback, and what the player does that runs the callback.
struct PanelCase {
    const char* name;
    std::function<GameObject*(std::function<void()>)> open;  // returns the panel's object
    std::function<void()> act;
};

TEST_F(StagePanelsTest, OpeningAnOpenPanelWarnsOnceAndTheNewCallbackReplacesTheOld) {
    // The table is built once while these are still null, and each pass fills them with new
    // panels. The lambdas therefore capture them by reference; a copy would stay null.
    GameStartPanel* start = nullptr;
    GameClearPanel* clear = nullptr;
    WorldMapPanel* map = nullptr;
    const PanelCase cases[] = {
        {"GameStartPanel",
         [&](std::function<void()> callback) {
             start->Open(0, kGoal, std::move(callback));
             return start->GetGameObject();
         },
         [&] { start->GetGameObject()->SetActive(false); }},
        {"GameClearPanel",
         [&](std::function<void()> callback) {
             clear->Open(0, kGoal, std::move(callback));
             return clear->GetGameObject();
         },
         [&] { clear->OnClickNextStageButton(); }},
        {"WorldMapPanel",
         [&](std::function<void()> callback) {
             map->Open(0, std::move(callback));
             return map->GetGameObject();
         },
         [&] { map->OnClickNextStageButton(); }},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine({});
        start = MakePanel<GameStartPanel>("GameStartPanel");
        clear = MakePanel<GameClearPanel>("GameClearPanel");
        map = MakePanel<WorldMapPanel>("WorldMapPanel");
        // The map needs a state to put its stamp on.
        GameObject* state = GameObject::Create("Maine");
        state->GetTransform()->SetParent(map->GetTransform(), false);
        map->states = {engine::RectTransform::Ensure(*state)};

        // Capturing starts once the panels are built, so the total of one warning below covers the
        // two openings and nothing logged during the setup.
        engine::LogCapture log;
        // The message says that a panel already open was opened again. It has to match the panel's
        // own text exactly, with the case's name in the middle.
        const std::string warning = std::string("すでに開かれている ") + c.name + " をさらに Open しました";
        int first = 0, second = 0;
        GameObject* object = c.open([&] { ++first; });
        RunFrames(1);
        EXPECT_TRUE(object->ActiveSelf()) << "opening activates the panel";
        EXPECT_EQ(CountWarnings(log, warning), 0) << "opening a closed panel is no misuse";

        c.open([&] { ++second; });
        RunFrames(1);
        EXPECT_EQ(CountWarnings(log, warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "nothing else is said";
        EXPECT_TRUE(object->ActiveSelf());

        // The first counter is read only now, so it covers both moments at which the old callback
        // could wrongly run: when it was replaced and when the player acts.
        c.act();
        EXPECT_EQ(first, 0) << "the first callback was replaced";
        EXPECT_EQ(second, 1);
    }
}

TEST_F(StagePanelsTest, StartPanelClosedByItsContentCallsBackOnceAndStaysClosed) {
    struct Case {
        const char* how;
        std::function<void(GameStartPanel&)> close;
    };
    // Both routes have to end the same way. Disabling only the component leaves the object active,
    // so the panel has to deactivate it itself.
    const Case cases[] = {
        {"its object deactivated", [](GameStartPanel& panel) { panel.GetGameObject()->SetActive(false); }},
        {"the component disabled", [](GameStartPanel& panel) { panel.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        StartEngine({});
        GameStartPanel* panel = MakePanel<GameStartPanel>("GameStartPanel");
        int closed = 0;
        panel->Open(2, kGoal, [&] { ++closed; });
        RunFrames(3);
        EXPECT_EQ(closed, 0) << "an open panel holds the game";

        c.close(*panel);
        // No frame is run in between, so the callback has to come within the closing call. When
        // the disabled component deactivates its object, closing could be noticed twice; the count
        // of 1 rules that out.
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(panel->GetGameObject()->ActiveSelf()) << "closing deactivates the panel";
        RunFrames(3);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(StagePanelsTest, StartPanelWithoutCallbackClosesQuietlyAndOneTakenDownWithItsSceneDoesNotCallBack) {
    GameStartPanel* quiet = MakePanel<GameStartPanel>("Quiet");
    // Opened with no goals and an empty callback. Calling an empty std::function throws, so the
    // panel has to test it before closing can run it.
    quiet->Open(0, {}, {});
    RunFrames(1);
    quiet->GetGameObject()->SetActive(false);
    EXPECT_FALSE(quiet->GetGameObject()->ActiveSelf());

    // The next stage reloads the scene, and a panel still open goes with everything else: the
    // player did not close it, and what the callback would switch on is going too.
    GameStartPanel* open = MakePanel<GameStartPanel>("StillOpen");
    int closed = 0;
    open->Open(0, kGoal, [&] { ++closed; });
    RunFrames(1);
    engine::Destroy(open->GetGameObject());
    // The frame lets the destruction take place before the counter is read. Destroying ends the
    // panel's activity as closing does, yet must not be taken for it.
    RunFrames(1);
    EXPECT_EQ(closed, 0);
}

// The clear panel of the stage scene in miniature: the content that shakes, the stamp on it.
class GameClearPanelTest : public test::EngineTest {
protected:
    // Frames of a hundredth of a second, so the panel's times fall on whole frames.
    static constexpr double kStep = 0.01;

    void SetUp() override {
        test::EngineTest::SetUp();
        GameObject* object = GameObject::Create("GameClearPanel");
        GameObject* content = GameObject::Create("Content");
        content->GetTransform()->SetParent(object->GetTransform(), false);
        stamp = GameObject::Create("Stamp");
        // The stamp sits inside the content that shakes. Both helpers below read local scales, so
        // the shake does not show up in the stamp's figure.
        stamp->GetTransform()->SetParent(content->GetTransform(), false);
        panel = object->AddComponent<GameClearPanel>();
        panel->stamp = stamp;
        panel->shakingScreenContainer = content->GetTransform();
        object->SetActive(false);
    }

    // Runs frames until `seconds` after the opening.
    void RunTo(double seconds) {
        // Rounded to the nearest frame, because a quotient a hair below a whole number would lose
        // one if cut off. Only the missing frames are run: from 0.39 to 0.40 that is one. Times
        // within one opening must therefore not go backwards.
        const int frames = static_cast<int>(std::lround(seconds / kStep)) - _frames;
        RunFrames(frames, kStep);
        _frames += frames;
    }
    void OpenNow() {
        panel->Open(0, kGoal, [this] { ++nextClicks; });
        // Times given to RunTo count from this opening, so a reopened panel is measured from zero
        // again.
        _frames = 0;
    }
    float StampScale() const { return stamp->GetTransform()->LocalScale().x; }
    float ContentScale() const { return panel->shakingScreenContainer->LocalScale().x; }

    GameClearPanel* panel = nullptr;
    GameObject* stamp = nullptr;
    int nextClicks = 0;

private:
    int _frames = 0;
};

TEST_F(GameClearPanelTest, StampWaitsFallsForThreeTenthsAndTheScreenGivesUnderItWhenItLands) {
    OpenNow();
    EXPECT_FALSE(stamp->ActiveSelf()) << "hidden from the moment the panel opens";
    RunTo(0.39);
    EXPECT_FALSE(stamp->ActiveSelf()) << "still hidden just before 0.4 s";
    EXPECT_FLOAT_EQ(ContentScale(), 1.0f);

    RunTo(0.40);
    ASSERT_TRUE(stamp->ActiveSelf()) << "shown at 0.4 s";
    EXPECT_FLOAT_EQ(StampScale(), 3.3f) << "it starts at 3.3 times its size at once";
    EXPECT_FLOAT_EQ(stamp->GetTransform()->LocalScale().z, 3.3f);

    // InCubic: slow at first, fastest at the end.
    RunTo(0.55);
    const float halfway = StampScale();
    // Halfway through the fall an InCubic ease has covered 0.5 cubed, or 0.125, of the way from
    // 3.3 to 1, which gives about 3.01. A linear fall would be at 2.15 and fail.
    EXPECT_GT(halfway, 2.9f);
    EXPECT_LT(halfway, 3.2f);
    RunTo(0.69);
    EXPECT_GT(StampScale(), 1.0f) << "still in the air";
    EXPECT_FLOAT_EQ(ContentScale(), 1.0f) << "no shake before it lands";

    // One frame past the landing, so the shake has had a frame of its own to move the content.
    RunTo(0.71);
    EXPECT_FLOAT_EQ(StampScale(), 1.0f) << "landed at 0.7 s";
    EXPECT_LT(ContentScale(), 1.0f) << "the shake begins as it lands";

    RunTo(0.78);
    // Read one frame after the deepest point at 0.77 s; the tolerance allows for the little it has
    // sprung back by then.
    EXPECT_NEAR(ContentScale(), 0.985f, 2e-3f) << "pressed in 0.07 s after the landing";
    RunTo(0.84);
    EXPECT_GT(ContentScale(), 0.985f) << "springing back";
    RunTo(0.86);
    EXPECT_FLOAT_EQ(ContentScale(), 1.0f) << "back to rest 0.14 s after the landing";
    // Resting scales alone would not show a tween that is still running with nothing left to move.
    EXPECT_FALSE(engine::Tweens::IsTweening(panel->shakingScreenContainer));
    EXPECT_FALSE(engine::Tweens::IsTweening(stamp->GetTransform()));
}

TEST_F(GameClearPanelTest, ClosedMidFallItOpensAgainFromTheStartWithEverythingAtRest) {
    OpenNow();
    RunTo(0.5);
    ASSERT_GT(StampScale(), 1.5f);
    panel->GetGameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(StampScale(), 1.0f);
    // The old fall would have landed at 0.7 s. These 0.3 s carry the clock from 0.5 s past that
    // point while the panel is closed, so a fall left running would come to light.
    RunFrames(30, kStep);

    OpenNow();
    EXPECT_FALSE(stamp->ActiveSelf());
    RunTo(0.39);
    EXPECT_FALSE(stamp->ActiveSelf()) << "the new opening counts its own 0.4 s";
    EXPECT_FLOAT_EQ(ContentScale(), 1.0f) << "the old fall never lands";
    RunTo(0.40);
    EXPECT_FLOAT_EQ(StampScale(), 3.3f);
    RunTo(0.71);
    EXPECT_FLOAT_EQ(StampScale(), 1.0f);
}

TEST_F(GameClearPanelTest, NextStageButtonRunsTheCallbackOfTheOpening) {
    // The callback is still empty here, and the button has to put up with that.
    panel->OnClickNextStageButton();  // before any opening: nothing to do
    OpenNow();
    RunTo(1.0);
    EXPECT_EQ(nextClicks, 0) << "the panel waits for the player";
    panel->OnClickNextStageButton();
    // A press does not use up the callback, so two presses count 2, unlike the start panel, which
    // calls back once per closing.
    panel->OnClickNextStageButton();
    EXPECT_EQ(nextClicks, 2);
}

}  // namespace
