/*
 * Checks a slider's value rules, its change notifications and its response to the pointer. A
 * parameterized test covers clamping and rounding on a bare slider; the other tests place one on a
 * canvas, mostly through a shared helper that records notifications, and send pointer samples at
 * positions along the track. They then compare the value, the recorded changes and the layout of
 * the fill and handle.
 */
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Slider;
using engine::SliderDirection;

struct ValueCase {
    std::string name;
    float min;
    float max;
    bool wholeNumbers;
    float input;
    float value;
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes WithParamInterface and not TestWithParam, because UiTest already derives from the
// GoogleTest base class and a second copy of it would be ambiguous.
class SliderValue : public test::UiTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SliderValue, IsClampedToTheRangeAndRoundedForWholeNumbers) {
    const ValueCase& c = GetParam();
    auto* slider = engine::GameObject::Create("slider")->AddComponent<Slider>();
    // The maximum goes first so that in the 10 to 20 case the minimum rises to 10 under a maximum
    // already above it.
    slider->SetMaxValue(c.max);
    slider->SetMinValue(c.min);
    slider->SetWholeNumbers(c.wholeNumbers);
    slider->SetValue(c.input);
    EXPECT_FLOAT_EQ(slider->Value(), c.value);
}

// Whole numbers go to the nearest one, so 2.3 gives 2 and 2.7 gives 3, and the result stays in
// range: 9.6 ends at 5. In the shifted range an input of 5 is lifted to the minimum, 10.
INSTANTIATE_TEST_SUITE_P(Cases, SliderValue,
                         ::testing::Values(ValueCase{"inside", 0, 1, false, 0.25f, 0.25f},
                                           ValueCase{"below", 0, 1, false, -3, 0},
                                           ValueCase{"above", 0, 100, false, 250, 100},
                                           ValueCase{"whole_rounds_down", 0, 5, true, 2.3f, 2},
                                           ValueCase{"whole_rounds_up", 0, 5, true, 2.7f, 3},
                                           ValueCase{"whole_and_clamped", 0, 5, true, 9.6f, 5},
                                           ValueCase{"shifted_range", 10, 20, false, 5, 10}),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

class SliderTest : public test::UiTest {
protected:
    // A grade slider of the debug menu: a 1000-pixel track at x 40 with a fill and a handle,
    // its changes written to `changes`.
    Slider* MakeSlider(float max, bool wholeNumbers) {
        engine::Canvas* canvas = MakeCanvas();
        auto* root = Place("slider", canvas, 40, 500, 1000, 40);
        root->GetGameObject()->AddComponent<engine::Image>();
        auto* slider = root->GetGameObject()->AddComponent<Slider>();
        auto* fillArea = Fill("Fill Area", root);
        slider->fillRect = Fill("Fill", fillArea);
        auto* handleArea = Fill("Handle Slide Area", root);
        auto* handle = Fill("Handle", handleArea);
        handle->SetSizeDelta({20, 0});
        slider->handleRect = handle;
        slider->SetMaxValue(max);
        slider->SetWholeNumbers(wholeNumbers);
        // Added after the range is set up, so nothing from the setup can land in the list the
        // tests compare.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        RunFrames(1);
        return slider;
    }
    // Screen x of a point on the track: a fraction of 0.23 is pixel 270. It repeats the position
    // and width given to Place, so the two must change together.
    float At(float fraction) const { return 40 + 1000 * fraction; }

    std::vector<float> changes;
};

// The first 4 is told and its repeat is not. The silent 6 makes the next SetValue(6) no change.
// Cutting the maximum to 5 pulls 6 down to 5, which is told, and 99 clamps to the 5 already held.
TEST_F(SliderTest, NotifiesOnlyRealChanges) {
    Slider* slider = MakeSlider(10, false);
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValueWithoutNotify(6);
    slider->SetValue(6);
    slider->SetMaxValue(20);  // the value stands: nothing to tell
    slider->SetMaxValue(5);   // the value is cut to the new maximum
    slider->SetValue(99);     // already at the maximum
    EXPECT_EQ(changes, (std::vector<float>{4, 5}));
}

// With a range of 0 to 10, the press at 0.23 of the track is 2.3 and rounds to 2, and the move to
// 0.78 is 7.8 and rounds to 8. Pixel 2000 lies past the track's end at 1040, so the value stops at
// 10.
TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrack) {
    Slider* slider = MakeSlider(10, true);
    Press({At(0.23f), 520});
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    MoveTo({At(0.27f), 520});  // 40 pixels on: still rounds to 3
    MoveTo({At(0.78f), 600});  // off the track's height: only the length counts
    EXPECT_FLOAT_EQ(slider->Value(), 8);
    MoveTo({2000, 520});
    Release({2000, 520});
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_EQ(changes, (std::vector<float>{2, 3, 8, 10}));

    // The fill reaches the value and the handle sits on it.
    slider->SetValue(4);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.4f);
    // The handle is judged by its centre, which must be at pixel 440 for the value 4 of 10.
    const engine::PixelRect handle = slider->handleRect->ScreenRect();
    EXPECT_NEAR(handle.x + handle.width / 2, At(0.4f), 1e-2f);
}

TEST_F(SliderTest, FollowsTheFingerAtOnceWithoutADragThreshold) {
    Slider* slider = MakeSlider(1, false);
    Press({At(0.5f), 520});
    MoveTo({At(0.5f) + 3, 520});
    EXPECT_NEAR(slider->Value(), 0.503f, 1e-4f);
}

// A point 0.23 from the left is 0.77 from the right, so the value is 7.7, rounded to 8. The fill
// grows from the right edge and covers 0.2 to 1.
TEST_F(SliderTest, ReversedDirectionsCountFromTheOtherEnd) {
    Slider* slider = MakeSlider(10, true);
    slider->SetDirection(SliderDirection::RightToLeft);
    Press({At(0.23f), 520});
    Release({At(0.23f), 520});
    EXPECT_FLOAT_EQ(slider->Value(), 8);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMin().x, 0.2f);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 1.0f);
}

// The fill is assigned to a plain field after the value is set, so it is the frame that must lay
// it out: half of 1000 pixels is 500.
TEST_F(SliderTest, AFillWiredAfterTheSliderWokeShowsTheValueByTheFirstFrame) {
    engine::Canvas* canvas = MakeCanvas();
    auto* root = Place("slider", canvas, 0, 0, 1000, 40);
    auto* slider = root->GetGameObject()->AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    slider->fillRect = Fill("Fill", root);
    RunFrames(1);
    EXPECT_TRUE(test::RectNear(slider->fillRect->ScreenRect(), {0, 0, 500, 40}));
}

// Sends a whole gesture, since the press, the drag or the release could each have moved the value
// from its starting 0.
TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    Slider* slider = MakeSlider(10, true);
    slider->SetInteractable(false);
    Press({At(0.5f), 520});
    MoveTo({At(0.9f), 520});
    Release({At(0.9f), 520});
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
