// The pointer as the game sees it, driven through the real frame loop: events go into the queue
// between frames and a probe component reads the state in its Update.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Input;
using engine::PointerEvent;
using engine::TouchPhase;
using engine::Vector2;

// Writes one line per Update: the primary pointer's flags (D down, H held, U up, - none), its
// position and the number of counted touches, e.g. "DH 10,20 t1".
class PointerProbe : public engine::Component {
public:
    // One entry for each Update, so the index is the frame number counted from the probe's
    // creation and a whole run can be compared with one list.
    std::vector<std::string> frames;

protected:
    void Update() override {
        std::ostringstream line;
        std::string flags;
        // The flags go in a fixed order. A press shows as "DH" because the button already counts
        // as held in the frame it goes down; a release shows as "U" alone because it no longer
        // does.
        if (Input::GetMouseButtonDown(0)) flags += 'D';
        if (Input::GetMouseButton(0)) flags += 'H';
        if (Input::GetMouseButtonUp(0)) flags += 'U';
        const Vector2 position = Input::MousePosition();
        line << (flags.empty() ? "-" : flags) << ' ' << position.x << ',' << position.y << " t"
             << Input::TouchCount();
        frames.push_back(line.str());
    }
};

class InputTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The probe exists before the first frame runs, so no frame goes unrecorded. The fixture
        // only borrows the pointer.
        probe = engine::GameObject::Create("probe")->AddComponent<PointerProbe>();
    }

    // Pushes script[i] before frame i, then runs `frames` frames in all.
    void Play(const std::vector<std::vector<PointerEvent>>& script, int frames) {
        // A script shorter than the run leaves quiet frames at the end, which is how a release is
        // seen to last one frame. Script entries past the last frame would not be pushed.
        for (int i = 0; i < frames; ++i) {
            if (i < static_cast<int>(script.size())) {
                for (const PointerEvent& event : script[static_cast<std::size_t>(i)]) Input::Push(event);
            }
            // Frames run one at a time so that each batch of events lands between two of them.
            RunFrames(1);
        }
    }

    PointerProbe* probe = nullptr;
};

PointerEvent Down(float x, float y) {
    return PointerEvent::MouseDown({x, y});
}
PointerEvent Up(float x, float y) {
    return PointerEvent::MouseUp({x, y});
}
PointerEvent Move(float x, float y) {
    return PointerEvent::MouseMove({x, y});
}
// The finger is an id and not a position in the touch list: the tests use ids such as 7 or 9 with
// a single finger down.
PointerEvent Began(int finger, float x, float y) {
    return PointerEvent::TouchBegan(finger, {x, y});
}
PointerEvent Moved(int finger, float x, float y) {
    return PointerEvent::TouchMoved(finger, {x, y});
}
PointerEvent Ended(int finger, float x, float y) {
    return PointerEvent::TouchEnded(finger, {x, y});
}

struct PointerCase {
    const char* name;
    // When false, a second finger is dropped from landing to lifting. It does not show up even
    // after the first finger has gone, as the trailing "t0" frames of that case demand.
    bool multiTouch;
    std::vector<std::vector<PointerEvent>> script;  // pushed before each frame
    // Its length also decides how many frames the case runs, so a trailing "-" line is what checks
    // that things have settled.
    std::vector<std::string> expected;              // what each frame's Update saw
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes; it has to stay in the namespace of PointerCase.
void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.name;
}

// InputTest is a plain fixture, so the parameter interface is mixed in here; TEST_P needs both.
class PointerSequenceTest : public InputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerSequenceTest, EachFrameSeesThePointerAsTheEventsLeftIt) {
    const PointerCase& c = GetParam();
    // Set before any event is pushed, since it decides what happens to a finger as it lands.
    Input::SetMultiTouchEnabled(c.multiTouch);
    Play(c.script, static_cast<int>(c.expected.size()));
    EXPECT_EQ(probe->frames, c.expected);
}

