// The report's bookkeeping: what happened in the stage, frame by frame, and the money curve.

#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/RectTransform.h"
#include "game/assistants/Assistant.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/Collectable.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/player/HumanAnimation.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/PermanentStore.h"
#include "game/ui/ConfigPanel.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/WorldMapPanel.h"

#include "app/autoplay/AutoplayCommon.h"

namespace app {

using namespace bot;

void Autoplay::StartStageRecord() {
    StageRecord record;
    record.stageIndex = Store::PermanentStore::Instance().stageIndex;
    _report.stages.push_back(record);
    // The stage began when its scene was loaded, at the end of the frame before this one.
    const engine::Engine& engine = engine::Engine::Current();
    _stageStart = engine.GameTime() - static_cast<double>(engine.DeltaTime());
    _nextSample = 0.0;
    _lastAreaBought = 0;
    _recording = false;
}

void Autoplay::Observe(double now) {
    StageRecord& stage = _report.stages.back();
    if (!stage.clearSeconds) stage.secondsPlayed = now - _stageStart;
    if (_game->StageIsCleared() && !stage.clearSeconds) stage.clearSeconds = now - _stageStart;

    const Store::PermanentStore& store = Store::PermanentStore::Instance();
    const int money = Money();
    const int sold = store.player && !store.player->soldItems.empty() ? store.player->soldItems[0] : 0;
    const bool stumbling = _player->TimeoutStumble() > 0.0f;
    // Until the start panel is closed the set-up may still be changing things: take it as it is.
    if (!_recording) {
        if (!_playerMove || !_playerMove->InputEnabled() || _panelOpen) return;
        _recording = true;
        _lastMoney = money;
        _lastSold = sold;
        _wasStumbling = stumbling;
        _bedBlank.assign(_game->BedList().size(), -1);
        // The VIP guests already on their way (sent as the stage was set up) came in this stage.
        _bedVip.assign(_game->BedList().size(), nullptr);
        _tipsLying.clear();
    }

    if (money > _lastMoney) stage.moneyEarned += money - _lastMoney;
    if (money < _lastMoney) stage.moneySpent += _lastMoney - money;
    if (sold > _lastSold) stage.moneySold += sold - _lastSold;
    _lastMoney = money;
    _lastSold = sold;
    if (stumbling && !_wasStumbling) ++stage.guestsBumped;
    _wasStumbling = stumbling;

    const std::vector<Bed*>& beds = _game->BedList();
    if (_bedBlank.size() != beds.size()) _bedBlank.resize(beds.size(), -1);
    for (std::size_t i = 0; i < beds.size(); ++i) {
        const Bed* bed = beds[i];
        if (!Active(bed->GetGameObject())) {
            _bedBlank[i] = -1;
            continue;
        }
        const signed char blank = bed->IsBlank() ? 1 : 0;
        if (_bedBlank[i] == 0 && blank == 1 && !bed->IsVip()) ++stage.guestsServed;
        _bedBlank[i] = blank;
    }
    // A VIP guest came when a bed names a new one as its coming guest.
    if (_bedVip.size() != beds.size()) _bedVip.resize(beds.size(), nullptr);
    for (std::size_t i = 0; i < beds.size(); ++i) {
        const Customer* vip = beds[i]->TargetVipCustomer();
        if (vip && vip != _bedVip[i]) ++stage.vipGuestsCame;
        _bedVip[i] = vip;
    }
    // A tip was picked up when a package that lay ready is no longer there to take.
    std::unordered_set<const Collectable*> tipsLying;
    if (engine::Transform* pool = _game->CollectableItemPool()) {
        for (engine::Transform* child : pool->Children()) {
            GameObject* object = child->GetGameObject();
            if (!Active(object)) continue;
            const auto* item = object->GetComponent<Collectable>();
            const auto* collider = object->GetComponent<engine::Collider>();
            if (item && item->GetItemType() == ItemType::Money && collider && collider->IsActiveAndEnabled())
                tipsLying.insert(item);
        }
    }
    for (const Collectable* tip : _tipsLying) stage.tipsCollected += tipsLying.count(tip) ? 0 : 1;
    _tipsLying = std::move(tipsLying);

    // An upgrade was bought when the money went with the tap on its buy button.
    if (_shopTap && money <= _shopTap->moneyBefore - _shopTap->price) {
        stage.upgrades.push_back(
            {LineName(_shopTap->line), _shopTap->target, _shopTap->price, now - _stageStart});
        _shopBought.insert({static_cast<int>(_shopTap->line), _shopTap->target});
        _shopTap.reset();
    }

    bool surveyAgain = false;
    for (Unlock& unlock : _unlocks) {
        // An unlock counts as bought when it was seen on sale and is paid up now; one that was
        // never on sale (free, or bought in an earlier run) is not the bot's doing.
        if (!unlock.onSale || unlock.controller->IsContributable() || !unlock.controller->IsMaxGrade())
            continue;
        unlock.onSale = false;
        surveyAgain = true;
        int areaNum = AreaNumOf(*unlock.controller);
        if (areaNum == 0) areaNum = unlock.revealedBy;
        if (unlock.controller->openConditionType == OpenConditionType::Area) _lastAreaBought = areaNum;
        stage.unlocks.push_back({KindName(unlock.controller->openConditionType), areaNum,
                                 unlock.controller->OpenMoney(), now - _stageStart});
    }
    // What is on sale now, after the purchases: what an area's purchase revealed is its.
    for (Unlock& unlock : _unlocks) {
        if (!unlock.controller->IsContributable() || unlock.onSale) continue;
        unlock.onSale = true;
        unlock.revealedBy = _lastAreaBought;
    }
    // Something new may stand in the way now (the upgrade shop opens with an area).
    if (surveyAgain) _navigator.Survey(*_playerObject);

    // Guests: where they go (to keep out of their way), and what a VIP guest's model shows: lying
    // down is a VIP served, the anger of giving up one lost.
    const float dt = static_cast<float>(std::max(1e-6, now - _lastNow));
    std::unordered_map<const Customer*, Guest> guests;
    if (engine::Transform* pool = _game->CustomerPool()) {
        for (engine::Transform* child : pool->Children()) {
            GameObject* object = child->GetGameObject();
            if (!object->ActiveSelf()) continue;
            auto* customer = object->GetComponent<Customer>();
            if (!customer) continue;
            Guest guest;
            guest.position = child->Position();
            const HumanAnimation* animation = customer->Animation();
            const engine::Animator* model = animation ? animation->controller.Get() : nullptr;
            guest.sleeping = model && model->GetBool(HumanAnimation::IsSleepingHash);
            guest.vipAngry = model && model->GetBool(HumanAnimation::IsVipAngryHash);
            if (auto found = _guests.find(customer); found != _guests.end()) {
                guest.velocity = Flat(guest.position - found->second.position) / dt;
                if (customer->IsVip() && guest.sleeping && !found->second.sleeping) ++stage.vipGuestsServed;
                if (customer->IsVip() && guest.vipAngry && !found->second.vipAngry) ++stage.vipGuestsLost;
            }
            guests.emplace(customer, guest);
        }
    }
    _guests = std::move(guests);
}

void Autoplay::SampleMoney(double now) {
    StageRecord& stage = _report.stages.back();
    std::vector<MoneySample>& curve = stage.moneyCurve;
    auto sample = [&](double at) {
        curve.push_back({at, Money(), stage.moneyEarned, stage.moneySpent, stage.moneySold});
    };
    if (stage.clearSeconds) {
        // The curve ends with the clear, whatever the time: the last point is where the goal was
        // reached. Nothing is sampled after it.
        if (_nextSample >= 0.0) {
            if (curve.empty() || curve.back().at < *stage.clearSeconds) sample(*stage.clearSeconds);
            _nextSample = -1.0;
        }
        return;
    }
    // A sample is due at every whole multiple of the interval; the frame that reaches it (to
    // within the clock's rounding) gives the numbers, the time written is the multiple itself.
    const double elapsed = now - _stageStart;
    while (elapsed >= _nextSample - 1e-6) {
        sample(_nextSample);
        _nextSample += kMoneySampleInterval;
    }
}

}  // namespace app
