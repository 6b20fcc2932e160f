// The safe-area fitter: notches, home bars and the bottom banner.

#include "engine/core/ProcessState.h"
#include "game/ui/UISafeArea.h"

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PixelRect;
using engine::Vector2;

class UISafeAreaTest : public test::EngineTest {
protected:
    void TearDown() override {
        test::EngineTest::TearDown();
        engine::ProcessState::ResetAll();
    }

    // A screen-space canvas with the fitted content under it: canvas units are pixels, or, with
    // `scaledLikeTheHud`, the canvas follows the screen as the game's HUD does.
    void MakeContent(bool scaledLikeTheHud = false) {
        engine::ConstructionScope scope;
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
        if (scaledLikeTheHud) {
            auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
            scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
            scaler->referenceResolution = Vector2(1080.0f, 1920.0f);
            scaler->matchWidthOrHeight = 0.5f;
        }
        engine::GameObject* content = engine::GameObject::Create("SafeArea");
        content->GetTransform()->SetParent(canvasObject->GetTransform(), false);
        rect = engine::RectTransform::Ensure(*content);
        rect->SetSizeDelta(Vector2(300.0f, 200.0f));  // whatever the scene left there
        content->AddComponent<UISafeArea>();
    }

    engine::RectTransform* rect = nullptr;
};

TEST_F(UISafeAreaTest, AnchorsTheContentToTheSafeAreaOfTheScreen) {
    struct Case {
        const char* phone;
        int width, height;
        PixelRect safe;
        Vector2 anchorMin, anchorMax;
    };
    const Case cases[] = {
        {"no cut-outs", 1080, 1920, {0, 0, 1080, 1920}, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {"notch and home bar", 1000, 2000, {0, 100, 1000, 1800}, {0.0f, 0.05f}, {1.0f, 0.95f}},
        {"notch only", 1170, 2532, {0, 0, 1170, 2532 - 141}, {0.0f, 0.0f}, {1.0f, 2391.0f / 2532.0f}},
        {"held sideways, notch left",
         2400,
         1080,
         {120, 0, 2400 - 120 - 60, 1080},
         {0.05f, 0.0f},
         {1.0f - 0.025f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        StartEngine({});
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetSafeArea(c.safe);
        MakeContent();
        RunFrames(1);
        EXPECT_NEAR(rect->AnchorMin().x, c.anchorMin.x, 1e-6f);
        EXPECT_NEAR(rect->AnchorMin().y, c.anchorMin.y, 1e-6f);
        EXPECT_NEAR(rect->AnchorMax().x, c.anchorMax.x, 1e-6f);
        EXPECT_NEAR(rect->AnchorMax().y, c.anchorMax.y, 1e-6f);
        // With no banner the content covers exactly the safe area, down to its bottom edge.
        EXPECT_EQ(rect->SizeDelta(), Vector2(0.0f, 0.0f));
        EXPECT_EQ(rect->ScreenRect(), c.safe);
    }
}

TEST_F(UISafeAreaTest, KeepsTheContentAboveTheBannerAsItShowsChangesAndHides) {
    engine::Screen::SetSize(1000, 2000);
    engine::Screen::SetSafeArea(PixelRect{0, 100, 1000, 1800});
    float banner = 150.0f;
    UISafeArea::SetBannerHeightSource([&banner] { return banner; });
    MakeContent();
    EXPECT_FLOAT_EQ(rect->OffsetMin().y, 150.0f) << "already when it is enabled";

    struct Case {
        float banner;
    };
    for (const Case& c : {Case{150.0f}, Case{90.0f}, Case{0.0f}, Case{150.0f}}) {
        banner = c.banner;
        RunFrames(1);
        EXPECT_FLOAT_EQ(rect->OffsetMin().y, c.banner);
        EXPECT_FLOAT_EQ(rect->OffsetMin().x, 0.0f);
        EXPECT_EQ(rect->OffsetMax(), Vector2(0.0f, 0.0f)) << "the top stays at the safe edge";
        EXPECT_FLOAT_EQ(rect->ScreenRect().y, 100.0f + c.banner);
    }
}

// The banner's height comes in pixels. On a canvas scaled down for a small phone (a 400 x 866
// screen against the HUD's 1080 x 1920 reference) the content must still begin exactly on the
// banner's top edge, not a third of the way up it; on a canvas scaled up, not above it.
TEST_F(UISafeAreaTest, TheContentBeginsOnTheBannersTopEdgeOnAScaledCanvas) {
    struct Case {
        const char* screen;
        int width, height;
        PixelRect safe;
        float bannerPixels;
    };
    const Case cases[] = {
        {"small phone", 400, 866, {0, 26, 400, 788}, 62.5f},
        {"large phone", 1440, 3120, {0, 94, 1440, 2839}, 225.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        StartEngine({});
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetSafeArea(c.safe);
        const float banner = c.bannerPixels;
        UISafeArea::SetBannerHeightSource([banner] { return banner; });
        MakeContent(true);
        RunFrames(2);
        EXPECT_NEAR(rect->ScreenRect().y, c.safe.y + c.bannerPixels, 0.01f);
        EXPECT_NEAR(rect->ScreenRect().y + rect->ScreenRect().height, c.safe.y + c.safe.height, 0.01f);
        engine::ProcessState::ResetAll();
    }
}

}  // namespace