// A frame shows at most one press or release of the primary pointer, and later events wait: two
// clicks pushed together give down, up, down, up over four frames. Moves do not wait, so of (150,
// 90) and (160, 80) only the last is seen. A lifted finger is still counted in its release frame.
// A finger that was already down does not take over when the primary lifts; the next one to land
// does. The final lambda turns each name into a test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Input, PointerSequenceTest,
    ::testing::Values(
        PointerCase{"click_between_two_frames_is_down_then_up",
                    true,
                    {{Down(10, 20), Up(10, 20)}},
                    {"DH 10,20 t0", "U 10,20 t0", "- 10,20 t0"}},
        PointerCase{"two_clicks_between_two_frames_take_four_frames",
                    true,
                    {{Down(1, 1), Up(1, 1), Down(2, 2), Up(2, 2)}},
                    {"DH 1,1 t0", "U 1,1 t0", "DH 2,2 t0", "U 2,2 t0", "- 2,2 t0"}},
        PointerCase{
            "mouse_drag_over_frames",
            true,
            {{Down(100, 100)}, {Move(120, 100)}, {Move(150, 90), Move(160, 80)}, {}, {Up(170, 80)}},
            {"DH 100,100 t0", "H 120,100 t0", "H 160,80 t0", "H 160,80 t0", "U 170,80 t0", "- 170,80 t0"}},
        PointerCase{"tap_between_two_frames",
                    true,
                    {{Began(7, 30, 40), Ended(7, 31, 41)}},
                    {"DH 30,40 t1", "U 31,41 t1", "- 31,41 t0"}},
        PointerCase{"finger_drag_over_frames",
                    true,
                    {{Began(0, 10, 10)}, {Moved(0, 20, 10)}, {Moved(0, 30, 10)}, {Ended(0, 30, 10)}},
                    {"DH 10,10 t1", "H 20,10 t1", "H 30,10 t1", "U 30,10 t1", "- 30,10 t0"}},
        PointerCase{"second_finger_with_multi_touch_is_listed_but_does_not_steer",
                    true,
                    {{Began(1, 10, 10)},
                     {Began(2, 500, 500)},
                     {Moved(2, 600, 600)},
                     {Ended(1, 12, 12)},
                     {Ended(2, 0, 0)}},
                    {"DH 10,10 t1", "H 10,10 t2", "H 10,10 t2", "U 12,12 t2", "- 12,12 t1", "- 12,12 t0"}},
        PointerCase{"second_finger_without_multi_touch_is_ignored_for_its_whole_life",
                    false,
                    {{Began(1, 10, 10)},
                     {Began(2, 500, 500)},
                     {Ended(1, 12, 12)},
                     {Moved(2, 600, 600)},
                     {Ended(2, 0, 0)}},
                    {"DH 10,10 t1", "H 10,10 t1", "U 12,12 t1", "- 12,12 t0", "- 12,12 t0"}},
        PointerCase{"finger_landing_after_the_primary_lifted_becomes_primary",
                    true,
                    {{Began(1, 10, 10)}, {Began(2, 50, 50)}, {Ended(1, 10, 10)}, {Began(3, 90, 90)}},
                    {"DH 10,10 t1", "H 10,10 t2", "U 10,10 t2", "DH 90,90 t2"}},
        PointerCase{"lifting_one_finger_and_landing_another_between_frames_takes_two_frames",
                    true,
                    {{Began(1, 10, 10)}, {Ended(1, 10, 10), Began(2, 70, 70)}},
                    {"DH 10,10 t1", "U 10,10 t1", "DH 70,70 t1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, TouchPhasesAndDeltaFollowTheFinger) {
    struct Step {
        std::vector<PointerEvent> events;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // The phase sums up a whole frame. Landing at 100 and moving to 105 at once is still Began, at
    // the later position and with no delta. The next two moves are measured from the position of
    // the frame before, (105, 200) to (115, 180), giving (10, -20). A move to the same spot counts
    // as Stationary, and lifting elsewhere still reports its last delta.
    const std::vector<Step> steps = {
        {{Began(4, 100, 200), Moved(4, 105, 200)}, TouchPhase::Began, {105, 200}, {0, 0}},
        {{}, TouchPhase::Stationary, {105, 200}, {0, 0}},
        {{Moved(4, 110, 190), Moved(4, 115, 180)}, TouchPhase::Moved, {115, 180}, {10, -20}},
        {{Moved(4, 115, 180)}, TouchPhase::Stationary, {115, 180}, {0, 0}},
        {{Ended(4, 120, 180)}, TouchPhase::Ended, {120, 180}, {5, 0}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        for (const PointerEvent& event : steps[i].events) Input::Push(event);
        RunFrames(1);
        // An assertion, since GetTouch(0) throws when the list is empty.
        ASSERT_EQ(Input::TouchCount(), 1);
        const engine::Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 4);
        EXPECT_EQ(touch.phase, steps[i].phase);
        EXPECT_EQ(touch.position, steps[i].position);
        EXPECT_EQ(touch.deltaPosition, steps[i].delta);
    }
    // The ended touch was listed for one frame and must be gone in the next.
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ACanceledTouchReleasesThePrimaryPointer) {
    Input::Push(Began(1, 5, 5));
    RunFrames(1);
    Input::Push(PointerEvent::TouchCanceled(1, {6, 6}));
    RunFrames(1);
    // To code that reads only the primary pointer a cancel looks like an ordinary release; the
    // difference shows in the touch's phase.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, OtherButtonsDoNotPressThePrimaryPointer) {
    Input::Push(PointerEvent::MouseDown({3, 4}, 1));
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The flags stay empty but the position follows: the pointer's place is shared by all buttons.
    EXPECT_EQ(probe->frames.back(), "- 3,4 t0");
}

TEST_F(InputTest, EventsPushedDuringAFrameArriveInTheNext) {
    // The autoplay pushes from its Update; the press must not appear halfway through a frame.
    auto* pusher = engine::GameObject::Create("bot")->AddComponent<test::Recorder>(journal, "bot");
    // Captured by reference, so it has to outlive the frames run below. It limits the bot to one
    // press although its Update runs in both frames.
    bool pushed = false;
    pusher->onUpdate = [&](test::Recorder&) {
        if (pushed) return;
        pushed = true;
        Input::Push(Down(1, 2));
    };
    RunFrames(2);
    // The first frame makes the push and still shows the untouched state; the press arrives whole
    // in the second.
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"- 0,0 t0", "DH 1,2 t0"}));
}

