// The debug tools of development builds on the shipped stage: the menu opened and closed through
// its button, its sliders moved as a finger moves them (their values set with notification, as a
// drag does), its buttons tapped, and what a developer would see checked: the carried stock, the
// grades, the beds' VIP draw, the game's speed, the stage that loads, the play timer and the
// cameras of the recording zoom.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/EventLogReader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/assistants/Assistant.h"
#include "game/core/Game.h"
#include "game/core/ItemType.h"
#include "game/data/MasterData.h"
#include "game/debug/DebugButton.h"
#include "game/debug/DebugTimer.h"
#include "game/debug/Menu.h"
#include "game/debug/ZoomCameraForRecording.h"
#include "game/guests/Bed.h"
#include "game/player/Player.h"
#include "game/publishing/AnalyticsWrapper.h"
#include "game/sound/SE.h"
#include "game/store/PermanentStore.h"
#include "game/ui/PlayerStockPanel.h"
#include "scene/DebugTools.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"
#include "tests/support/ServiceStandIns.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;

Store::PermanentStore& Store() {
    return Store::PermanentStore::Instance();
}
Store::PlayerState& PlayerState() {
    return *Store().player;
}
int FieldCount(int index) {
    return PlayerState().stock->fieldItems[static_cast<std::size_t>(index)];
}

class DebugMenuTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        // The event log of this test's own.
        _data = test::TestTempPath("motel-debug-data");
        std::filesystem::remove_all(_data);
        std::filesystem::create_directories(_data);
        engine::Application::SetPersistentDataPath(_data);
        engine::ConnectInterfaceToInput(*engine);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        test::ShippedStageTest::TearDown();
        std::filesystem::remove_all(_data);
    }
    // The saved progress points at `stageIndex`, a stage not yet set up.
    static void SaveStage(int stageIndex) {
        Store().stageIndex = stageIndex;
        Store().stageIsInitialized = false;
        Store().SaveNow();
    }

    // The stage loaded (from the saved progress) and its start panel closed.
    void Load() {
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        Find();
        CloseStartPanel();
        RunFrames(1);
    }
    void Find() {
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player")->GetComponent<Player>();
        GameObject* button = GameObject::Find("DebugButton");
        ASSERT_NE(button, nullptr);
        menu = button->GetComponent<DebugButton>()->menu;
        ASSERT_NE(menu, nullptr);
    }
    void Open() {
        ASSERT_FALSE(menu->IsOpen());
        TapOn("DebugButton");
        ASSERT_TRUE(menu->IsOpen());
    }
    void Close() {
        TapOn("CloseDebugMenu");
        ASSERT_FALSE(menu->IsOpen());
    }
    void ShowPage(const char* tab) { TapOn(tab); }
    static std::string TextOf(engine::Text* text) { return text ? text->GetText() : "(none)"; }
    engine::Text* MoneyText() const {
        return game->stockPanel->moneyContainer->GetComponentInChildren<engine::Text>();
    }
    // The progression and attribution events of the log, as "Start 1", "Complete 1", "token".
    static std::vector<std::string> Reports() {
        std::vector<std::string> lines;
        for (const engine::LoggedEvent& event : engine::EventLogReader::Read()) {
            if (event.kind == "progression") lines.push_back(event.status + " " + event.progress);
            if (event.kind == "attribution") lines.push_back("token");
        }
        return lines;
    }
    static bool Sounded(SE se) {
        GameObject* sound = GameObject::Find("Sound");
        if (!sound) return false;
        const auto sources = sound->GetComponents<engine::AudioSource>();
        const auto at = static_cast<std::size_t>(se) + 1;  // the music's source comes first
        return at < sources.size() && sources[at]->Clip() != nullptr;
    }

    Game* game = nullptr;
    Player* player = nullptr;
    Menu* menu = nullptr;

private:
    std::filesystem::path _data;
};

