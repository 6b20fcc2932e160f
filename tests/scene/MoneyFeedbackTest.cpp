// What the player sees of money on the shipped stage: coins that fly picked-up money into the
// HUD's counter (which punches as they land and counts up to the stored money), coins thrown
// into an unlock pad with its ring filling by the share paid, and the clear panel counting up
// what the stage earned.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/player/Player.h"
#include "game/sound/SE.h"
#include "game/store/PermanentStore.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/PlayerStockPanel.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class MoneyFeedbackTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        _data = test::TestTempPath("motel-money-feedback");
        std::filesystem::create_directories(_data);
        engine::Application::SetPersistentDataPath(_data);
        OpenStagePlaying();
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player");
        GameObject* layer = GameObject::Find("CoinFlight");
        coins = layer ? layer->GetComponent<CoinFlight>() : nullptr;
    }
    void TearDown() override {
        test::ShippedStageTest::TearDown();
        std::filesystem::remove_all(_data);
    }

    static int& Money() { return Store::PermanentStore::Instance().player->stock->money; }
    std::string CounterText() const {
        return game->stockPanel->GetGameObject()->GetComponentInChildren<engine::Text>(true)->GetText();
    }
    Vector2 CounterMark() const {
        const Vector3 at = coins->target->GetTransform()->Position();
        return Vector2(at.x, at.y);
    }
    // The channel of a sound effect on the game's sound object, or none.
    static engine::AudioSource* MoneyEffectChannel(SE key) {
        GameObject* sound = GameObject::Find("Sound");
        if (!sound) return nullptr;
        const auto sources = sound->GetComponents<engine::AudioSource>();
        const auto at = static_cast<std::size_t>(key) + 1;  // the music's source comes first
        return at < sources.size() ? sources[at] : nullptr;
    }
    static float ScreenHeight() { return static_cast<float>(engine::Screen::Height()); }

    // Runs frames until every coin has landed (or `frames` have passed), watching the counter:
    // how often it popped up past 1.1 times its size, where each coin was last seen before it
    // landed, and whether the number ever went down or past the stored money.
    struct Watch {
        int punches = 0;
        int landed = 0;
        float worstLanding = 0.0f;
        bool numberWentDown = false;
        bool numberPassedStore = false;
        int framesToLand = 0;
    };
    Watch WatchCoinsLand(int frames) {
        Watch watch;
        std::array<bool, CoinFlight::kMaxCoins> seen{};
        std::array<Vector2, CoinFlight::kMaxCoins> last{};
        bool popped = false;
        int shown = game->stockPanel->ShownMoney();
        for (int frame = 0; frame < frames; ++frame) {
            RunFrames(1);
            const float scale = game->stockPanel->GetTransform()->LocalScale().x;
            if (scale > 1.1f && !popped) ++watch.punches;
            popped = scale > 1.1f;
            const int now = game->stockPanel->ShownMoney();
            watch.numberWentDown |= now < shown;
            watch.numberPassedStore |= now > Money();
            shown = now;
            for (std::size_t i = 0; i < coins->coins.size(); ++i) {
                GameObject* coin = coins->coins[i]->GetGameObject();
                if (coin->ActiveSelf()) {
                    const Vector3 at = coin->GetTransform()->Position();
                    last[i] = Vector2(at.x, at.y);
                    seen[i] = true;
                } else if (seen[i]) {
                    seen[i] = false;
                    ++watch.landed;
                    watch.worstLanding = std::max(watch.worstLanding, glm::length(last[i] - CounterMark()));
                }
            }
            if (coins->CoinsInFlight() == 0 && watch.framesToLand == 0) watch.framesToLand = frame + 1;
        }
        return watch;
    }

    // The first bed for sale, its lock and the pad to pay on.
    OpenConditionController* BedForSale() const {
        for (Bed* candidate : game->BedList()) {
            auto* controller = candidate->GetComponentInParent<OpenConditionController>(true);
            if (controller->IsContributable()) return controller;
        }
        return nullptr;
    }

    Game* game = nullptr;
    GameObject* player = nullptr;
    CoinFlight* coins = nullptr;

private:
    std::filesystem::path _data;
};

