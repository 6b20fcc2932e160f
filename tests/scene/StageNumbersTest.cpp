// The stage's numbers as a player on a phone reads them: the money counter's bold digits stand
// a good share of the screen's height on every screen shape and keep clear of the coin and the
// settings button however long the sum, their dark rim is drawn under them; a balloon fades
// while the character is behind it and comes back once they walk on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/draw/InterfaceDrawer.h"
#include "game/core/Game.h"
#include "game/economy/ItemCountRow.h"
#include "game/store/PermanentStore.h"
#include "game/ui/AddMoneyEffect.h"
#include "game/ui/FadeWhenPlayerUnder.h"
#include "scene/StageLooks.h"
#include "scene/StageTemplates.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;
using engine::PixelRect;
using engine::Vector3;

// What the recorded layer shows of a text inside a screen rectangle: the glyph quads of one
// colour (the fill) and of every other colour (the rim), in drawing order.
struct DrawnDigits {
    std::vector<PixelRect> fill;
    std::vector<PixelRect> rim;
    engine::Color32 rimColor;
    std::size_t lastRim = 0, firstFill = ~std::size_t(0);
};

DrawnDigits DigitsIn(const engine::DrawList2D& list, const PixelRect& area, const engine::Color32& fill) {
    DrawnDigits out;
    std::size_t quad = 0;
    for (const engine::Batch2D& batch : list.batches) {
        if (!batch.texture || batch.texture->name.rfind("glyphs", 0) != 0) continue;
        for (std::uint32_t i = 0; i + 5 < batch.indexCount; i += 6, ++quad) {
            engine::Vector2 low(1e9f), high(-1e9f);
            for (int k = 0; k < 6; ++k) {
                const engine::Vector2 p = list.vertices[list.indices[batch.firstIndex + i + k]].position;
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            const engine::Vector2 centre = (low + high) * 0.5f;
            if (!area.Contains(centre)) continue;
            const engine::Color32 color = list.vertices[list.indices[batch.firstIndex + i]].color;
            const PixelRect box{low.x, low.y, high.x - low.x, high.y - low.y};
            if (color.r == fill.r && color.g == fill.g && color.b == fill.b) {
                out.fill.push_back(box);
                out.firstFill = std::min(out.firstFill, quad);
            } else {
                out.rim.push_back(box);
                out.rimColor = color;
                out.lastRim = quad;
            }
        }
    }
    return out;
}

struct ScreenShape {
    const char* name;
    int width, height;
    float digits;  // the least height of the digits, as a share of the screen's height
};

void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name;
}

class StageNumbersTest : public test::ShippedStageTest {
protected:
    void Open(int width, int height) {
        engine::Screen::SetSize(width, height);
        engine::InterfaceDrawer::Get();
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        CloseStartPanel();
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        RunFrames(2);
    }
    void TearDown() override {
        test::ShippedStageTest::TearDown();
        engine::Screen::Reset();
    }
    void SetMoney(int money) {
        Store::PermanentStore::Instance().player->stock->money = money;
        game->UpdateDisplayCounts();
        RunFrames(2);
    }
    static PixelRect ScreenRectOf(const char* name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetComponent<engine::RectTransform>()->ScreenRect() : PixelRect{};
    }

    Game* game = nullptr;
};