// The game stands still while the menu is open, whatever speed is chosen there; closing it
// applies the speed, with its caption in one decimal.
TEST_F(DebugMenuTest, OpeningFreezesTheGameAndClosingAppliesTheChosenSpeed) {
    Load();
    EXPECT_FALSE(menu->IsOpen()) << "the menu starts closed";
    Open();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const float frozen = engine::Time::GameTime();
    menu->timeScaleSlider->SetValue(1.5f);
    RunFrames(30);
    EXPECT_EQ(engine::Time::GameTime(), frozen);
    EXPECT_EQ(TextOf(menu->timeScaleText), "Speed: 1.5");
    Close();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.5f);
    const float before = engine::Time::GameTime();
    RunFrames(60);
    EXPECT_NEAR(engine::Time::GameTime() - before, 1.5f, 0.05f);
    // Opened again, the menu shows the speed it will apply and holds the game still again.
    Open();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(TextOf(menu->timeScaleText), "Speed: 1.5");
    EXPECT_FLOAT_EQ(menu->timeScaleSlider->Value(), 1.5f);
}

// Opening shows the current grades, VIP rate and shop stage, and changes nothing: no grade is
// applied again, no stock given or taken, no bed's rate touched.
TEST_F(DebugMenuTest, OpeningShowsTheCurrentValuesAndChangesNothing) {
    Load();
    player->UpdatePlayerMoveSpeedGrade(1);
    player->UpdatePlayerMaxStockGrade(2);
    game->UpdateAssistStockTimeGrade(1);
    PlayerState().stock->money = 1234;
    player->PutItem(ItemType::FieldItem1, nullptr);
    for (Bed* bed : game->BedList()) bed->SetVipRate(37.0f);
    const int maxTotal = PlayerState().maxTotalStock;
    const std::uint64_t moneyVersion = MoneyText()->Version();

    Open();
    struct Shown {
        engine::Slider* slider;
        engine::Text* caption;
        float value;
        const char* text;
    };
    const Shown shown[] = {
        {menu->playerMoveSpeedGradeSlider, menu->playerMooveSpeedLevelText, 1.0f, "Player Speed Lv: 2"},
        {menu->playerMaxStockGradeSlider, menu->playerMaxStockLevelText, 2.0f, "Player Max Stock Lv: 3"},
        {menu->playerStockTimeGradeSlider, menu->playerStockTimeLevelText, 0.0f, "Player StockTime Lv: 1"},
        {menu->assistantMoveSpeedGradeSlider, menu->assistantMooveSpeedLevelText, 0.0f,
         "Assistant Speed Lv: 1"},
        {menu->assistantMaxStockGradeSlider, menu->assistantMaxStockLevelText, 0.0f,
         "Assistant Max Stock Lv: 1"},
        {menu->assistantStockTimeGradeSlider, menu->assistantStockTimeLevelText, 1.0f,
         "Assistant StockTime Lv: 2"},
        {menu->vipRateSlider, menu->vipRateText, 37.0f, "VIP Rate: 37"},
        {menu->shopStageSlider, menu->shopStageText, 0.0f, "ShopStage: 1"},
    };
    for (const Shown& row : shown) {
        EXPECT_FLOAT_EQ(row.slider->Value(), row.value) << row.text;
        EXPECT_EQ(TextOf(row.caption), row.text);
    }
    EXPECT_FLOAT_EQ(menu->playerMaxStockGradeSlider->MaxValue(),
                    static_cast<float>(MasterData::PlayerMaxStocksOfGrade().size() - 1));
    EXPECT_FLOAT_EQ(menu->shopStageSlider->MaxValue(), static_cast<float>(MasterData::TotalStageCount() - 1));
    EXPECT_EQ(PlayerState().stock->money, 1234);
    EXPECT_EQ(FieldCount(0), 1);
    EXPECT_EQ(PlayerState().maxTotalStock, maxTotal);
    EXPECT_EQ(MoneyText()->Version(), moneyVersion) << "the counter was not redrawn";
    for (Bed* bed : game->BedList()) EXPECT_FLOAT_EQ(bed->VipRate(), 37.0f);
    EXPECT_EQ(Store().gameShope->maxStage, 1);
}