TEST_F(InputTest, GoingToTheBackgroundReleasesWhatIsHeld) {
    Input::Push(Down(10, 10));
    Input::Push(Began(2, 40, 40));
    RunFrames(1);
    // Paused and resumed with no frame in between, so the release has to be remembered until the
    // next frame can show it.
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The cancelled finger stays listed for this one frame, which lets the game learn that it was
    // not lifted normally.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, SwitchingMultiTouchOffKeepsOnlyTheFirstFinger) {
    Input::Push(Began(1, 10, 10));
    Input::Push(Began(2, 20, 20));
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    Input::SetMultiTouchEnabled(false);
    // Checked without running a frame: the switch takes effect on the list at once.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The dropped finger is still on the glass and will lift at some point. That event must not
    // disturb the first finger, which stays listed and unmoved.
    Input::Push(Ended(2, 20, 20));
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, EventsForFingersThatAreNotDownAreLoggedAndIgnored) {
    // Installed before the pushes, so it catches the warnings whether they come on pushing or
    // while the frame runs.
    engine::LogCapture log;
    Input::Push(Moved(9, 1, 1));
    Input::Push(Began(3, 1, 1));
    Input::Push(Began(3, 2, 2));
    RunFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "touch-moved for finger 9, which is not down"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "touch-began for finger 3, which is already down"));
    ASSERT_EQ(Input::TouchCount(), 1);
    // The second landing of finger 3 was ignored, so the position is that of the first.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
}