class MoneyCounterOnScreen : public StageNumbersTest, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(MoneyCounterOnScreen, TallBoldDigitsWithADarkRimClearOfTheCoinAndTheSettingsButton) {
    const ScreenShape& shape = GetParam();
    Open(shape.width, shape.height);
    const float target = shape.digits * static_cast<float>(shape.height);
    const struct {
        int money;
        const char* shown;
        bool fullSize;  // long sums may shrink to fit
    } sums[] = {{0, "0", true}, {1234, "1,234", true}, {99999, "99,999", false}, {999999, "999,999", false}};
    for (const auto& sum : sums) {
        SCOPED_TRACE(sum.shown);
        SetMoney(sum.money);
        GameObject* counter = GameObject::Find("PlayerStockPanel");
        ASSERT_NE(counter, nullptr);
        ASSERT_EQ(counter->GetComponentInChildren<engine::Text>()->GetText(), sum.shown);
        const PixelRect pill = ScreenRectOf("PlayerStockPanel");
        const PixelRect coin = ScreenRectOf("Coin");
        const PixelRect gear = ScreenRectOf("ConfigButton");
        const DrawnDigits digits =
            DigitsIn(engine::Layer2D::Get().Record(), pill, engine::Color32(255, 255, 255));

        const std::size_t glyphs = std::string(sum.shown).size();
        ASSERT_EQ(digits.fill.size(), glyphs);
        float tallest = 0.0f, left = 1e9f, right = -1e9f;
        for (const PixelRect& box : digits.fill) tallest = std::max(tallest, box.height);
        for (const auto* boxes : {&digits.fill, &digits.rim}) {
            for (const PixelRect& box : *boxes) {
                left = std::min(left, box.x);
                right = std::max(right, box.x + box.width);
            }
        }
        if (sum.fullSize) {
            EXPECT_GE(tallest, target);
        } else {
            EXPECT_GE(tallest, 0.6f * target);
        }
        // Clear of the coin and of the settings button, inside the pill and the screen.
        EXPECT_GE(left, coin.x + coin.width);
        EXPECT_LE(right, pill.x + pill.width);
        EXPECT_LE(pill.x + pill.width, gear.x);
        EXPECT_GE(pill.x, 0.0f);
        EXPECT_LE(pill.y + pill.height, static_cast<float>(shape.height));
        // Each digit's rim, dark, under all of them.
        ASSERT_EQ(digits.rim.size(), glyphs);
        EXPECT_LT(digits.lastRim, digits.firstFill);
        EXPECT_LT(std::max({digits.rimColor.r, digits.rimColor.g, digits.rimColor.b}), 80);
        EXPECT_GT(digits.rimColor.a, 200);
        for (std::size_t i = 0; i < glyphs; ++i) {
            EXPECT_GT(digits.rim[i].height, digits.fill[i].height + 2.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MoneyCounterOnScreen,
                         ::testing::Values(ScreenShape{"Phone400x866", 400, 866, 0.06f},
                                           ScreenShape{"Phone1080x1920", 1080, 1920, 0.06f},
                                           ScreenShape{"Landscape1280x720", 1280, 720, 0.07f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The balloons of one kind that show now: an area's (a canvas) or a bed's (meshes).
std::vector<FadeWhenPlayerUnder*> ShownBalloons(engine::Engine& engine, bool meshes) {
    std::vector<FadeWhenPlayerUnder*> out;
    for (GameObject* object : engine.AllObjects()) {
        auto* fade = object->GetComponent<FadeWhenPlayerUnder>();
        if (!fade || !object->ActiveInHierarchy() || (fade->meshes != nullptr) != meshes) continue;
        bool shown = false;
        if (meshes) {
            for (auto* renderer : fade->meshes->GetComponentsInChildren<engine::Renderer>()) {
                shown = shown || renderer->IsActiveAndEnabled();
            }
        } else {
            for (engine::RectTransform* area : fade->areas)
                shown = shown || area->GetGameObject()->ActiveInHierarchy();
        }
        if (shown) out.push_back(fade);
    }
    return out;
}

class BalloonOverTheCharacter : public StageNumbersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BalloonOverTheCharacter, FadesWhileTheCharacterIsBehindItAndComesBackWhenTheyLeave) {
    const bool meshes = GetParam();
    Open(400, 866);
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const std::vector<FadeWhenPlayerUnder*> shown = ShownBalloons(*engine, meshes);
    ASSERT_FALSE(shown.empty()) << "no such balloon shows at the start";
    FadeWhenPlayerUnder* fade = shown.front();
    ASSERT_FLOAT_EQ(fade->Alpha(), 1.0f);
    // What the balloon looks like in full: its canvas's alpha, or its meshes' materials.
    std::vector<engine::Renderer*> renderers;
    std::vector<std::vector<std::shared_ptr<engine::Material>>> inFull;
    if (meshes) {
        for (auto* renderer : fade->meshes->GetComponentsInChildren<engine::Renderer>()) {
            renderers.push_back(renderer);
            inFull.push_back(renderer->sharedMaterials);
        }
    }
    auto drawnAlpha = [&] {
        if (!meshes) return engine::CanvasGroup::AlphaAt(*fade->areas.front()->GetGameObject());
        float most = 0.0f;
        for (engine::Renderer* renderer : renderers) {
            for (const auto& material : renderer->sharedMaterials) {
                if (!material) continue;
                const float a = material->IsTransparent() ? material->GetColor().a : 1.0f;
                most = std::max(most, a);
            }
        }
        return most;
    };
    ASSERT_FLOAT_EQ(drawnAlpha(), 1.0f);

    // Walk the character from the balloon's foot away from the camera until the balloon is in
    // front of them on the screen, whatever the camera's tilt.
    const GameObject* over = meshes ? fade->meshes : fade->GetGameObject();
    const Vector3 foot = over->GetTransform()->Position() * Vector3(1.0f, 0.0f, 1.0f);
    const float ground = player->GetTransform()->Position().y;
    bool under = false;
    for (float ahead = 0.0f; ahead < 10.0f && !under; ahead += 0.25f) {
        player->GetTransform()->SetPosition(foot + Vector3(0.0f, ground, ahead));
        RunFrames(1);
        under = fade->PlayerUnder();
    }
    ASSERT_TRUE(under);
    RunFrames(60);
    EXPECT_TRUE(fade->PlayerUnder());
    EXPECT_LE(drawnAlpha(), 0.5f);

    // Far in front of it again: the balloon comes back in full, with its own materials.
    player->GetTransform()->SetPosition(foot + Vector3(0.0f, ground, -6.0f));
    RunFrames(60);
    EXPECT_FALSE(fade->PlayerUnder());
    EXPECT_FLOAT_EQ(drawnAlpha(), 1.0f);
    for (std::size_t i = 0; i < renderers.size(); ++i) EXPECT_EQ(renderers[i]->sharedMaterials, inFull[i]);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BalloonOverTheCharacter, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "BedsMeshes" : "AreasCanvas");
                         });

// How tall a label's digits stand in the world, in metres (the tallest glyph as laid out, times
// the canvas's scale), and whether each has its rim.
struct WorldDigits {
    float height = 0.0f;
    bool rimmed = false;
};

WorldDigits DigitsInTheWorld(const engine::Text& label) {
    WorldDigits out;
    const engine::TextLayout* layout = engine::InterfaceDrawer::Get().LaidOut(label);
    if (!layout) return out;
    int glyphs = 0;
    for (const engine::TextLayout::Quad& quad : layout->Quads()) {
        if (quad.page < 0) continue;
        ++glyphs;
        out.height = std::max(out.height, quad.max.y - quad.min.y);
    }
    out.height *= label.GetTransform()->LossyScale().y;
    out.rimmed = glyphs > 0 && static_cast<int>(layout->Rims().size()) == glyphs;
    return out;
}

TEST_F(StageNumbersTest, BalloonCountsAndTheRisingMoneyAreBoldRimmedAndTallEnoughForAPhone) {
    Open(400, 866);
    engine::Text* count = nullptr;
    for (GameObject* object : engine->AllObjects()) {
        auto* row = object->GetComponent<ItemCountRow>();
        if (row && object->ActiveInHierarchy() && row->countText) count = row->countText;
    }
    ASSERT_NE(count, nullptr) << "no balloon shows a count at the start";
    const scene::StageTemplates templates = scene::StageTemplates::Make(scene::StageLooks::Make());
    GameObject* effect = engine::Instantiate(templates.addMoneyEffect);
    auto* rising = effect->GetComponent<AddMoneyEffect>();
    rising->SetInit(GameObject::FindWithTag("Player")->GetTransform()->Position(), "<sprite=0>+10");
    RunFrames(1);
    engine::Layer2D::Get().Record();

    const struct {
        const char* what;
        const engine::Text* label;
        float metres;  // the least height of the digits in the world
    } labels[] = {{"balloon count", count, 0.42f}, {"rising money", rising->moneyText, 0.6f}};
    for (const auto& shown : labels) {
        SCOPED_TRACE(shown.what);
        EXPECT_EQ(shown.label->fontStyle, engine::FontStyle::Bold);
        const WorldDigits digits = DigitsInTheWorld(*shown.label);
        EXPECT_GE(digits.height, shown.metres);
        EXPECT_TRUE(digits.rimmed);
        EXPECT_LT(
            std::max({shown.label->outlineColor.r, shown.label->outlineColor.g, shown.label->outlineColor.b}),
            0.4f);
    }
}

}  // namespace