// The money slider sets the count at once: the counter is drawn once, whatever the distance.
TEST_F(DebugMenuTest, TheMoneySliderSetsTheCountInOneStep) {
    Load();
    Open();
    struct Case {
        float value;
        int money;
        const char* shown;
    };
    for (const Case& c : {Case{1.0f, 99999, "99,999"}, Case{0.5f, 49999, "49,999"}, Case{0.0f, 0, "0"}}) {
        const std::uint64_t version = MoneyText()->Version();
        menu->item1Slider->SetValue(c.value);
        EXPECT_EQ(PlayerState().stock->money, c.money) << c.value;
        EXPECT_EQ(MoneyText()->GetText(), c.shown);
        EXPECT_EQ(MoneyText()->Version(), version + 1) << "one redraw of the counter at " << c.value;
    }
}

// A field-item slider fills the room that the other items leave, with items on the stack, and
// at 0 takes all of its item; the other items stay.
TEST_F(DebugMenuTest, AnItemSliderFillsTheRoomLeftAndZeroTakesItsItemAway) {
    Load();
    player->UpdatePlayerMaxStockGrade(1);
    const int capacity = PlayerState().maxTotalStock;
    ASSERT_GE(capacity, 6);
    player->PutItem(ItemType::FieldItem2, nullptr);
    player->PutItem(ItemType::FieldItem2, nullptr);
    Open();
    menu->item2Slider->SetValue(1.0f);
    EXPECT_EQ(FieldCount(0), capacity - 2);
    EXPECT_EQ(FieldCount(1), 2);
    EXPECT_EQ(static_cast<int>(player->Backpack().size()), capacity) << "every counted item is on the stack";
    EXPECT_FALSE(player->CanPutItem(ItemType::FieldItem1, 1));

    // Half of the room the other items leave: (capacity + c - T) x 0.5.
    menu->item3Slider->SetValue(0.5f);
    EXPECT_EQ(FieldCount(1), 1);
    EXPECT_EQ(FieldCount(0), capacity - 2);

    menu->item2Slider->SetValue(0.0f);
    EXPECT_EQ(FieldCount(0), 0);
    EXPECT_EQ(FieldCount(1), 1);
    EXPECT_EQ(static_cast<int>(player->Backpack().size()), 1);
}

// Each grade slider raises what it names: the character's record, or every assistant's.
TEST_F(DebugMenuTest, GradeSlidersApplyToTheCharacterAndEveryAssistant) {
    SaveStage(2);  // a stage with more than one assistant slot
    Load();
    Open();
    ShowPage("TabGrades");
    const std::vector<Assistant*>& assistants = game->AssistantList();
    ASSERT_FALSE(assistants.empty());
    struct Case {
        engine::Slider* Menu::*slider;
        engine::Text* Menu::*caption;
        const char* text;
        std::function<int()> read;  // every holder must agree; -1 when one does not
    };
    auto everyAssistant = [&assistants](int (Assistant::*grade)() const) {
        return [&assistants, grade] {
            for (Assistant* assistant : assistants)
                if ((assistant->*grade)() != (assistants.front()->*grade)()) return -1;
            return (assistants.front()->*grade)();
        };
    };
    const Case cases[] = {
        {&Menu::playerMoveSpeedGradeSlider, &Menu::playerMooveSpeedLevelText, "Player Speed Lv: 2",
         [] { return PlayerState().moveSpeedGrade; }},
        {&Menu::playerMaxStockGradeSlider, &Menu::playerMaxStockLevelText, "Player Max Stock Lv: 2",
         [] { return PlayerState().maxStockGrade; }},
        {&Menu::playerStockTimeGradeSlider, &Menu::playerStockTimeLevelText, "Player StockTime Lv: 2",
         [] { return PlayerState().stockTimeGrade; }},
        {&Menu::assistantMoveSpeedGradeSlider, &Menu::assistantMooveSpeedLevelText, "Assistant Speed Lv: 2",
         everyAssistant(&Assistant::MoveSpeedGrade)},
        {&Menu::assistantMaxStockGradeSlider, &Menu::assistantMaxStockLevelText, "Assistant Max Stock Lv: 2",
         everyAssistant(&Assistant::MaxStockGrade)},
        {&Menu::assistantStockTimeGradeSlider, &Menu::assistantStockTimeLevelText,
         "Assistant StockTime Lv: 2", everyAssistant(&Assistant::StockTimeGrade)},
    };
    for (const Case& c : cases) {
        (menu->*c.slider)->SetValue(1.0f);
        EXPECT_EQ(c.read(), 1) << c.text;
        EXPECT_EQ(TextOf(menu->*c.caption), c.text);
    }
    EXPECT_EQ(PlayerState().maxTotalStock, MasterData::PlayerMaxStocksOfGrade()[1]);
}

