// The upgrade shop on the stage as it is built, with price tables of the test's own: the panel
// opens as the character's walk into the shop opens it, its buttons are tapped through the
// pointer, and what the player would notice is checked: the money, the grades, the rows on
// offer, the report to analytics and the character's control after the panel goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/services/EventLogReader.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assistants/Assistant.h"
#include "game/core/Game.h"
#include "game/data/MasterData.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/shop/GameShopPanel.h"
#include "game/sound/SE.h"
#include "game/store/PermanentStore.h"
#include "game/ui/GameStartPanel.h"
#include "scene/Scenes.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StageFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector2;
using Line = GameShopPanel::Line;
using Row = GameShopPanel::ShopItem;

// The price tables of these tests, per line: the character's max stock walks two rows of stage
// 1 and one of stage 2; its move speed has a row the grade can already have passed; the
// assistants' stock time opens with a free row, which is never sold.
const char* kShopTable = R"({"payload": [
  {"minStageNumber": 1, "price": 60, "target": "PlayerMoveSpeed", "targetGrade": 2},
  {"minStageNumber": 1, "price": 150, "target": "PlayerMoveSpeed", "targetGrade": 3},
  {"minStageNumber": 1, "price": 100, "target": "PlayerMaxStock", "targetGrade": 2},
  {"minStageNumber": 1, "price": 250, "target": "PlayerMaxStock", "targetGrade": 3},
  {"minStageNumber": 2, "price": 500, "target": "PlayerMaxStock", "targetGrade": 4},
  {"minStageNumber": 1, "price": 70, "target": "PlayerStockTime", "targetGrade": 2},
  {"minStageNumber": 1, "price": 80, "target": "AssistantMoveSpeed", "targetGrade": 2},
  {"minStageNumber": 2, "price": 200, "target": "AssistantMoveSpeed", "targetGrade": 3},
  {"minStageNumber": 1, "price": 90, "target": "AssistantMaxStock", "targetGrade": 2},
  {"minStageNumber": 1, "price": 0, "target": "AssistantStockTime", "targetGrade": 2},
  {"minStageNumber": 1, "price": 110, "target": "AssistantStockTime", "targetGrade": 3}
]})";

struct LineNames {
    Line line;
    const char* button;
    const char* finish;
};
constexpr LineNames kLineNames[] = {
    {Line::PlayerMoveSpeed, "PlayerMoveSpeedButton", "PlayerMoveSpeedFinishIcon"},
    {Line::PlayerMaxStock, "PlayerMaxStockButton", "PlayerMaxStockFinishIcon"},
    {Line::PlayerStockTime, "PlayerStockTimeButton", "PlayerStockTimeFinishIcon"},
    {Line::AssistantMoveSpeed, "AssistantMoveSpeedButton", "AssistantMoveSpeedFinishIcon"},
    {Line::AssistantMaxStock, "AssistantMaxStockButton", "AssistantMaxStockFinishIcon"},
    {Line::AssistantStockTime, "AssistantStockTimeButton", "AssistantStockTimeFinishIcon"},
};
const LineNames& NamesOf(Line line) {
    for (const LineNames& names : kLineNames)
        if (names.line == line) return names;
    return kLineNames[0];
}

class GameShopPanelTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        _files.emplace("motel-shop");
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        _files.reset();
    }

    // The shipped tables and sounds with the shop's table (and any other) replaced; the stage
    // loaded, its start panel closed.
    void Load(const std::vector<std::pair<std::string, std::string>>& replaced = {}) {
        const fs::path shipped = MOTEL_SOURCE_ASSETS_DIR;
        const fs::path assets = _files->Root() / "assets";
        fs::create_directory_symlink(shipped / "Sounds", assets / "Sounds");
        for (const auto& entry : fs::directory_iterator(shipped / "TextAssets/Master"))
            fs::copy_file(entry.path(), assets / "TextAssets/Master" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        _files->WriteTableTexts({{"gameShopTargets", kShopTable}});
        _files->WriteTableTexts(replaced);
        engine::ConnectInterfaceToInput(*engine);
        scene::RegisterScenes(*engine);
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player")->GetComponent<Player>();
        shop = game->gameShopPanel;
        ASSERT_NE(shop, nullptr);
        game->gameStartPanel->GetGameObject()->SetActive(false);
        RunFrames(1);
    }

    static Store::PermanentStore& Store() { return Store::PermanentStore::Instance(); }
    static int& Money() { return Store().player->stock->money; }

    // Opens the shop as the character's walk into it does, and waits out the opening.
    void OpenShop() {
        game->GameShopPanelOpen();
        RunFrames(40);
    }
    void Buy(Line line) { TapOn(NamesOf(line).button); }

    engine::Button* ButtonOf(Line line) const {
        GameObject* object = GameObject::Find(NamesOf(line).button);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    // What the line shows: its buy button (and whether it takes a tap), or its finished mark.
    struct Shown {
        bool button;
        bool interactable;
        bool finished;
    };
    Shown ShownOf(Line line) const {
        engine::Button* button = ButtonOf(line);
        GameObject* finish = GameObject::Find(NamesOf(line).finish);
        return {button != nullptr, button && button->IsInteractable(), finish != nullptr};
    }
    std::string PriceText(Line line) const {
        GameObject* object = GameObject::Find(NamesOf(line).button);
        if (!object) return "";
        engine::Transform* price = object->GetTransform()->Find("Face")->Find("Price");
        return price ? price->GetGameObject()->GetComponent<engine::Text>()->GetText() : "";
    }
    // The analytics events sent so far, by name.
    static std::vector<std::string> DesignEvents() {
        std::vector<std::string> names;
        for (const engine::LoggedEvent& event : engine::EventLogReader::Read())
            if (event.kind == "design") names.push_back(event.name);
        return names;
    }
    static bool GradeUpSounded() {
        GameObject* sound = GameObject::Find("Sound");
        if (!sound) return false;
        const auto sources = sound->GetComponents<engine::AudioSource>();
        const auto at = static_cast<std::size_t>(SE::GradeUp) + 1;  // the music's source comes first
        return at < sources.size() && sources[at]->Clip() != nullptr;
    }
    bool CanMove() const { return game->playerMove->InputEnabled(); }

    Game* game = nullptr;
    Player* player = nullptr;
    GameShopPanel* shop = nullptr;

private:
    std::optional<test::StageFiles> _files;
};

// The row walk of the character's max stock: two rows of stage 1, then nothing until the player
// has started stage 2; each purchase takes exactly the price and raises the grade by one.
TEST_F(GameShopPanelTest, TheMaxStockLineWalksItsRowsAndWaitsForTheNextStage) {
    Load();
    ASSERT_EQ(Store().gameShope->maxStage, 1);
    Money() = 1000;
    OpenShop();
    EXPECT_EQ(shop->NextShopItem(Line::PlayerMaxStock), Row(1, 100, 2));
    EXPECT_EQ(PriceText(Line::PlayerMaxStock), "100");

    Buy(Line::PlayerMaxStock);
    EXPECT_EQ(Store().player->maxStockGrade, 1);
    EXPECT_EQ(Store().player->maxTotalStock, MasterData::PlayerMaxStocksOfGrade()[1]);
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(shop->NextShopItem(Line::PlayerMaxStock), Row(1, 250, 3));
    EXPECT_EQ(PriceText(Line::PlayerMaxStock), "250");

    Buy(Line::PlayerMaxStock);
    EXPECT_EQ(Store().player->maxStockGrade, 2);
    EXPECT_EQ(Money(), 650);
    const Shown finished = ShownOf(Line::PlayerMaxStock);
    EXPECT_FALSE(finished.button);
    EXPECT_TRUE(finished.finished) << "a line with nothing left shows MAX";
    // A finished line keeps the row it sold last; it is not sold again.
    shop->UpdatePlayerMaxStockGrade(0);
    EXPECT_EQ(Money(), 650);
    EXPECT_EQ(Store().player->maxStockGrade, 2);

    TapOn("Close");
    Store().gameShope->maxStage = 2;
    OpenShop();
    EXPECT_EQ(shop->NextShopItem(Line::PlayerMaxStock), Row(2, 500, 4));
    EXPECT_TRUE(ShownOf(Line::PlayerMaxStock).interactable);
    EXPECT_FALSE(ShownOf(Line::PlayerMaxStock).finished);
}

// A row at or below the grade already held is passed over; a free row is never offered.
TEST_F(GameShopPanelTest, RowsThatGiveNothingNewOrCostNothingAreSkipped) {
    Load();
    Store().player->moveSpeedGrade = 1;  // one-based 2: the row to grade 2 gives nothing
    Money() = 500;
    OpenShop();
    EXPECT_EQ(shop->NextShopItem(Line::PlayerMoveSpeed), Row(1, 150, 3));
    EXPECT_EQ(shop->NextShopItem(Line::AssistantStockTime), Row(1, 110, 3));
    Buy(Line::AssistantStockTime);
    EXPECT_EQ(Money(), 390);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"Progress:UpdateAssistStockTime:TargetGrade_3"});
}

