/*
 * Sends presses, moves and releases through the event system and checks which object hears them. A
 * parameterized test varies what lies over one button and counts its clicks. The other tests
 * follow clicks, drags, throwing listeners, destroyed objects and world-space canvases. A recorder
 * component writes the drag gesture as text, so both the order of the calls and their positions
 * can be compared in one go.
 */
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::PointerEventData;
using engine::Vector2;

// A game component that hears the whole gesture, like the joystick's full-screen panel.
class GestureRecorder final : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
public:
    // Keeps a reference to the test's own list, so that list must outlive the component's last
    // event.
    explicit GestureRecorder(std::vector<std::string>& journal) : _journal(journal) {}
    void OnPointerDown(PointerEventData& e) override { Note("down", e.position); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e.position); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e.position); }
    void OnDrag(PointerEventData& e) override { Note("drag", e.position); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e.position); }

private:
    // Coordinates are cut to whole pixels, which keeps the expected strings short and free of
    // float formatting.
    void Note(const char* what, Vector2 at) {
        _journal.push_back(std::string(what) + " " + std::to_string(int(at.x)) + "," +
                           std::to_string(int(at.y)));
    }
    std::vector<std::string>& _journal;
};

// One button under the pointer at (150, 150), a cover image over it (inactive until a case
// switches it on) and a second canvas holding another cover (also off).
struct Scene {
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Image* cover = nullptr;
    Canvas* otherCanvas = nullptr;
    Image* otherCover = nullptr;
    // The button's counter points straight at this field, so the scene has to stay in place while
    // the button can still be clicked.
    int clicks = 0;
};

