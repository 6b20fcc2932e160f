// The rising money text shown where money is collected.

#include "game/ui/AddMoneyEffect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/SelfInactiveTimer.h"
#include "tests/support/EngineTest.h"

namespace {

// Tests build an effect with MakeEffect, place it with SetInit and move time on with RunFrames.
// The pointers refer to the effect built last; the objects are released through engine::Destroy,
// not by the fixture.
class AddMoneyEffectTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        engine::GameObject* view = engine::GameObject::Create("Main Camera");
        // The tests never hand this camera to the canvas, yet expect to find it in worldCamera.
        // The tag is what marks it as the main one.
        view->SetTag(engine::Camera::kMainCameraTag);
        camera = view->AddComponent<engine::Camera>();
    }

    // Like the effect template: a world-space canvas with the label on a child.
    // With a retiring time, it switches itself off as the template has it.
    void MakeEffect(float retireAfter = 0.0f) {
        // The scope spans the whole build because moneyText is assigned only after the component
        // is added, and the label must already be opaque when this method returns.
        engine::ConstructionScope scope;
        engine::GameObject* root = engine::GameObject::Create("AddMoneyEffect(Clone)");
        canvas = root->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::WorldSpace;
        engine::RectTransform::Ensure(*root)->SetSizeDelta(engine::Vector2(240.0f, 80.0f));
        engine::GameObject* label = engine::GameObject::Create("Text");
        label->GetTransform()->SetParent(root->GetTransform(), false);
        text = label->AddComponent<engine::Text>();
        // Starting at an alpha of 0.25 makes the later check for 1 meaningful, and the uneven
        // colour shows that the hue is left alone.
        text->color = engine::Color(0.3f, 0.7f, 0.3f, 0.25f);
        effect = root->AddComponent<AddMoneyEffect>();
        effect->moneyText = text;
        if (retireAfter > 0.0f) root->AddComponent<SelfInactiveTimer>()->destroyTime = retireAfter;
    }
    engine::Vector3 Position() const { return effect->GetTransform()->Position(); }

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Text* text = nullptr;
    AddMoneyEffect* effect = nullptr;
};

TEST_F(AddMoneyEffectTest, RisesAndFadesAtTheSameRatePerSecondWhateverTheFrameRate) {
    // At 60 frames a second the steps come to 3 units up and 0.6 of alpha per second. From height
    // 2, half a second gives 3.5 and 0.7. Alpha reaches 0 after about 1.67 s and stays there while
    // the text keeps rising.
    struct Checkpoint {
        double seconds;  // in all
        float height;
        float alpha;
    };
    // As it always looked at 60 frames a second: 0.05 up and 0.01 fainter a frame.
    const Checkpoint checkpoints[] = {
        {0.2, 2.6f, 0.88f}, {0.5, 3.5f, 0.7f}, {1.0, 5.0f, 0.4f}, {1.8, 7.4f, 0.0f}, {2.5, 9.5f, 0.0f}};
    // Each checkpoint falls on a whole frame at all three rates; 0.2 s, for example, is 12, 6 or 4
    // frames.
    for (const double fps : {60.0, 30.0, 20.0}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        MakeEffect();
        EXPECT_EQ(text->color, engine::Color(0.3f, 0.7f, 0.3f, 1.0f)) << "enabled: opaque, same hue";
        effect->SetInit(engine::Vector3(4.0f, 2.0f, -3.0f), "<sprite=0>+25");
        EXPECT_EQ(text->GetText(), "<sprite=0>+25");
        EXPECT_EQ(text->PlainText(), "+25");
        EXPECT_EQ(Position(), engine::Vector3(4.0f, 2.0f, -3.0f));

        int run = 0;
        for (const Checkpoint& c : checkpoints) {
            // Rounds because a product such as 1.8 times the rate may land just below a whole
            // number, which a bare cast would cut down by one frame.
            const int frames = static_cast<int>(std::lround(c.seconds * fps));
            RunFrames(frames - run, 1.0 / fps);
            run = frames;
            EXPECT_EQ(canvas->worldCamera, camera);
            EXPECT_NEAR(Position().y, c.height, 1e-3f) << c.seconds << " s";
            EXPECT_NEAR(text->color.a, c.alpha, 1e-4f) << c.seconds << " s";
            EXPECT_GE(text->color.a, 0.0f);
            EXPECT_FLOAT_EQ(Position().x, 4.0f);
            EXPECT_FLOAT_EQ(Position().z, -3.0f);
        }
        EXPECT_TRUE(effect->GetGameObject()->ActiveSelf()) << "retiring it is the template's business";
        engine::Destroy(effect->GetGameObject());
        RunFrames(1);
    }
}

// The template retires it after 1.8 s; by then it has faded out at any frame rate.
TEST_F(AddMoneyEffectTest, ItHasFadedOutWhenTheTemplatesTimerRetiresIt) {
    for (const double fps : {60.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        MakeEffect(1.8f);
        effect->SetInit(engine::Vector3(0.0f, 2.0f, 0.0f), "<sprite=0>+3");
        float lastShown = 1.0f;
        // The limit of three seconds ends the loop even if the timer never fires; the ASSERT below
        // then fails.
        for (int frame = 0; frame < 3 * static_cast<int>(fps) && effect->GetGameObject()->ActiveSelf();
             ++frame) {
            // Read before the frame runs, so after the loop it holds the alpha last seen while the
            // effect was active.
            lastShown = text->color.a;
            RunFrames(1, 1.0 / fps);
        }
        ASSERT_FALSE(effect->GetGameObject()->ActiveSelf());
        EXPECT_EQ(lastShown, 0.0f) << "still showing on its last frame";
        engine::Destroy(effect->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(AddMoneyEffectTest, AReusedEffectIsOpaqueAgainAndStartsFromItsNewPlace) {
    MakeEffect();
    effect->SetInit(engine::Vector3(0.0f, 2.0f, 0.0f), "<sprite=0>+1");
    // At the default step 120 frames are about two seconds, longer than the whole fade.
    RunFrames(120);
    ASSERT_FLOAT_EQ(text->color.a, 0.0f);

    effect->GetGameObject()->SetActive(false);
    effect->GetGameObject()->SetActive(true);
    // Switching the object on is enough to restore the alpha, before SetInit is called.
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    effect->SetInit(engine::Vector3(1.0f, 3.0f, 1.0f), "<sprite=0>+7");
    RunFrames(2);
    // Two frames from the new height: 3 plus twice 0.05, with alpha down by twice 0.01. Height
    // left over from the first run would show here.
    EXPECT_NEAR(Position().y, 3.1f, 1e-4f);
    EXPECT_NEAR(text->color.a, 0.98f, 1e-4f);
    EXPECT_EQ(text->PlainText(), "+7");
}

}  // namespace