// One unit short: the button is there with its price but takes no tap, and a purchase anyway
// takes nothing; with the price on hand it sells.
TEST_F(GameShopPanelTest, NinetyNineMoneyDoesNotBuyARowOfAHundred) {
    Load();
    Money() = 99;
    OpenShop();
    const Shown shown = ShownOf(Line::PlayerMaxStock);
    EXPECT_TRUE(shown.button);
    EXPECT_FALSE(shown.interactable);
    EXPECT_EQ(PriceText(Line::PlayerMaxStock), "100");
    Buy(Line::PlayerMaxStock);
    shop->UpdatePlayerMaxStockGrade(0);
    EXPECT_EQ(Money(), 99);
    EXPECT_EQ(Store().player->maxStockGrade, 0);
    EXPECT_TRUE(DesignEvents().empty());
    EXPECT_FALSE(GradeUpSounded());

    Money() = 100;
    shop->UpdatePlayerMaxStockGrade(0);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Store().player->maxStockGrade, 1);
}

// Every line sells through its own button: the sound, the money, the analytics text with the
// one-based grade bought, and the zero-based grade where the game keeps it, saved at once. The assistants'
// grades reach every assistant of the stage, and their lines then read the first record.
TEST_F(GameShopPanelTest, EachLineSellsItsRowThroughItsButton) {
    struct Case {
        Line line;
        int price;
        int target;  // one-based
        const char* event;
    };
    const Case cases[] = {
        {Line::PlayerMoveSpeed, 60, 2, "Progress:UpdatePlayerMoveSpeed:TargetGrade_2"},
        {Line::PlayerMaxStock, 100, 2, "Progress:UpdatePlayerMaxStock:TargetGrade_2"},
        {Line::PlayerStockTime, 70, 2, "Progress:UpdatePlayerStockTime:TargetGrade_2"},
        {Line::AssistantMoveSpeed, 80, 2, "Progress:UpdateAssistantMoveSpeed:TargetGrade_2"},
        {Line::AssistantMaxStock, 90, 2, "Progress:UpdateAssistantMaxStock:TargetGrade_2"},
        {Line::AssistantStockTime, 110, 3, "Progress:UpdateAssistStockTime:TargetGrade_3"},
    };
    Load();
    ASSERT_FALSE(game->AssistantList().empty()) << "the first stage has an assistant slot";
    const float speedBefore = game->playerMove->speed;
    std::vector<std::string> events;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Money() = c.price;
        OpenShop();
        ASSERT_TRUE(ShownOf(c.line).interactable);
        Buy(c.line);
        EXPECT_EQ(Money(), 0);
        EXPECT_TRUE(GradeUpSounded());
        events.push_back(c.event);
        EXPECT_EQ(DesignEvents(), events);
        const int grade = c.target - 1;
        // On disk at once, before the stage's own saving comes round: the money gone and the
        // grade raised together.
        const engine::JsonValue saved =
            engine::JsonValue::Parse(engine::Prefs::GetString(Store::PermanentStore::PrefsKey));
        EXPECT_EQ(saved.At("player").At("stock").At("money").AsInt(), 0);
        const char* field =
            c.line == Line::PlayerMoveSpeed || c.line == Line::AssistantMoveSpeed ? "moveSpeedGrade"
            : c.line == Line::PlayerMaxStock || c.line == Line::AssistantMaxStock ? "maxStockGrade"
                                                                                  : "stockTimeGrade";
        if (GameShopPanel::IsAssistantLine(c.line)) {
            ASSERT_FALSE(saved.At("assistants").Items().empty());
            for (const engine::JsonValue& record : saved.At("assistants").Items())
                EXPECT_EQ(record.At(field).AsInt(), grade) << field;
        } else {
            EXPECT_EQ(saved.At("player").At(field).AsInt(), grade) << field;
        }
        switch (c.line) {
            case Line::PlayerMoveSpeed:
                EXPECT_EQ(Store().player->moveSpeedGrade, grade);
                EXPECT_FLOAT_EQ(game->playerMove->speed, MasterData::PlayerSpeedOfGrade()[1]);
                EXPECT_GT(game->playerMove->speed, speedBefore);
                break;
            case Line::PlayerMaxStock:
                EXPECT_EQ(Store().player->maxStockGrade, grade);
                break;
            case Line::PlayerStockTime:
                EXPECT_EQ(Store().player->stockTimeGrade, grade);
                break;
            case Line::AssistantMoveSpeed:
                for (const Assistant* assistant : game->AssistantList())
                    EXPECT_EQ(assistant->MoveSpeedGrade(), grade);
                break;
            case Line::AssistantMaxStock:
                for (const Assistant* assistant : game->AssistantList())
                    EXPECT_EQ(assistant->MaxStockGrade(), grade);
                break;
            case Line::AssistantStockTime:
                for (const Assistant* assistant : game->AssistantList())
                    EXPECT_EQ(assistant->StockTimeGrade(), grade);
                break;
        }
        if (GameShopPanel::IsAssistantLine(c.line)) {
            // Whatever the first assistant record says now is what the line offers next.
            const Store::AssistantState& first = *Store().assistants[0];
            const int recorded = c.line == Line::AssistantMoveSpeed  ? first.moveSpeedGrade
                                 : c.line == Line::AssistantMaxStock ? first.maxStockGrade
                                                                     : first.stockTimeGrade;
            const auto offered =
                GameShopPanel::FindNextShopItem(GameShopPanel::PriceTable(c.line), 1, recorded);
            EXPECT_EQ(shop->HasOffer(c.line), offered.has_value());
            if (offered) {
                EXPECT_EQ(shop->NextShopItem(c.line), *offered);
            }
        }
        TapOn("Close");
    }
}