TEST_F(InputTest, MisuseNamesTheArgument) {
    // Runs the call and hands back the parameter named by the exception. The fallback text is
    // wrapped in std::string because both returns must deduce the same type. Other exceptions pass
    // through and fail the test.
    auto paramOf = [](auto&& call) {
        try {
            call();
        } catch (const engine::ArgumentOutOfRangeException& error) {
            return error.ParamName();
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(paramOf([] { Input::GetMouseButton(3); }), "button");
    EXPECT_EQ(paramOf([] { Input::GetMouseButtonDown(-1); }), "button");
    // The bad button is reported to the caller inside this call, not in a later frame where its
    // origin would be hard to find.
    EXPECT_EQ(paramOf([] { Input::Push(PointerEvent::MouseDown({0, 0}, 5)); }), "button");
    // No finger is down, so even the first index is out of range.
    EXPECT_EQ(paramOf([] { Input::GetTouch(0); }), "index");
}

TEST_F(InputTest, ANewEngineStartsWithNoInputState) {
    Input::Push(Down(5, 5));
    Input::SetMultiTouchEnabled(false);
    RunFrames(1);
    // Input is reached through static calls, so a held button, the position or the multi-touch
    // setting could carry over into the next engine; all three were changed above to show that
    // they do not.
    StartEngine({});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(0, 0));
    EXPECT_TRUE(Input::MultiTouchEnabled());
}

// What an ad over the game does from its place right after the input: keeps the pointer away.
class Withholder final : public engine::Subsystem {
public:
    static constexpr engine::SubsystemSlot kSlot = engine::SubsystemSlot::Services;
    bool on = false;
    // Collects the events of all frames, copied because the input system's own list covers one
    // frame.
    std::vector<PointerEvent> seen;
    void EarlyUpdate() override {
        engine::InputSystem& input = engine::InputSystem::Get();
        // Copied before the pointer is withheld and whether or not it is, so the list can show
        // that withholding hides events from the game only.
        seen.insert(seen.end(), input.FrameEvents().begin(), input.FrameEvents().end());
        // Repeated in each frame while on is set; the request is not made just once.
        if (on) input.WithholdPointer();
    }
};

TEST_F(InputTest, AWithheldPointerLetsGoOfWhatWasHeldAndStaysAwayUntilEveryFingerIsUp) {
    // The engine takes ownership and returns a reference, through which the test flips the switch
    // between frames.
    auto& withholder = engine->AddSubsystem(std::make_unique<Withholder>());
    Input::Push(Began(1, 10, 10));
    RunFrames(1);
    withholder.on = true;
    RunFrames(1);  // the finger held from before lets go for the game
    Input::Push(Began(2, 20, 20));
    Input::Push(Moved(1, 15, 15));
    // The position goes on following finger 1 to (15, 15) while flags and touch count stay empty.
    RunFrames(1);
    // Off and on again, because rebuilding the touch list on a switch could bring the withheld
    // fingers back.
    Input::SetMultiTouchEnabled(false);
    Input::SetMultiTouchEnabled(true);
    EXPECT_EQ(Input::TouchCount(), 0) << "switching multi-touch showed the kept fingers";
    withholder.on = false;
    RunFrames(1);  // fingers still down: still kept
    Input::Push(Ended(1, 15, 15));
    Input::Push(Ended(2, 20, 20));
    // The lifts of both fingers give no "U": the game already saw its release when the withholding
    // began.
    RunFrames(2);
    Input::Push(Down(30, 30));
    RunFrames(1);
    // Seven frames: press, forced release, withheld with two fingers, switch off with fingers
    // down, two frames around the lifts, and the first new press, which gets through because no
    // finger is left from before.
    EXPECT_EQ(probe->frames,
              (std::vector<std::string>{"DH 10,10 t1", "U 10,10 t0", "- 15,15 t0", "- 15,15 t0", "- 15,15 t0",
                                        "- 15,15 t0", "DH 30,30 t0"}));
    EXPECT_EQ(withholder.seen,
              (std::vector<PointerEvent>{Began(1, 10, 10), Began(2, 20, 20), Moved(1, 15, 15),
                                         Ended(1, 15, 15), Ended(2, 20, 20), Down(30, 30)}))
        << "the one who withholds still sees every event";
}

}  // namespace
