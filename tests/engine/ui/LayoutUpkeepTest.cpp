// The interface is laid out only where something changed: these tests change a canvas the ways
// a game does without touching a rectangle's setters, then look at the Transforms alone (which,
// unlike the rectangle's own getters, never bring the layout up to date when read), and at the
// pointer's hit test, which waits until a press, a release or a question needs it.

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTest.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class LayoutUpkeepTest : public test::UiTest {
protected:
    // A rectangle hanging in the upper-right corner of its parent.
    RectTransform* Corner(const std::string& name, engine::Component* parent) {
        RectTransform* rect = Place(name, parent, 0, 0, 50, 50);
        rect->SetAnchors({1, 1}, {1, 1});
        rect->SetPivot({1, 1});
        rect->SetAnchoredPosition({0, 0});
        return rect;
    }

    static void ExpectAt(const engine::Component& component, float x, float y) {
        const Vector3 at = component.GetTransform()->Position();
        EXPECT_NEAR(at.x, x, 1e-3f) << component.Name();
        EXPECT_NEAR(at.y, y, 1e-3f) << component.Name();
    }
};

TEST_F(LayoutUpkeepTest, ARectangleMovedToAnotherParentIsLaidOutThereByTheNextFrame) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    RectTransform* big = Place("big", canvas, 0, 0, 500, 500);
    RectTransform* small = Place("small", canvas, 600, 0, 300, 300);
    RectTransform* badge = Corner("badge", big);
    RunFrames(1);
    ExpectAt(*badge, 500, 500);

    // The layout, not the world place, is kept: the badge goes to the small panel's corner.
    badge->GetTransform()->SetParent(small->GetTransform(), false);
    RunFrames(1);
    ExpectAt(*badge, 900, 300);

    // And a stretched one takes its new parent's size, which moves what hangs in its corner.
    RectTransform* cover = Fill("cover", big);
    RectTransform* pin = Corner("pin", cover);
    RunFrames(1);
    ExpectAt(*pin, 500, 500);
    cover->GetTransform()->SetParent(small->GetTransform(), false);
    RunFrames(1);
    ExpectAt(*pin, 900, 300);
}

TEST_F(LayoutUpkeepTest, ANewRectangleNobodySetIsPlacedByTheNextFrame) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    RectTransform* panel = Place("panel", canvas, 100, 100, 400, 200);
    RunFrames(1);

    // Parented first, then given its rectangle; and the other way round.
    GameObject* first = GameObject::Create("first");
    first->GetTransform()->SetParent(panel->GetTransform(), false);
    first->AddComponent<RectTransform>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<RectTransform>();
    second->GetTransform()->SetParent(panel->GetTransform(), false);
    RunFrames(1);
    // The default rectangle sits at the centre of its parent.
    ExpectAt(*first->GetTransform(), 300, 200);
    ExpectAt(*second->GetTransform(), 300, 200);
}

TEST_F(LayoutUpkeepTest, ACanvasSwitchedOnLaysOutWhatChangedWhileItWasOff) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    RectTransform* big = Place("big", canvas, 0, 0, 500, 500);
    RectTransform* small = Place("small", canvas, 600, 0, 300, 300);
    RectTransform* badge = Corner("badge", big);
    RunFrames(1);

    canvas->GetGameObject()->SetActive(false);
    badge->GetTransform()->SetParent(small->GetTransform(), false);
    RunFrames(2);
    canvas->GetGameObject()->SetActive(true);
    RunFrames(1);
    ExpectAt(*badge, 900, 300);
}

TEST_F(LayoutUpkeepTest, ACanvasInsideAnotherIsLaidOutOnItsOwnOnceTheOuterOneIsOff) {
    engine::Canvas* outer = MakeCanvas(1080, 1920);
    RectTransform* frame = Place("frame", outer, 0, 0, 200, 200);
    frame->GetGameObject()->AddComponent<engine::Canvas>();
    RectTransform* left = Place("left", frame, 0, 0, 100, 100);
    RectTransform* right = Place("right", frame, 100, 100, 50, 50);
    RectTransform* badge = Corner("badge", left);
    RunFrames(1);
    ExpectAt(*badge, 100, 100);

    outer->SetEnabled(false);
    RunFrames(1);
    badge->GetTransform()->SetParent(right->GetTransform(), false);
    RunFrames(1);
    ExpectAt(*badge, 150, 150);
}

TEST_F(LayoutUpkeepTest, TheScreenTurningMovesTheRectanglesWithoutAnyOtherChange) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    RectTransform* badge = Corner("badge", Fill("panel", canvas));
    RunFrames(3);
    engine::Screen::SetSize(1920, 1080);
    RunFrames(1);
    ExpectAt(*badge, 1920, 1080);
}

TEST_F(LayoutUpkeepTest, WhatIsUnderAStillPointerIsAskedAsTheInterfaceStandsNow) {
    engine::Canvas* canvas = MakeCanvas();
    int clicks = 0;
    // The finger rests where a button is about to appear.
    Events().SubmitPointer(false, false, false, {50, 50});
    EXPECT_FALSE(Events().IsPointerOverGameObject());
    engine::Button* button = MakeButton("button", canvas, 0, 0, 100, 100, &clicks);
    Events().SubmitPointer(false, false, false, {50, 50});
    EXPECT_TRUE(Events().IsPointerOverGameObject());
    EXPECT_EQ(Events().Pointer().pointerCurrentRaycast, button->GetGameObject());

    // A press that moves away and comes back over the button still clicks it: the release is
    // tested where it happens, whatever the moves in between were not.
    Press({50, 50});
    MoveTo({500, 500});
    EXPECT_FALSE(Events().IsPointerOverGameObject());
    MoveTo({60, 60});
    Release({60, 60});
    EXPECT_EQ(clicks, 1);
    Press({50, 50});
    MoveTo({60, 60});
    Release({500, 500});
    EXPECT_EQ(clicks, 1) << "released beside the button";
}

}  // namespace