struct ClickCase {
    std::string name;
    // Runs once the whole scene is built, with both covers inactive, and before the frame that
    // precedes the tap. A case therefore states only what differs from a free button.
    std::function<void(Scene&)> arrange;
    bool clicked;
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class ClickReaches : public test::UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickReaches, TheTopmostButtonUnderThePointer) {
    Scene scene;
    scene.canvas = MakeCanvas(1080, 1920, "HUD");
    scene.button = MakeButton("buy", scene.canvas, 100, 100, 100, 100, &scene.clicks);
    // Made after the button under the same parent, so it lies on top once active. It spans 50 to
    // 350 both ways and covers the tap at (150, 150).
    scene.cover = Place("cover", scene.canvas, 50, 50, 300, 300)->GetGameObject()->AddComponent<Image>();
    scene.cover->GetGameObject()->SetActive(false);
    scene.otherCanvas = GameObject::Create("Popup")->AddComponent<Canvas>();
    scene.otherCover =
        Place("popup cover", scene.otherCanvas, 0, 0, 1080, 1920)->GetGameObject()->AddComponent<Image>();
    scene.otherCover->GetGameObject()->SetActive(false);
    GetParam().arrange(scene);
    RunFrames(1);

    Tap({150, 150});
    EXPECT_EQ(scene.clicks, GetParam().clicked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickReaches,
    ::testing::Values(
        ClickCase{"free_button", [](Scene&) {}, true},
        ClickCase{"covered_by_a_later_image", [](Scene& s) { s.cover->GetGameObject()->SetActive(true); },
                  false},
        ClickCase{"cover_that_is_no_raycast_target",
                  [](Scene& s) {
                      s.cover->GetGameObject()->SetActive(true);
                      // The image still shows, but the pointer looks through it to the button.
                      s.cover->raycastTarget = false;
                  },
                  true},
        ClickCase{"cover_image_switched_off",
                  [](Scene& s) {
                      s.cover->GetGameObject()->SetActive(true);
                      // Switches off the image component while its object stays active. An image
                      // that is not drawn must not catch the pointer either.
                      s.cover->SetEnabled(false);
                  },
                  true},
        ClickCase{"cover_in_a_group_that_lets_raycasts_through",
                  [](Scene& s) {
                      s.cover->GetGameObject()->SetActive(true);
                      // The image remains a raycast target itself, so it is the group's setting
                      // that lets the tap through.
                      s.cover->GetGameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
                  },
                  true},
        ClickCase{"earlier_sibling_image_under_the_button",
                  [](Scene& s) {
                      s.cover->GetGameObject()->SetActive(true);
                      // Sibling order decides what is on top within a canvas, so the first sibling
                      // lies under the button although it was made later.
                      s.cover->GetTransform()->SetAsFirstSibling();
                  },
                  true},
        ClickCase{"button_not_interactable", [](Scene& s) { s.button->SetInteractable(false); }, false},
        ClickCase{"button_component_disabled", [](Scene& s) { s.button->SetEnabled(false); }, false},
        ClickCase{"button_object_inactive", [](Scene& s) { s.button->GetGameObject()->SetActive(false); },
                  false},
        ClickCase{"button_in_a_group_that_is_not_interactable",
                  [](Scene& s) {
                      // The button's own flag stays on. The group on the same object is enough to
                      // stop the click.
                      s.button->GetGameObject()->AddComponent<engine::CanvasGroup>()->interactable = false;
                  },
                  false},
        ClickCase{"button_face_is_no_raycast_target",
                  [](Scene& s) { s.button->GetComponent<Image>()->raycastTarget = false; }, false},
        ClickCase{"covered_by_a_canvas_of_higher_sorting_order",
                  [](Scene& s) {
                      s.otherCover->GetGameObject()->SetActive(true);
                      // The button's canvas keeps the default order, so 1 lifts the popup's cover
                      // above it.
                      s.otherCanvas->sortingOrder = 1;
                  },
                  false},
        ClickCase{"canvas_of_lower_sorting_order_stays_under",
                  [](Scene& s) {
                      s.otherCover->GetGameObject()->SetActive(true);
                      // The popup canvas was made later, which would put it on top at equal order.
                      // The lower order outweighs that.
                      s.otherCanvas->sortingOrder = -1;
                  },
                  true},
        ClickCase{"equal_sorting_order_the_later_canvas_is_on_top",
                  [](Scene& s) { s.otherCover->GetGameObject()->SetActive(true); }, false},
        ClickCase{"covering_canvas_switched_off",
                  [](Scene& s) {
                      s.otherCover->GetGameObject()->SetActive(true);
                      // The cover itself stays active and enabled, so switching off its canvas
                      // alone has to take it out of the hit test.
                      s.otherCanvas->SetEnabled(false);
                  },
                  true}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

class EventSystemTest : public test::UiTest {};

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    Canvas* canvas = MakeCanvas();
    int leftClicks = 0;
    int rightClicks = 0;
    MakeButton("left", canvas, 0, 0, 100, 100, &leftClicks);
    MakeButton("right", canvas, 200, 0, 100, 100, &rightClicks);

    Press({50, 50});
    // The pointer comes up over a different button than it went down on, so neither of the two
    // counts a click.
    Release({250, 50});
    EXPECT_EQ(leftClicks + rightClicks, 0);

    // Wandering off and coming back before the release is still a click.
    Press({50, 50});
    MoveTo({250, 50});
    MoveTo({60, 40});
    Release({60, 40});
    EXPECT_EQ(leftClicks, 1);

    // Press and release inside one sample: a quick tap.
    Events().SubmitPointer(true, true, true, {250, 50});
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(EventSystemTest, AFullScreenPanelGetsTheWholeDragWhereverTheFingerGoes) {
    Canvas* canvas = MakeCanvas();
    std::vector<std::string> gesture;
    GameObject* panel = Fill("Joystick", canvas)->GetGameObject();
    // A fully transparent image still takes hits, so the panel can be invisible and yet catch the
    // pointer.
    panel->AddComponent<Image>()->color = engine::Color::Clear();
    panel->AddComponent<GestureRecorder>(gesture);
    int clicks = 0;
    // Made after the panel in the same canvas, so it lies above it.
    MakeButton("settings", canvas, 900, 1800, 100, 100, &clicks);

    Press({100, 100});
    MoveTo({105, 100});  // within the drag threshold: no drag yet
    // 30 pixels from the press is past the threshold. The drag begins here, and the same sample is
    // also delivered as its first drag call.
    MoveTo({130, 100});
    MoveTo({160, 120});
    MoveTo({160, 120});    // no movement: no drag call
    Release({2000, -50});  // lifted off the screen's edge
    // The release itself moved the pointer, so a last drag comes first, then the up and then the
    // end. The positions go beyond the screen unclamped, and the drag stays with the panel that
    // took the press.
    EXPECT_EQ(gesture,
              (std::vector<std::string>{"down 100,100", "begin 130,100", "drag 130,100", "drag 160,120",
                                        "drag 2000,-50", "up 2000,-50", "end 2000,-50"}));

    // A button over the panel keeps its presses to itself.
    gesture.clear();
    Tap({950, 1850});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(gesture.empty());
}

TEST_F(EventSystemTest, ADragTakenByAnEnclosingPanelCancelsTheClick) {
    Canvas* canvas = MakeCanvas();
    std::vector<std::string> gesture;
    GameObject* scroll = Place("scroll", canvas, 0, 0, 600, 600)->GetGameObject();
    scroll->AddComponent<Image>();
    scroll->AddComponent<GestureRecorder>(gesture);
    int clicks = 0;
    Button* button =
        MakeButton("item", scroll->GetComponent<engine::RectTransform>(), 100, 100, 200, 200, &clicks);

    Press({150, 150});
    EXPECT_EQ(button->CurrentSelectionState(), engine::SelectionState::Pressed);
    // 40 pixels are enough to start a drag. The panel takes it, and the button leaves its pressed
    // state at once instead of waiting for the release.
    MoveTo({150, 190});
    EXPECT_EQ(button->CurrentSelectionState(), engine::SelectionState::Normal);
    Release({150, 190});
    EXPECT_EQ(clicks, 0);
    // There is no down or up in the record: the press belonged to the button, and the panel took
    // over only the drag.
    EXPECT_EQ(gesture, (std::vector<std::string>{"begin 150,190", "drag 150,190", "end 150,190"}));
}

TEST_F(EventSystemTest, TellsWhetherThePointerIsOverTheInterface) {
    Canvas* canvas = MakeCanvas();
    MakeButton("button", canvas, 0, 0, 100, 100);
    Place("label", canvas, 200, 0, 100, 100)->GetGameObject()->AddComponent<engine::Text>()->raycastTarget =
        false;

    Events().SubmitPointer(true, true, false, {50, 50});
    EXPECT_TRUE(Events().IsPointerOverGameObject());
    // Ends the first press so that the next sample starts a new one over the label.
    Events().SubmitPointer(false, false, true, {50, 50});
    Events().SubmitPointer(true, true, false, {250, 50});
    EXPECT_FALSE(Events().IsPointerOverGameObject());
    EXPECT_FALSE(Events().IsPointerOverGameObject({500, 500}));
    // Asks about a given point instead of the current pointer, which is still over the label at
    // (250, 50).
    EXPECT_TRUE(Events().IsPointerOverGameObject({99, 99}));
}

TEST_F(EventSystemTest, AThrowingListenerIsLoggedAndThePointerGoesOn) {
    engine::LogCapture log;
    Canvas* canvas = MakeCanvas();
    Button* broken = MakeButton("broken", canvas, 0, 0, 100, 100);
    // The exception has to be caught in the dispatch. The log entry names the component, the
    // object, the handler and the exception's text.
    broken->onClick.AddListener([] { throw std::runtime_error("the shop is closed"); });
    int clicks = 0;
    MakeButton("fine", canvas, 200, 0, 100, 100, &clicks);

    Tap({50, 50});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Button on 'broken' threw in OnPointerClick: the shop is closed"));
    // A second tap on another button shows that the failed one left no press hanging.
    Tap({250, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AButtonDestroyedWhilePressedGetsNothingMore) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton("close", canvas, 0, 0, 100, 100, &clicks);
    Press({50, 50});
    engine::Destroy(button->GetGameObject());
    // Lets the destruction take effect before the release arrives, so the release finds its
    // pressed object gone.
    RunFrames(1);
    Release({50, 50});
    EXPECT_EQ(clicks, 0);
    // The stored press must read as empty instead of pointing at the destroyed button.
    EXPECT_FALSE(Events().Pointer().pointerPress);
}

// A world-space canvas (a balloon over a place) is hit through its camera: here a stand-in
// projection of an orthographic camera looking down -z, 100 pixels per unit, centred.
TEST_F(EventSystemTest, WorldSpaceCanvasesAreHitThroughTheirCamera) {
    MakeCanvas();
    auto* canvas = GameObject::Create("Balloon")->AddComponent<Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    auto* root = canvas->GetRectTransform();
    // Sizes are world units here. Centred on (1, 2), the canvas spans x 0 to 2 and y 1.5 to 2.5.
    root->SetSizeDelta({2, 1});
    canvas->GetTransform()->SetPosition({1, 2, 5});
    int clicks = 0;
    auto* face = Fill("face", canvas)->GetGameObject();
    face->AddComponent<Image>();
    face->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    // Without a camera it does not reach the screen.
    EXPECT_TRUE(test::RectNear(root->ScreenRect(), {}));
    Tap({640, 1160});
    EXPECT_EQ(clicks, 0);

    // Any object stands for the camera: the projection below never looks inside it.
    int cameraToken = 0;
    canvas->worldCamera = reinterpret_cast<engine::Camera*>(&cameraToken);
    Events().SetWorldToScreen([](const engine::Camera&, const engine::Vector3& world, Vector2& screen) {
        // Depth is ignored, as in an orthographic view. The canvas's lower left corner (0, 1.5)
        // lands on (540, 1110), and its 2 x 1 units become 200 x 100 pixels.
        screen = {540.0f + world.x * 100.0f, 960.0f + world.y * 100.0f};
        return true;
    });
    EXPECT_TRUE(test::RectNear(root->ScreenRect(), {540, 1110, 200, 100}));
    Tap({640, 1160});
    EXPECT_EQ(clicks, 1);
    // x = 790 lies past the right edge at 740, so the count must not rise.
    Tap({540 + 250, 1160});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