// At a VIP rate of 100 every bed made dirty draws a VIP guest (VIP guests allowed); at 0 none.
TEST_F(DebugMenuTest, TheVipRateDecidesEveryDirtiedBedsDraw) {
    Load();
    game->OpenVip();
    ASSERT_FALSE(game->BedList().empty());
    Open();
    for (const int rate : {0, 100}) {
        menu->vipRateSlider->SetValue(static_cast<float>(rate));
        EXPECT_EQ(TextOf(menu->vipRateText), "VIP Rate: " + std::to_string(rate));
        for (Bed* bed : game->BedList()) {
            EXPECT_FLOAT_EQ(bed->VipRate(), static_cast<float>(rate));
            bed->Dirty();
            EXPECT_EQ(bed->IsVip(), rate == 100) << "bed " << bed->Index() << " at " << rate;
        }
    }
}

// Without beds (here, without a stage at all) the VIP slider shows the stage's own rate from the
// tables, and moving it changes nothing and breaks nothing.
TEST_F(DebugMenuTest, WithoutBedsTheVipSliderShowsTheStagesRateAndChangesNothing) {
    MasterData::Load();
    engine->RegisterScene("ToolsOnly", [] {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        scene::BuildDebugTools(*canvas, nullptr, nullptr);
    });
    engine->LoadScene("ToolsOnly");
    RunFrames(2);
    menu = GameObject::Find("DebugButton")->GetComponent<DebugButton>()->menu;
    menu->ToggleActive();
    RunFrames(1);
    const float rate = static_cast<float>(MasterData::VipRateOfStage()[0]);
    EXPECT_FLOAT_EQ(menu->vipRateSlider->Value(), rate);
    EXPECT_EQ(TextOf(menu->vipRateText), "VIP Rate: " + std::to_string(static_cast<int>(rate)));
    menu->vipRateSlider->SetValue(50.0f);
    EXPECT_EQ(TextOf(menu->vipRateText), "VIP Rate: 50");
    EXPECT_TRUE(menu->IsOpen());
}

// The shop's stage limit, one-based in the record and the caption.
TEST_F(DebugMenuTest, TheShopStageSliderSetsTheShopsStageLimit) {
    Load();
    Open();
    ShowPage("TabGrades");
    menu->shopStageSlider->SetValue(2.0f);
    EXPECT_EQ(Store().gameShope->maxStage, 3);
    EXPECT_EQ(TextOf(menu->shopStageText), "ShopStage: 3");
}

