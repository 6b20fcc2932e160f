/*
 * Runs the end-of-stage panel: a money figure that counts up, a stamp that drops in, and a button
 * that calls back to whoever opened it. Open works out the figure before activating the object,
 * and OnEnable then restarts the count and schedules the stamp. Update drives the count by itself,
 * while the stamp's tween starts the shake when it completes. StopMotion runs on both enable and
 * disable, so no tween carries over from one showing to the next.
 */
#include "game/ui/GameClearPanel.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/core/ItemTypeExtension.h"
#include "game/store/PermanentStore.h"
#include "game/ui/PlayerStockPanel.h"

void GameClearPanel::Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal,
                          std::function<void()> onClickNextButton) {
    (void)stageIndex;
    _earned = EarnedOnStage(salesGoal);
    if (GetGameObject()->ActiveSelf()) {
        engine::Log::Warning("ui", "すでに開かれている GameClearPanel をさらに Open しました");
    }
    GetGameObject()->SetActive(true);
    _onClickNextButton = std::move(onClickNextButton);
}

void GameClearPanel::OnClickNextStageButton() {
    if (_onClickNextButton) _onClickNextButton();
}

// The player's recorded money sales win when above 0. Otherwise the goal's money entries are added
// up: money 300, another item 5 and money 200 give 500, and a negative count adds nothing.
int GameClearPanel::EarnedOnStage(const std::vector<std::pair<int, int>>& salesGoal) {
    const int moneyIndex = ItemTypeExtension::GetItemIndex(ItemType::Money);
    const auto& player = Store::PermanentStore::Instance().player;
    if (player && moneyIndex >= 0 && moneyIndex < static_cast<int>(player->soldItems.size())) {
        const int sold = player->soldItems[static_cast<std::size_t>(moneyIndex)];
        if (sold > 0) return sold;
    }
    // Summed in a wider type so that large goals can't overflow before the cap at the int maximum.
    long long goal = 0;
    for (const auto& [index, count] : salesGoal) {
        if (index == moneyIndex) goal += std::max(0, count);
    }
    return static_cast<int>(std::min<long long>(goal, std::numeric_limits<int>::max()));
}

std::string GameClearPanel::EarnedCaption(int money) {
    return "<b>$" + PlayerStockPanel::FormatMoney(money) + " earned</b>";
}

void GameClearPanel::ShowEarned(int money) {
    // The text is rebuilt only when the figure changes, not every frame.
    if (money == _shownEarned) return;
    _shownEarned = money;
    if (earnedText) earnedText->SetText(EarnedCaption(money));
}

// The earned money counts up with an ease-out, fast at first and settling on the figure.
void GameClearPanel::Update() {
    if (_shownEarned == _earned) return;
    _countTime += engine::Time::DeltaTime();
    // Negative during the delay, which the clamp turns into 0, so the count holds at $0 until
    // then.
    const float t = std::clamp((_countTime - kCountUpDelay) / kCountUpSeconds, 0.0f, 1.0f);
    // Cubic ease-out: halfway through the time, 1 - 0.5 * 0.5 * 0.5 = 0.875, so 1000 already shows
    // as 875.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    // The last step uses the integer itself, because a float can't hold every large int exactly
    // and Update stops only on an exact match.
    ShowEarned(t >= 1.0f ? _earned : static_cast<int>(static_cast<float>(_earned) * eased));
}

// The stamp waits off the panel, then drops from three times its size onto it; the moment it
// lands the whole content gives a little under the blow and springs back.
void GameClearPanel::OnEnable() {
    StopMotion();
    _countTime = 0.0f;
    // No real figure is -1, so the ShowEarned(0) that follows always writes the text, replacing
    // the previous showing's amount.
    _shownEarned = -1;
    ShowEarned(0);
    if (!stamp) return;
    stamp->SetActive(false);
    Helper::DelayCall(*this, kStampDelay, [this] {
        // Checked again because the stamp may have gone during the delay.
        if (!stamp) return;
        stamp->SetActive(true);
        engine::Transform* stampTransform = stamp->GetTransform();
        _stampTween = engine::Tweens::Scale(stampTransform, engine::Vec3::one, kStampSeconds)
                          .From(engine::Vec3::one * kStampStartScale)
                          .SetEase(engine::Ease::InCubic)
                          .SetLink(stamp)
                          .OnComplete([this] { Shake(); });
    });
}

void GameClearPanel::OnDisable() {
    StopMotion();
}

void GameClearPanel::Shake() {
    if (!shakingScreenContainer) return;
    engine::Transform* content = shakingScreenContainer;
    engine::Sequence shake = engine::Tweens::NewSequence();
    shake
        .Append(engine::Tweens::Scale(content, engine::Vec3::one * kShakeScale, kShakeLegSeconds)
                    .SetEase(engine::Ease::OutQuad))
        .Append(
            engine::Tweens::Scale(content, engine::Vec3::one, kShakeLegSeconds).SetEase(engine::Ease::InQuad))
        .SetLink(content->GetGameObject());
    _shakeSequence = shake;
}

// A panel closed in the middle of its motion leaves the stamp and the content at rest, so the
// next opening starts from the same place.
void GameClearPanel::StopMotion() {
    // Read before the kills, after which neither tween would count as active. If nothing was
    // moving, both scales are left untouched.
    const bool wasMoving = _stampTween.IsActive() || _shakeSequence.IsActive();
    _stampTween.Kill();
    _shakeSequence.Kill();
    _stampTween = engine::Tween();
    _shakeSequence = engine::Tween();
    if (!wasMoving) return;
    if (stamp) stamp->GetTransform()->SetLocalScale(engine::Vec3::one);
    if (shakingScreenContainer) shakingScreenContainer->SetLocalScale(engine::Vec3::one);
}
