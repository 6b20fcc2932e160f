// The start panel names the stage's state in big letters: every one of the twenty names, the
// longest included, must stay on one line inside its box, as drawn.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/draw/InterfaceDrawer.h"
#include "game/store/PermanentStore.h"
#include "game/ui/UnitedStates.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;

class StartPanelTextTest : public test::ShippedStageTest {};

TEST_F(StartPanelTextTest, EveryStateNameFitsItsBoxOnOneLine) {
    engine::InterfaceDrawer& drawer = engine::InterfaceDrawer::Get();
    engine->LoadScene(scene::kStageScene);
    RunFrames(2);
    GameObject* panel = GameObject::Find("GameStartPanel");
    ASSERT_NE(panel, nullptr);
    GameObject* label = GameObject::Find("StateText");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    const engine::PixelRect box = engine::RectTransform::Ensure(*label)->Rect();

    float biggest = 0.0f;
    for (int state = 0; state < UnitedStates::Count(); ++state) {
        const std::string name = UnitedStates::Get(state).name;
        SCOPED_TRACE(name);
        Store::PermanentStore::Instance().stageIndex = state;
        panel->SetActive(false);
        panel->SetActive(true);  // the caption reads the stage when the panel opens
        RunFrames(1);
        engine::Layer2D::Get().Record();
        const engine::TextLayout* layout = drawer.LaidOut(*text);
        ASSERT_NE(layout, nullptr) << "the state's name was not drawn";
        EXPECT_EQ(layout->Lines().size(), 1u);
        EXPECT_FALSE(layout->BrokeAWord());
        EXPECT_LE(layout->Bounds().width, box.width);
        EXPECT_LE(layout->Bounds().height, box.height);
        // Short names stay big; none is shrunk below a readable size.
        EXPECT_GE(drawer.ShownFontSize(*text), 48.0f);
        if (name.size() <= 5) {
            EXPECT_EQ(drawer.ShownFontSize(*text), 96.0f);
        }
        biggest = std::max(biggest, layout->Bounds().width);
    }
    EXPECT_GT(biggest, box.width * 0.8f) << "the longest names should fill most of the box";
}

}  // namespace