// The stage switch loads the chosen stage afresh; the stage left is not cleared: no clear
// token, no completion, no clear sound, and the game runs at normal speed again.
TEST_F(DebugMenuTest, TheStageSwitchLoadsTheChosenStageWithoutClearingTheOneLeft) {
    // The analytics stand-in writes the stage's reports to the event log.
    test::StartServiceStandInsQuietly();
    AnalyticsWrapper::Initialize();
    Load();
    Open();
    ShowPage("TabStage");
    EXPECT_EQ(menu->stageDropdown->options.size(), static_cast<std::size_t>(MasterData::TotalStageCount()));
    EXPECT_EQ(menu->stageDropdown->options[2].text, "3  Utah");
    menu->stageDropdown->SetValue(2);
    TapOn("LoadStageButton");
    RunFrames(3);
    Find();
    EXPECT_EQ(game->NowStageNum(), 3);
    EXPECT_EQ(Store().stageIndex, 2);
    EXPECT_TRUE(Store().stageIsInitialized) << "the new stage was set up afresh";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Start 1", "Start 3"}));
    EXPECT_FALSE(engine::Prefs::HasKey(Store::PermanentStore::ClearTokenSentKey));
    EXPECT_FALSE(Sounded(SE::ClearGame));
    EXPECT_FALSE(game->StageIsCleared());
}

// Reset forgets the save and the play time: the first stage again, with nothing carried.
TEST_F(DebugMenuTest, ResetClearsTheSaveAndThePlayTime) {
    SaveStage(1);
    Load();
    ASSERT_EQ(game->NowStageNum(), 2);
    PlayerState().stock->money = 500;
    RunFrames(120);
    ASSERT_GT(engine::Prefs::GetFloat(DebugTimer::PREFS_KEY), 1.5f);
    Open();
    ShowPage("TabStage");
    TapOn("ResetButton");
    RunFrames(3);
    Find();
    EXPECT_EQ(Store().stageIndex, 0);
    EXPECT_EQ(game->NowStageNum(), 1);
    EXPECT_EQ(PlayerState().stock->money, 0);
    EXPECT_LT(engine::Prefs::GetFloat(DebugTimer::PREFS_KEY), 0.2f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(DebugTimerFormat, ReadsHoursMinutesAndWholeSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{0.0f, "0:00:00"}, Case{65.5f, "0:01:05"}, Case{3599.9f, "0:59:59"},
                          Case{3600.0f, "1:00:00"}, Case{90061.0f, "25:01:01"}}) {
        EXPECT_EQ(DebugTimer::Format(c.seconds), c.text) << c.seconds;
    }
}

// The timer is hidden until its check box is ticked; it counts game time, so it stands still
// while the menu holds the game, and its total goes on from the stored one after a reload.
TEST_F(DebugMenuTest, ThePlayTimerCountsGameTimeAndKeepsItsTotal) {
    Load();
    auto* timer = GameObject::Find("DebugTimer")->GetComponent<DebugTimer>();
    EXPECT_FALSE(timer->overlay->Enabled());
    EXPECT_FALSE(timer->timeText->Enabled());
    RunFrames(660, 0.1);
    EXPECT_NE(timer->timeText->GetText().find("Current: 0:01:0"), std::string::npos)
        << timer->timeText->GetText();
    const float total = engine::Prefs::GetFloat(DebugTimer::PREFS_KEY);
    EXPECT_NEAR(total, 66.0f, 0.3f);

    Open();
    ShowPage("TabStage");
    TapOn("ShowTimer");
    EXPECT_TRUE(timer->overlay->Enabled());
    EXPECT_TRUE(timer->timeText->Enabled());
    RunFrames(120);
    EXPECT_NEAR(engine::Prefs::GetFloat(DebugTimer::PREFS_KEY), total, 0.3f) << "it stood still";
    Close();

    menu->ReloadScene();
    RunFrames(2);
    Find();
    timer = GameObject::Find("DebugTimer")->GetComponent<DebugTimer>();
    RunFrames(90);
    EXPECT_NEAR(engine::Prefs::GetFloat(DebugTimer::PREFS_KEY), total + 1.5f, 0.3f);
    EXPECT_NE(timer->timeText->GetText().find("Current: 0:00:01\nTotal: 0:01:0"), std::string::npos)
        << timer->timeText->GetText();
}