// The assistant lines read the first assistant record, whatever the assistants hold.
TEST_F(GameShopPanelTest, TheAssistantLinesReadTheFirstAssistantRecord) {
    Load();
    Store().assistants[0]->maxStockGrade = 1;
    Money() = 500;
    OpenShop();
    EXPECT_FALSE(shop->HasOffer(Line::AssistantMaxStock));
    EXPECT_TRUE(ShownOf(Line::AssistantMaxStock).finished);
    shop->UpdateAssistantMaxStockGrade(0);
    EXPECT_EQ(Money(), 500);
}

// Every line is looked up on every opening and after every purchase attempt, the two that a
// refresh of four lines would leave out included: a tap on any line sells its own row, never a
// row never looked up (which would send "TargetGrade_0" and set grade -1 for nothing).
TEST_F(GameShopPanelTest, EveryLineIsRefreshedOnOpeningAndAfterEveryPurchase) {
    Load();
    Money() = 59;
    OpenShop();
    for (const LineNames& names : kLineNames) {
        SCOPED_TRACE(names.button);
        EXPECT_TRUE(shop->HasOffer(names.line));
        EXPECT_NE(std::get<2>(shop->NextShopItem(names.line)), 0);
        EXPECT_FALSE(ShownOf(names.line).interactable) << "nothing costs less than 60";
    }
    // Money that comes while the panel is open shows at the next purchase attempt, on every line.
    Money() = 1000;
    shop->UpdatePlayerMaxStockGrade(0);
    for (const LineNames& names : kLineNames) EXPECT_TRUE(ShownOf(names.line).interactable) << names.button;
    Buy(Line::PlayerMoveSpeed);
    EXPECT_EQ(Store().player->moveSpeedGrade, 1);
    EXPECT_EQ(shop->NextShopItem(Line::PlayerMoveSpeed), Row(1, 150, 3));
    EXPECT_EQ(PriceText(Line::PlayerMoveSpeed), "150");
    for (const std::string& event : DesignEvents()) EXPECT_EQ(event.find("TargetGrade_0"), std::string::npos);
}

