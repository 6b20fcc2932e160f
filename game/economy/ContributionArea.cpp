/*
 * Turns the time a player spends standing on the pad into payments towards an unlock's next grade.
 * Update counts a pause timer down; OnPlayerStay waits for it to run out, then pays, sets the next
 * pause and, once the price is met, raises the grade. The amounts paid live in the contributable's
 * state as a list parallel to the next price, so it is padded before it is indexed. The credit is
 * booked before any object or coin flies. Balloon and ring are redrawn after a payment tick and
 * when Update sees the grade, max grade or availability change.
 */
#include "game/economy/ContributionArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/economy/Collectable.h"
#include "game/economy/ContributionBalloon.h"
#include "game/player/Player.h"
#include "game/sound/Sound.h"
#include "game/store/PermanentStore.h"
#include "game/ui/CoinFlight.h"

namespace {

constexpr const char* kUpdateDisplayCounts = "UpdateDisplayCounts";

// A gap of this long between two ticks ends a stay; the next tick starts slow again.
constexpr float kStayGap = 0.2f;
// The first pause of a stay, before the acceleration.
constexpr float kFirstPause = 0.05f;
// The largest amount one tick of one time step tries to take of an entry.
constexpr int kTickAmount = 50;
constexpr float kItemFlightTime = 0.15f;
constexpr int kItemArrivalVibration = 6;
// The payment effect keeps running this long after the last payment.
constexpr float kPaymentEffectTime = 0.2f;
// The HUD's coins, by the name of their object, and where on the character a paid coin leaves.
constexpr const char* kCoinFlightName = "CoinFlight";
constexpr float kThrowFromHeight = 1.2f;

// How long no tick happens after a grade-up: long enough for the unlock's effects and camera
// to be seen before a next price is taken.
float PauseAfterGradeUp(GradeUpTarget target) {
    switch (target) {
        case GradeUpTarget::SelfGrade:
        case GradeUpTarget::PlayerGrade2:
        case GradeUpTarget::PlayerGrade3:
            return 0.8f;
        case GradeUpTarget::BuildDonutsFactory:
            return 4.5f;
        default:
            return 2.8f;
    }
}

}  // namespace

ContributionArea::ContributionArea() {
    RegisterMethod(kUpdateDisplayCounts, [this] { UpdateDisplayCounts(); });
}

void ContributionArea::Start() {
    if (engine::GameObject* object = engine::GameObject::FindWithTag("Player"))
        _player = object->GetComponent<Player>();
    if (contributionUI) contributionUI->Hide();
    Invoke(kUpdateDisplayCounts, 0.0f);
    _playerState = Store::PermanentStore::Instance().player;
}

void ContributionArea::Update() {
    const float deltaTime = engine::Time::DeltaTime();
    if (contributeTarget) {
        const auto grade = static_cast<float>(contributeTarget->Grade());
        const auto maxGrade = static_cast<float>(contributeTarget->MaxGrade());
        const bool isContributable = contributeTarget->IsContributable();
        if (!engine::Approximately(grade, _prevGrade) || !engine::Approximately(maxGrade, _prevMaxGrade) ||
            isContributable != _prevIsContributable) {
            _prevGrade = grade;
            _prevMaxGrade = maxGrade;
            _prevIsContributable = isContributable;
            UpdateDisplayCounts();
        }
    }

    if (effectMoney) {
        _effectTimeoutMoney -= deltaTime;
        // Play and Stop are called only on a change, so payments that follow each other within 0.2
        // s keep one run of the effect going instead of restarting it.
        if (_effectTimeoutMoney > 0.0f && !effectMoney->IsEmitting()) {
            effectMoney->Play();
        } else if (_effectTimeoutMoney <= 0.0f && effectMoney->IsEmitting()) {
            effectMoney->Stop();
        }
    }

    // The timer is not held at zero: how far it has run below is what OnPlayerStay turns into a
    // larger amount.
    _contributingTimeout -= deltaTime;
}

ItemCountList ContributionArea::NextRequiredContributions() const {
    if (!contributeTarget || contributeTarget->IsMaxGrade()) return {};
    const std::vector<ItemCountList> required = contributeTarget->RequiredContributions();
    // Entry g of the table is the price of reaching grade g, so at grade 0 entry 1 is read. A
    // table too short for that gives an empty price, which HasSufficientContributions takes as
    // fully paid.
    const auto next = static_cast<std::size_t>(contributeTarget->Grade() + 1);
    return next < required.size() ? required[next] : ItemCountList{};
}

BaseContributable::GradeUpTargetEntry ContributionArea::NextGradeUpTargets() const {
    if (!contributeTarget) return {GradeUpTarget::None, 0};
    const std::vector<BaseContributable::GradeUpTargetEntry> targets = contributeTarget->GradeUpTargets();
    const int next = std::min(contributeTarget->Grade() + 1, contributeTarget->MaxGrade());
    if (next < 0 || next >= static_cast<int>(targets.size())) return {GradeUpTarget::None, 0};
    return targets[static_cast<std::size_t>(next)];
}