// The recording zoom is off until switched on: then the view widens and rises towards the size
// and height of the carried stack, counted up to the stack height of the max-stock grade; off
// again, the cameras are as they were.
TEST_F(DebugMenuTest, TheRecordingZoomFollowsTheStackOnlyWhileSwitchedOn) {
    Load();
    auto* zoom = GameObject::Find("ZoomCameraForRecording")->GetComponent<ZoomCameraForRecording>();
    engine::VirtualCamera* rig = game->mainCamera;
    const float size = rig->lens.orthographicSize;
    const float fieldOfView = rig->lens.fieldOfView;
    const engine::Vector3 offset = rig->followOffset;
    const engine::Vector3 focusOffset = game->facilityFocusCamera->followOffset;
    const std::vector<int>& heights = MasterData::PlayerMaxStackHeightOfGrade();
    const int grade = static_cast<int>(heights.size()) - 1;
    ASSERT_GT(heights[static_cast<std::size_t>(grade)], heights[0]);
    player->UpdatePlayerMaxStockGrade(grade);
    for (int i = 0; i < PlayerState().maxTotalStock; ++i) player->PutItem(ItemType::FieldItem1, nullptr);
    RunFrames(30);
    EXPECT_FLOAT_EQ(rig->lens.orthographicSize, size) << "off: the camera is the release game's";
    EXPECT_EQ(rig->followOffset, offset);

    Open();
    ShowPage("TabStage");
    TapOn("RecordingZoom");
    Close();
    const int height = std::min(PlayerState().maxTotalStock, heights[static_cast<std::size_t>(grade)]);
    ASSERT_GT(height, heights[0]) << "the stack counts beyond the first grade's height";
    EXPECT_EQ(zoom->GetStackHeight(), height);
    const float target = zoom->stack0Size + (zoom->stack20Size - zoom->stack0Size) * height / 20.0f;
    const float rise = zoom->stack20OffsetY * height / 20.0f;
    // Each frame moves a fifth of the way.
    const float before = rig->lens.orthographicSize;
    ASSERT_GT(target, before);
    RunFrames(1);
    EXPECT_NEAR(rig->lens.orthographicSize, before + (target - before) * 0.2f, 1e-3f);
    RunFrames(60);
    EXPECT_NEAR(rig->lens.orthographicSize, target, 1e-3f);
    EXPECT_NEAR(game->facilityFocusCamera->lens.orthographicSize, target, 1e-3f);
    // The real camera takes the lens as the rig fits it to the screen's shape.
    const engine::Camera* camera = engine::Camera::Main();
    EXPECT_NEAR(camera->orthographicSize, target * rig->lens.WideningFor(camera->Aspect()), 1e-3f);
    // A perspective lens widens as much: at any distance the view spans size / target more.
    const auto halfTan = [](float degrees) { return std::tan(degrees * 3.14159265f / 360.0f); };
    for (const engine::VirtualCamera* lens : {rig, game->facilityFocusCamera})
        EXPECT_NEAR(halfTan(lens->lens.fieldOfView) / halfTan(fieldOfView), target / size, 1e-3f);
    EXPECT_NEAR(rig->followOffset.y, offset.y + rise, 1e-3f);
    EXPECT_NEAR(game->facilityFocusCamera->followOffset.y, focusOffset.y + rise, 1e-3f);

    Open();
    ShowPage("TabStage");
    TapOn("RecordingZoom");
    Close();
    EXPECT_FLOAT_EQ(rig->lens.orthographicSize, size);
    EXPECT_NEAR(rig->lens.fieldOfView, fieldOfView, 1e-3f);
    EXPECT_EQ(rig->followOffset, offset);
}

}  // namespace
