#pragma once

// The interface tests' fixture: an engine on a manual clock, a clean screen, canvases and
// rectangles made in a line, and the pointer driven one sample per frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Ui.h"
#include "tests/support/EngineTest.h"

namespace test {

inline ::testing::AssertionResult RectNear(const engine::PixelRect& actual, const engine::PixelRect& expected,
                                           float tolerance = 1e-3f) {
    const bool near = std::abs(actual.x - expected.x) <= tolerance &&
                      std::abs(actual.y - expected.y) <= tolerance &&
                      std::abs(actual.width - expected.width) <= tolerance &&
                      std::abs(actual.height - expected.height) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    auto show = [](const engine::PixelRect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
               " x " + std::to_string(r.height) + ")";
    };
    return ::testing::AssertionFailure() << "rect " << show(actual) << ", expected " << show(expected);
}

class UiTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    void TearDown() override {
        EngineTest::TearDown();
        engine::ProcessState::ResetAll();
    }

    // A screen-space canvas over a screen of this size.
    engine::Canvas* MakeCanvas(int width = 1080, int height = 1920, const std::string& name = "Canvas") {
        engine::Screen::SetSize(width, height);
        return engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
    }

    // A rectangle under `parent` with its lower-left corner `x`, `y` from the parent's lower-left
    // corner: on a canvas of scale 1 these are screen pixels.
    engine::RectTransform* Place(const std::string& name, engine::Component* parent, float x, float y,
                                 float width, float height) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* rect = engine::RectTransform::Ensure(*object);
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetSizeDelta({width, height});
        rect->SetAnchoredPosition({x, y});
        return rect;
    }

    // A stretched rectangle covering its parent.
    engine::RectTransform* Fill(const std::string& name, engine::Component* parent) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* rect = engine::RectTransform::Ensure(*object);
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        return rect;
    }

    // A button with an image face; its clicks are counted in `clicks`.
    engine::Button* MakeButton(const std::string& name, engine::Component* parent, float x, float y,
                               float width, float height, int* clicks = nullptr) {
        engine::GameObject* object = Place(name, parent, x, y, width, height)->GetGameObject();
        object->AddComponent<engine::Image>();
        auto* button = object->AddComponent<engine::Button>();
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    engine::EventSystem& Events() { return engine::EventSystem::Get(); }

    // One pointer sample, then a frame.
    void Press(engine::Vector2 at) { Sample(true, true, false, at); }
    void MoveTo(engine::Vector2 at) { Sample(false, true, false, at); }
    void Release(engine::Vector2 at) { Sample(false, false, true, at); }
    void Tap(engine::Vector2 at) {
        Press(at);
        Release(at);
    }

private:
    void Sample(bool down, bool held, bool up, engine::Vector2 at) {
        Events().SubmitPointer(down, held, up, at);
        RunFrames(1);
    }
};

}  // namespace test
