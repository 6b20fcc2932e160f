#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/economy/BaseContributable.h"
#include "game/economy/ItemCountRow.h"

namespace engine {
class Collider;
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine
namespace Store {
struct PlayerState;
}
class CoinFlight;
class ContributionBalloon;
class Player;

// Where the player stands still to pay into an unlock (its contributable). Its trigger volume
// is tagged "ContributionArea". While the player stays, the area takes money and carried items
// off the player at a pace that quickens the longer the stay lasts, credits them to the
// contributable's next grade-up, raises the grade once everything is paid and the player's own
// grade is high enough, and keeps its balloon showing what is still missing.
class ContributionArea : public engine::Component {
public:
    // The pace: the pause between payment ticks starts at 0.05 s and shrinks by this factor
    // for every second of uninterrupted stay.
    static constexpr float CONTRIBUTION_ACCELERATION = 2.5f;

    // --- set in the template ---
    BaseContributable* contributeTarget = nullptr;
    ContributionBalloon* contributionUI = nullptr;
    // Plays while payments are flowing; optional.
    engine::ParticleSystem* effectMoney = nullptr;
    // The ring round the pad that fills clockwise with the share of the price paid, and the
    // object it is drawn on (shown while payments are taken); optional.
    engine::GameObject* fillRingObject = nullptr;
    engine::Image* fillRing = nullptr;

    ContributionArea();

    // One payment tick: the character stands still in the volume for one physics step.
    void OnPlayerStay();
    // Empty at max grade; otherwise what the next grade costs.
    ItemCountList NextRequiredContributions() const;
    // What the next grade stands for (the max grade's entry once there).
    BaseContributable::GradeUpTargetEntry NextGradeUpTargets() const;
    // Shows what the next grade-up still needs on the balloon and the ring, or hides them.
    void UpdateDisplayCounts();
    // How much of the next grade-up's price is paid, 0 to 1, every item counted alike; 0 when
    // nothing is for sale.
    float PaidShare() const;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Pads the contributions with zeros up to the next requirement's length; never shortens.
    void FillContributionsCountWhileNeeded();
    void ContributeToIndex(int index, int count);
    bool HasSufficientContributions() const;
    // The player's grade reaches what the next grade-up asks for, if anything.
    bool SatisfiesPlayerGrade(GradeUpTarget target) const;
    // Coins for `money` paid, from the character to the pad, on the HUD's coins (looked up once).
    void ThrowCoins(int money);

    float _effectTimeoutMoney = 0.0f;
    // Nothing is paid for the first 0.8 s after the area is made.
    float _contributingTimeout = 0.8f;
    float _playerStayedLastTime = 0.0f;
    float _contributionStartedTime = 0.0f;
    engine::Ref<Player> _player;
    float _prevGrade = 0.0f;
    float _prevMaxGrade = 0.0f;
    bool _prevIsContributable = false;
    std::shared_ptr<Store::PlayerState> _playerState;
    engine::Ref<CoinFlight> _coins;
    bool _coinsLookedUp = false;
};