void ContributionArea::OnPlayerStay() {
    // 1. Only while payments are taken, and not before the pause is over.
    if (!contributeTarget || !contributeTarget->IsContributable()) return;
    if (_contributingTimeout > 0.0f) return;
    Store::BaseContributableState* state = contributeTarget->ContributableState();
    if (!state) return;

    // 2.-3. A gap of 0.2 s or more starts a new stay at the slow pace.
    const float now = engine::Time::GameTime();
    // The last stay time is written only by ticks that got past the pause, so the pause after a
    // grade-up, 0.8 s or more, also ends the stay. Zeroing the timer drops the overshoot gathered
    // while nobody was paying: 10 s of it at a 0.02 s step would otherwise count as 500 steps and
    // try 25000 at once.
    if (now - _playerStayedLastTime >= kStayGap) {
        _contributionStartedTime = now;
        _contributingTimeout = 0.0f;
    }
    _playerStayedLastTime = now;

    // 4.-5. Each unpaid entry takes as much as the player holds of up to 50 per time step the
    // timer overshot: 50, else 25, 12, ... down to 1.
    FillContributionsCountWhileNeeded();
    const ItemCountList required = NextRequiredContributions();
    Player* player = _player.Get();
    for (std::size_t i = 0; i < required.size() && player; ++i) {
        const auto [itemType, needed] = required[i];
        if (state->contributions[i] >= needed) continue;
        const float deltaTime = engine::Time::DeltaTime();
        // An overshoot of 0.03 s at a 0.02 s step is 1.5 steps, rounded up to 2, so 100 is tried
        // first. A zero step gives 1 instead of dividing by it.
        const int steps =
            deltaTime > 0.0f ? static_cast<int>(std::ceil(std::fabs(_contributingTimeout) / deltaTime)) : 1;
        const int amount = kTickAmount * std::max(1, steps);
        // Halving finds an amount the player can give, not the largest one: from 50, a player
        // holding 40 pays 25 in this tick, then 12, then 3 in the following ones, if that much is
        // still owed. The amount may exceed what the entry needs; ContributeToIndex trims it.
        for (int tryAmount = amount; tryAmount >= 1; tryAmount /= 2) {
            if (!player->CanPopItem(itemType, tryAmount)) continue;
            ContributeToIndex(static_cast<int>(i), tryAmount);
            break;
        }
    }

    // 6. The longer the stay, the shorter the pause.
    _contributingTimeout = kFirstPause * std::pow(CONTRIBUTION_ACCELERATION, _contributionStartedTime - now);

    // 7. Everything paid and the player's grade high enough: the next grade.
    if (HasSufficientContributions()) {
        // The target is read while the old grade still stands, as SetGrade moves
        // NextGradeUpTargets on to the following step. This pause replaces the one set just above.
        _contributingTimeout = PauseAfterGradeUp(NextGradeUpTargets().first);
        const std::size_t met = required.size();
        state = contributeTarget->ContributableState();
        // Cleared before the grade changes, so the old payments are not counted against the next
        // price.
        if (state) state->contributions.assign(met, 0);
        const int newGrade = contributeTarget->Grade() + 1;
        contributeTarget->SetGrade(newGrade);
        contributeTarget->OnGradeUp(newGrade);
    }

    // 8.
    UpdateDisplayCounts();
}

void ContributionArea::FillContributionsCountWhileNeeded() {
    Store::BaseContributableState* state =
        contributeTarget ? contributeTarget->ContributableState() : nullptr;
    if (!state) return;
    const std::size_t needed = NextRequiredContributions().size();
    if (state->contributions.size() < needed) state->contributions.resize(needed, 0);
}

void ContributionArea::ContributeToIndex(int index, int count) {
    if (!contributeTarget || !contributeTarget->IsContributable()) return;
    Store::BaseContributableState* state = contributeTarget->ContributableState();
    Player* player = _player.Get();
    if (!state || !player) return;
    const ItemCountList required = NextRequiredContributions();
    if (index < 0 || index >= static_cast<int>(required.size())) return;
    const auto entry = static_cast<std::size_t>(index);
    const auto [itemType, needed] = required[entry];
    if (state->contributions.size() <= entry) state->contributions.resize(entry + 1, 0);

    // Trims to what is still owed: with 120 needed and 100 paid, a count of 50 becomes 20. The
    // player is asked again below because the count may have changed.
    count = std::min(count, needed - state->contributions[entry]);
    if (count <= 0 || !player->CanPopItem(itemType, count)) return;

    // Credited at once; the carried objects then fly over and vanish on arrival.
    state->contributions[entry] += count;
    if (itemType == ItemType::Money) ThrowCoins(count);
    const engine::Vector3 receivingPosition = contributeTarget->ReceivingItemPosition();
    for (int i = 0; i < count; ++i) {
        Collectable* item = player->PopItem(itemType);
        // A pop that yields no object only loses its flight; the amount is already credited.
        if (!item) continue;
        engine::GameObject* itemObject = item->GetGameObject();
        // The callback holds a Ref and not the bare pointer, because the object may be destroyed
        // before the flight ends.
        engine::Ref<engine::GameObject> flying(itemObject);
        engine::Tweens::Move(item->GetTransform(), receivingPosition, kItemFlightTime)
            .SetEase(engine::Ease::Linear)
            .SetLink(itemObject)
            .OnComplete([flying] {
                Sound::PlaySE(SE::FactoryShop);
                Sound::PlayVibration(kItemArrivalVibration);
                if (engine::GameObject* arrived = flying.Get()) engine::Destroy(arrived);
            });
    }
    _effectTimeoutMoney = kPaymentEffectTime;
}