// A panel that was never opened has looked nothing up: a purchase call takes nothing.
TEST_F(GameShopPanelTest, ALineNeverLookedUpSellsNothing) {
    Load();
    Money() = 1000;
    for (const LineNames& names : kLineNames) EXPECT_EQ(shop->NextShopItem(names.line), Row(0, 0, 0));
    shop->UpdatePlayerMoveSpeedGrade(0);
    shop->UpdateAssistStockTimeGrade(0);
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Store().player->moveSpeedGrade, 0);
    EXPECT_TRUE(DesignEvents().empty());
}

// A stage set without assistants has no assistant records: the assistant lines show neither a
// price nor MAX and sell nothing; the character's lines sell as usual.
TEST_F(GameShopPanelTest, WithoutAssistantRecordsTheAssistantLinesAreNotOffered) {
    // The record count is kept for the whole program; an earlier stage with assistants would
    // leave records behind.
    Store::PermanentStore::SetMaxAssistantsCount(0);
    Load({{"openConditionAssistant", R"({"payload": []})"}});
    ASSERT_TRUE(Store().assistants.empty());
    Money() = 1000;
    OpenShop();
    for (const Line line : {Line::AssistantMoveSpeed, Line::AssistantMaxStock, Line::AssistantStockTime}) {
        EXPECT_FALSE(shop->IsAvailable(line));
        const Shown shown = ShownOf(line);
        EXPECT_FALSE(shown.button);
        EXPECT_FALSE(shown.finished);
    }
    shop->UpdateAssistantMoveSpeedGrade(0);
    shop->UpdateAssistantMaxStockGrade(0);
    shop->UpdateAssistStockTimeGrade(0);
    EXPECT_EQ(Money(), 1000);
    Buy(Line::PlayerStockTime);
    EXPECT_EQ(Money(), 930);
}

// The character walks into the shop: the panel opens with a bounce and the character stops;
// whatever closes the panel, its button or anything else that deactivates it, gives the
// character its control back.
TEST_F(GameShopPanelTest, WalkingInOpensTheShopAndAnyCloseGivesControlBack) {
    Load();
    GameObject* shopObject = game->gameShop;
    shopObject->SetActive(true);
    RunFrames(2);
    ASSERT_TRUE(CanMove());
    // Into the shop's trigger volume, the way the character would walk in.
    player->GetTransform()->SetPosition(
        shopObject->GetTransform()->TransformPoint(engine::Vector3(0.0f, 0.0f, 1.5f)));
    RunFrames(3);
    ASSERT_TRUE(shop->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(CanMove());
    // The opening: from half size, past full size, back to it.
    const float early = shop->GetTransform()->LocalScale().x;
    EXPECT_GT(early, 0.49f);
    EXPECT_LT(early, 1.0f);
    float largest = early;
    for (int frame = 0; frame < 40; ++frame) {
        RunFrames(1);
        largest = std::max(largest, shop->GetTransform()->LocalScale().x);
    }
    EXPECT_NEAR(largest, GameShopPanel::kOpenOvershootScale, 0.01f);
    EXPECT_FLOAT_EQ(shop->GetTransform()->LocalScale().x, 1.0f);

    TapOn("Close");
    EXPECT_FALSE(shop->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(CanMove());

    // Closed by anything else: the close action still runs.
    game->GameShopPanelOpen();
    RunFrames(2);
    ASSERT_FALSE(CanMove());
    shop->GetGameObject()->SetActive(false);
    EXPECT_TRUE(CanMove());
}

// Opening an open panel warns, plays the opening again and keeps only the new close action.
TEST_F(GameShopPanelTest, OpeningTwiceWarnsAndReplacesTheCloseAction) {
    Load();
    int first = 0;
    int second = 0;
    shop->Open([&first] { ++first; });
    RunFrames(40);
    {
        engine::LogCapture log;
        shop->Open([&second] { ++second; });
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "すでに開かれている GameShopPanel をさらに Open しました"));
    }
    EXPECT_FLOAT_EQ(shop->GetTransform()->LocalScale().x, GameShopPanel::kOpenStartScale);
    shop->Close();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