TEST_F(MoneyFeedbackTest, TheCashiersMoneyFliesIntoTheCounterWhichPunchesOncePerWaveAndCountsUp) {
    ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
    ASSERT_NE(coins, nullptr);
    Cashier* cashier = game->GetCashier();
    const int before = Money();
    cashier->AddMoney(false);
    cashier->AddMoney(false);
    const int paid = cashier->Moneys()[0] + cashier->Moneys()[1];
    ASSERT_GT(paid, 0);

    player->GetTransform()->SetPosition(cashier->GetTransform()->Position() + Vector3(1.5f, 0.0f, 0.0f));
    for (int frame = 0; frame < 120 && !cashier->Moneys().empty(); ++frame) RunFrames(1);
    ASSERT_TRUE(cashier->Moneys().empty()) << "the character did not take the pile";

    // The money is stored at once; the counter waits for the coins, which leave from the
    // character as the camera sees it.
    EXPECT_EQ(Money(), before + paid);
    EXPECT_LT(game->stockPanel->ShownMoney(), before + paid);
    EXPECT_GE(coins->CoinsInFlight(), 2);
    const engine::AudioSource* tick = MoneyEffectChannel(SE::Pop);
    EXPECT_TRUE(!tick || !tick->Clip()) << "a tick before any coin landed";
    RunFrames(1);
    const Vector3 seen = engine::Camera::Main()->WorldToScreenPoint(player->GetTransform()->Position());
    float nearest = 1e9f;
    for (const auto& coin : coins->coins) {
        if (!coin->GetGameObject()->ActiveSelf()) continue;
        const Vector3 at = coin->GetTransform()->Position();
        nearest = std::min(nearest, glm::length(Vector2(at.x, at.y) - Vector2(seen.x, seen.y)));
    }
    EXPECT_LT(nearest, 0.2f * ScreenHeight()) << "no coin starts near the character";

    const Watch first = WatchCoinsLand(90);
    EXPECT_GE(first.landed, 2);
    EXPECT_LT(first.worstLanding, 0.04f * ScreenHeight()) << "a coin did not reach the counter";
    EXPECT_EQ(first.punches, 1);
    EXPECT_FALSE(first.numberWentDown);
    EXPECT_FALSE(first.numberPassedStore);
    EXPECT_GT(first.framesToLand, 0) << "coins still in the air after 1.5 s";
    EXPECT_EQ(game->stockPanel->ShownMoney(), Money());
    EXPECT_EQ(CounterText(), PlayerStockPanel::FormatMoney(Money()));
    EXPECT_NEAR(game->stockPanel->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
    tick = MoneyEffectChannel(SE::Pop);
    ASSERT_NE(tick, nullptr);
    EXPECT_NE(tick->Clip(), nullptr) << "the coins landed without a tick";

    // Standing on, the next guest's payment comes in as a second wave with a punch of its own.
    cashier->AddMoney(true);
    const Watch second = WatchCoinsLand(90);
    EXPECT_EQ(second.punches, 1);
    EXPECT_GE(second.landed, 1);
    EXPECT_EQ(CounterText(), PlayerStockPanel::FormatMoney(Money()));
}

TEST_F(MoneyFeedbackTest, ManyPickUpsAtOnceKeepTheCoinsCappedAndTheCounterEndsOnTheStoredMoney) {
    ASSERT_NE(coins, nullptr);
    auto* character = player->GetComponent<Player>();
    int most = 0;
    for (int pickUp = 0; pickUp < 8; ++pickUp) {
        // As the cashier's pile is taken: the stock, then the effect where it was.
        for (int unit = 0; unit < 10; ++unit) character->PutItem(ItemType::Money, nullptr);
        game->PlayAddMoneyEffectAt(player->GetTransform()->Position(), 10);
        most = std::max(most, coins->CoinsInFlight());
        RunFrames(1);
    }
    EXPECT_LE(most, CoinFlight::kMaxCoins);
    EXPECT_GT(most, CoinFlight::kCoinsPerWave) << "waves do not overlap";
    const Watch watch = WatchCoinsLand(90);
    EXPECT_FALSE(watch.numberPassedStore);
    EXPECT_EQ(game->stockPanel->ShownMoney(), Money());
    EXPECT_EQ(CounterText(), PlayerStockPanel::FormatMoney(Money()));
}

TEST_F(MoneyFeedbackTest, PayingIntoAPadThrowsCoinsAndItsRingFillsWithTheSharePaid) {
    ASSERT_NE(coins, nullptr);
    OpenConditionController* lock = BedForSale();
    ASSERT_NE(lock, nullptr) << "no bed for sale";
    auto* area = lock->GetComponentInChildren<ContributionArea>(true);
    ASSERT_NE(area->fillRing, nullptr);
    const int price = lock->OpenMoney();
    ASSERT_GE(price, 4);
    EXPECT_TRUE(area->fillRingObject->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(area->fillRing->FillAmount(), 0.0f);

    // A third of the price in hand: the payments stop with two thirds left to pay.
    const int inHand = price / 3;
    Money() = inHand;
    player->GetTransform()->SetPosition(area->GetTransform()->Position());
    int mostThrown = 0;
    bool coinMoved = false;
    Vector3 firstSeen(0.0f);
    int shownFrames = 0;
    for (int frame = 0; frame < 2 * 60; ++frame) {
        RunFrames(1);
        mostThrown = std::max(mostThrown, coins->CoinsInFlight());
        for (const auto& coin : coins->coins) {
            if (!coin->GetGameObject()->ActiveSelf()) continue;
            ++shownFrames;
            const Vector3 at = coin->GetTransform()->Position();
            if (firstSeen == Vector3(0.0f)) firstSeen = at;
            coinMoved |= glm::length(at - firstSeen) > 2.0f;
        }
    }
    ASSERT_EQ(Money(), 0) << "nothing was paid";
    EXPECT_GE(mostThrown, 1) << "no coin flew into the pad";
    EXPECT_TRUE(coinMoved);
    // The stream lasts beyond the one payment tick: the player sees coins go.
    EXPECT_GE(shownFrames, 10);
    RunFrames(30);
    EXPECT_EQ(coins->CoinsInFlight(), 0);
    EXPECT_NEAR(area->fillRing->FillAmount(), static_cast<float>(inHand) / static_cast<float>(price), 1e-4f);
    EXPECT_NEAR(area->PaidShare(), static_cast<float>(inHand) / static_cast<float>(price), 1e-4f);

    // The rest buys the bed; the ring goes with the price.
    Money() = price;
    for (int frame = 0; frame < 5 * 60 && lock->IsContributable(); ++frame) RunFrames(1);
    ASSERT_FALSE(lock->IsContributable());
    EXPECT_FALSE(area->fillRingObject->ActiveInHierarchy());
}

TEST_F(MoneyFeedbackTest, TheClearPanelCountsUpToWhatTheStageEarned) {
    // The goal is met: the stage clears and its panel opens.
    const auto& goal = game->GetSalesGoal();
    int goalMoney = 0;
    const int moneyIndex = ItemTypeExtension::GetItemIndex(ItemType::Money);
    for (const auto& [index, count] : goal) {
        if (index == moneyIndex) goalMoney += count;
    }
    ASSERT_GT(goalMoney, 0);
    auto& sold = Store::PermanentStore::Instance().player->soldItems;
    sold[static_cast<std::size_t>(moneyIndex)] = goalMoney;
    GameObject* panel = game->gameClearPanel->GetGameObject();
    for (int frame = 0; frame < 5 * 60 && !panel->ActiveSelf(); ++frame) RunFrames(1);
    ASSERT_TRUE(panel->ActiveSelf());
    engine::Text* earned = game->gameClearPanel->earnedText;
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(earned->GetText(), GameClearPanel::EarnedCaption(0));

    // Partway it shows some of the figure, at the end all of it.
    RunFrames(
        static_cast<int>((GameClearPanel::kCountUpDelay + GameClearPanel::kCountUpSeconds * 0.3f) * 60.0f));
    EXPECT_NE(earned->GetText(), GameClearPanel::EarnedCaption(0));
    EXPECT_NE(earned->GetText(), GameClearPanel::EarnedCaption(goalMoney));
    RunFrames(2 * 60);
    EXPECT_EQ(earned->GetText(), GameClearPanel::EarnedCaption(goalMoney));
    EXPECT_EQ(GameClearPanel::EarnedCaption(250), "<b>$250 earned</b>");
}

}  // namespace