bool ContributionArea::HasSufficientContributions() const {
    if (!contributeTarget || !contributeTarget->IsContributable()) return false;
    const ItemCountList required = NextRequiredContributions();
    const std::vector<int>& paid = contributeTarget->Contributions();
    for (std::size_t i = 0; i < required.size(); ++i) {
        const int already = i < paid.size() ? paid[i] : 0;
        if (already < required[i].second) return false;
    }
    return SatisfiesPlayerGrade(NextGradeUpTargets().first);
}

bool ContributionArea::SatisfiesPlayerGrade(GradeUpTarget target) const {
    // Without a player state the grade is 0, which fails all three open conditions and leaves
    // other targets unaffected.
    const int grade = _playerState ? _playerState->grade : 0;
    switch (target) {
        case GradeUpTarget::OpenCondition1:
            return grade >= 1;
        case GradeUpTarget::OpenCondition2:
            return grade >= 2;
        case GradeUpTarget::OpenCondition3:
            return grade >= 3;
        default:
            return true;
    }
}

void ContributionArea::ThrowCoins(int money) {
    if (!_coinsLookedUp) {
        // Marked before the search, so a scene without the coins is searched once and not on every
        // payment.
        _coinsLookedUp = true;
        engine::GameObject* object = engine::GameObject::Find(kCoinFlightName);
        _coins = object ? object->GetComponent<CoinFlight>() : nullptr;
    }
    CoinFlight* coins = _coins.Get();
    Player* player = _player.Get();
    if (!coins || !player) return;
    coins->Throw(player->GetTransform()->Position() + engine::Vector3(0.0f, kThrowFromHeight, 0.0f),
                 GetTransform()->Position() + engine::Vector3(0.0f, 0.1f, 0.0f), money);
}

float ContributionArea::PaidShare() const {
    if (!contributeTarget || !contributeTarget->IsContributable()) return 0.0f;
    const ItemCountList required = NextRequiredContributions();
    const std::vector<int>& paid = contributeTarget->Contributions();
    long long price = 0;
    long long sum = 0;
    for (std::size_t i = 0; i < required.size(); ++i) {
        // A negative price becomes 0, which keeps the bounds of std::clamp in order. The clamp
        // stops an overpaid entry from making up for an unpaid one: 100 coins with 50 paid and 4
        // items with none give 50 / 104, about 0.48.
        const int needed = std::max(0, required[i].second);
        price += needed;
        sum += std::clamp(i < paid.size() ? paid[i] : 0, 0, needed);
    }
    return price > 0 ? static_cast<float>(static_cast<double>(sum) / static_cast<double>(price)) : 0.0f;
}

void ContributionArea::UpdateDisplayCounts() {
    const bool forSale = contributeTarget && contributeTarget->IsContributable();
    if (fillRingObject && fillRingObject->ActiveSelf() != forSale) fillRingObject->SetActive(forSale);
    if (fillRing) {
        // With nothing for sale the share is 0, so the ring empties before the early return below.
        const float share = PaidShare();
        if (!engine::Approximately(fillRing->FillAmount(), share)) fillRing->SetFillAmount(share);
    }
    if (!forSale) {
        if (contributionUI) contributionUI->Hide();
        return;
    }
    FillContributionsCountWhileNeeded();
    const auto [target, level] = NextGradeUpTargets();
    const std::vector<int>& paid = contributeTarget->Contributions();
    ItemCountList remains;
    const ItemCountList required = NextRequiredContributions();
    for (std::size_t i = 0; i < required.size(); ++i) {
        const int already = i < paid.size() ? paid[i] : 0;
        // Paid entries stay in the list with 0 left, so it keeps the price's length, by which the
        // balloon picks its body and rows.
        remains.emplace_back(required[i].first, required[i].second - already);
    }
    if (contributionUI) contributionUI->Show(target, level, remains);
}

void ContributionArea::OnTriggerEnter(engine::Collider& other) {
    // Entering and leaving only resize the balloon; payments come through OnPlayerStay.
    if (contributionUI && other.GetGameObject()->CompareTag("Player")) contributionUI->Expand();
}

void ContributionArea::OnTriggerExit(engine::Collider& other) {
    if (contributionUI && other.GetGameObject()->CompareTag("Player")) contributionUI->Shrink();
}
