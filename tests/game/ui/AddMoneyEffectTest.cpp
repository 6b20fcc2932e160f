// The rising money text shown where money is collected.

#include "game/ui/AddMoneyEffect.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

class AddMoneyEffectTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        engine::GameObject* view = engine::GameObject::Create("Main Camera");
        view->SetTag(engine::Camera::kMainCameraTag);
        camera = view->AddComponent<engine::Camera>();
    }

    // Like the effect template: a world-space canvas with the label on a child.
    void MakeEffect() {
        engine::ConstructionScope scope;
        engine::GameObject* root = engine::GameObject::Create("AddMoneyEffect(Clone)");
        canvas = root->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::WorldSpace;
        engine::RectTransform::Ensure(*root)->SetSizeDelta(engine::Vector2(240.0f, 80.0f));
        engine::GameObject* label = engine::GameObject::Create("Text");
        label->GetTransform()->SetParent(root->GetTransform(), false);
        text = label->AddComponent<engine::Text>();
        text->color = engine::Color(0.3f, 0.7f, 0.3f, 0.25f);
        effect = root->AddComponent<AddMoneyEffect>();
        effect->moneyText = text;
    }
    engine::Vector3 Position() const { return effect->GetTransform()->Position(); }

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Text* text = nullptr;
    AddMoneyEffect* effect = nullptr;
};

TEST_F(AddMoneyEffectTest, RisesAndFadesByAFixedStepEveryFrame) {
    MakeEffect();
    EXPECT_EQ(text->color, engine::Color(0.3f, 0.7f, 0.3f, 1.0f)) << "enabled: opaque, same hue";
    effect->SetInit(engine::Vector3(4.0f, 2.0f, -3.0f), "<sprite=0>+25");
    EXPECT_EQ(text->GetText(), "<sprite=0>+25");
    EXPECT_EQ(text->PlainText(), "+25");
    EXPECT_EQ(Position(), engine::Vector3(4.0f, 2.0f, -3.0f));

    RunFrames(1);
    EXPECT_EQ(canvas->worldCamera, camera);
    struct Case {
        int frames;  // in all
        float height;
        float alpha;
    };
    // Per frame, not per second: a slow frame moves it as far as a quick one.
    const Case cases[] = {
        {1, 2.05f, 0.99f}, {10, 2.5f, 0.9f}, {50, 4.5f, 0.5f}, {100, 7.0f, 0.0f}, {130, 8.5f, 0.0f}};
    int run = 1;
    for (const Case& c : cases) {
        RunFrames(c.frames - run, c.frames > 50 ? 0.1 : kFrame);
        run = c.frames;
        EXPECT_NEAR(Position().y, c.height, 1e-3f) << c.frames;
        EXPECT_NEAR(text->color.a, c.alpha, 1e-4f) << c.frames;
        EXPECT_GE(text->color.a, 0.0f);
        EXPECT_FLOAT_EQ(Position().x, 4.0f);
        EXPECT_FLOAT_EQ(Position().z, -3.0f);
    }
    EXPECT_TRUE(effect->GetGameObject()->ActiveSelf()) << "retiring it is the template's business";
}

TEST_F(AddMoneyEffectTest, AReusedEffectIsOpaqueAgainAndStartsFromItsNewPlace) {
    MakeEffect();
    effect->SetInit(engine::Vector3(0.0f, 2.0f, 0.0f), "<sprite=0>+1");
    RunFrames(120);
    ASSERT_FLOAT_EQ(text->color.a, 0.0f);

    effect->GetGameObject()->SetActive(false);
    effect->GetGameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    effect->SetInit(engine::Vector3(1.0f, 3.0f, 1.0f), "<sprite=0>+7");
    RunFrames(2);
    EXPECT_NEAR(Position().y, 3.1f, 1e-4f);
    EXPECT_NEAR(text->color.a, 0.98f, 1e-4f);
    EXPECT_EQ(text->PlainText(), "+7");
}

}  // namespace
