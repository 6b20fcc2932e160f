// The choosing: what to do next, most urgent first, and when the errand is done.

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

Autoplay::Plan Autoplay::MakeStandPlan(Errand errand, GameObject* target) const {
    Plan plan;
    plan.errand = errand;
    plan.target = target;
    plan.volume = VolumeOf(*target);
    plan.point = Vector3(plan.volume.center.x, PlayerPosition().y, plan.volume.center.z);
    return plan;
}

Autoplay::Plan Autoplay::ChooseServe(bool vipOnly) const {
    const Vector3 here = PlayerPosition();
    Plan best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Bed* bed : _game->BedList()) {
        if (!Active(bed->GetGameObject()) || bed->IsBlank()) continue;
        const ItemType wanted = bed->TargetItemType();
        if (!ItemTypeExtension::IsFieldItem(wanted) || Carried(wanted) == 0) continue;
        const Customer* vip = bed->TargetVipCustomer();
        const bool vipWaiting = vip && vip->IsVipWaiting();
        if (vipOnly && !vipWaiting) continue;
        const float distance = FlatDistance(here, bed->GetTransform()->Position());
        if (distance >= bestDistance) continue;
        bestDistance = distance;
        best = MakeStandPlan(vipOnly ? Errand::ServeVip : Errand::Serve, bed->GetGameObject());
        best.bed = bed;
        best.item = wanted;
    }
    return best;
}

Autoplay::Plan Autoplay::ChooseFetch() const {
    // What the dirty beds want and nobody brings: per field item, beds without an assistant on
    // the way, less what the character carries.
    const std::vector<ItemType>& types = ItemTypeExtension::FieldItemTypes();
    std::vector<int> unmet(types.size(), 0);
    std::vector<bool> vipNeed(types.size(), false);
    for (Bed* bed : _game->BedList()) {
        if (!Active(bed->GetGameObject()) || bed->IsBlank() || bed->ComingAssistant()) continue;
        const int index = ItemTypeExtension::GetFieldItemIndex(bed->TargetItemType());
        if (index < 0) continue;
        ++unmet[static_cast<std::size_t>(index)];
        if (bed->TargetVipCustomer()) vipNeed[static_cast<std::size_t>(index)] = true;
    }
    const int room = Room();
    if (room == 0) return {};
    const Vector3 here = PlayerPosition();
    Plan best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < types.size() && i < _servers.size(); ++i) {
        GameObject* server = _servers[i].Get();
        if (!Active(server)) continue;
        const int missing = unmet[i] - Carried(types[i]);
        if (missing <= 0) continue;
        // The nearest server first, a VIP's item before the others.
        const float score =
            FlatDistance(here, server->GetTransform()->Position()) - (vipNeed[i] ? 100.0f : 0.0f);
        if (score >= bestScore) continue;
        bestScore = score;
        best = MakeStandPlan(Errand::Fetch, server);
        best.item = types[i];
        best.want = Carried(types[i]) + std::min(missing, room);
    }
    return best;
}

Autoplay::Plan Autoplay::ChoosePay() const {
    const int money = Money();
    if (money <= 0) return {};
    const int grade =
        Store::PermanentStore::Instance().player ? Store::PermanentStore::Instance().player->grade : 0;
    const Vector3 here = PlayerPosition();
    Plan best;
    int bestPrice = std::numeric_limits<int>::max();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Unlock& unlock : _unlocks) {
        if (!Active(unlock.area->GetGameObject()) || !unlock.controller->IsContributable()) continue;
        if (unlock.controller->TargetPlayerGrade() > grade) continue;
        const int price =
            MoneyCount(unlock.area->NextRequiredContributions(), &unlock.controller->Contributions());
        if (price <= 0 || price > money) continue;
        const float distance = FlatDistance(here, unlock.area->GetTransform()->Position());
        // The cheapest first: every unlock brings more guests, the cheap ones soonest.
        if (price > bestPrice || (price == bestPrice && distance >= bestDistance)) continue;
        bestPrice = price;
        bestDistance = distance;
        best = MakeStandPlan(Errand::Pay, unlock.area->GetGameObject());
        best.area = unlock.area;
    }
    return best;
}

std::optional<GameShopPanel::ShopItem> Autoplay::OfferedRow(GameShopPanel::Line line) const {
    const Store::PermanentStore& store = Store::PermanentStore::Instance();
    if (!store.gameShope || !store.player) return std::nullopt;
    int grade = 0;
    if (GameShopPanel::IsAssistantLine(line)) {
        if (store.assistants.empty() || !store.assistants[0]) return std::nullopt;
        const Store::AssistantState& first = *store.assistants[0];
        grade = line == GameShopPanel::Line::AssistantMoveSpeed  ? first.moveSpeedGrade
                : line == GameShopPanel::Line::AssistantMaxStock ? first.maxStockGrade
                                                                 : first.stockTimeGrade;
    } else {
        grade = line == GameShopPanel::Line::PlayerMoveSpeed  ? store.player->moveSpeedGrade
                : line == GameShopPanel::Line::PlayerMaxStock ? store.player->maxStockGrade
                                                              : store.player->stockTimeGrade;
    }
    return GameShopPanel::FindNextShopItem(GameShopPanel::PriceTable(line), store.gameShope->maxStage, grade);
}

// When an upgrade is worth its price now: it pays for itself sooner than the next unlock when
// the money carried covers it and either still covers the next unlock afterwards, or the next
// unlock is far off -- the money still missing for it is at least twice the upgrade's price, so
// the upgrade delays it by less than it speeds up the walks and loads that earn it. Unlocks
// still come first (paying for one ranks above the shop). Once the money goes to the selling
// point every unit spent is a unit later at the goal, and the goal must be four upgrade prices
// away. The character's lines come first, the stack before the speed (two more items a trip
// save whole walks), the assistants' lines only once an assistant works; a row bought once is
// not bought again. Everything the rule allows is bought on one visit, and the bot takes the
// cashier's pile when that makes an upgrade worth it, as it does for an unlock.
std::vector<GameShopPanel::Line> Autoplay::UpgradesWorthBuying(int money, int reserve, bool selling) const {
    std::vector<GameShopPanel::Line> wants;
    if (!_shop || !Active(_shopObject)) return wants;
    const bool assistantWorks = std::any_of(_game->AssistantList().begin(), _game->AssistantList().end(),
                                            [](const Assistant* a) { return Active(a->GetGameObject()); });
    using Line = GameShopPanel::Line;
    for (const Line line : {Line::PlayerMaxStock, Line::PlayerMoveSpeed, Line::PlayerStockTime,
                            Line::AssistantMaxStock, Line::AssistantMoveSpeed, Line::AssistantStockTime}) {
        if (GameShopPanel::IsAssistantLine(line) && !assistantWorks) continue;
        const std::optional<GameShopPanel::ShopItem> row = OfferedRow(line);
        if (!row) continue;
        const int price = std::get<1>(*row);
        if (price > money) continue;
        // A row bought once and offered again (its grade did not stick) is not bought twice.
        if (_shopBought.count({static_cast<int>(line), std::get<2>(*row)})) continue;
        const bool keepsNext = money - price >= reserve;
        const bool nextFarOff =
            reserve - money >= (selling ? kUpgradeShortfallFactorSelling : kUpgradeShortfallFactor) * price;
        if (!keepsNext && !nextFarOff) continue;
        wants.push_back(line);
        money -= price;
    }
    return wants;
}

Autoplay::Plan Autoplay::ChooseShop(double now, int reserve, bool selling) {
    if (now < _nextShopVisit) return {};
    std::vector<GameShopPanel::Line> wants = UpgradesWorthBuying(Money(), reserve, selling);
    if (wants.empty()) return {};
    Plan plan = MakeStandPlan(Errand::Shop, _shopObject.Get());
    if (_plan.errand != Errand::Shop) _shopWants = std::move(wants);
    return plan;
}

Autoplay::Plan Autoplay::ChooseBin() const {
    if (!Active(_bin) || Room() > 0) return {};
    const std::vector<ItemType>& types = ItemTypeExtension::FieldItemTypes();
    std::vector<int> wanted(types.size(), 0);
    bool waiting = false;
    for (const Bed* bed : _game->BedList()) {
        if (!Active(bed->GetGameObject()) || bed->IsBlank()) continue;
        const int index = ItemTypeExtension::GetFieldItemIndex(bed->TargetItemType());
        if (index < 0) continue;
        ++wanted[static_cast<std::size_t>(index)];
        waiting = true;
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (wanted[i] > 0 && Carried(types[i]) > 0) return {};
    }
    if (!waiting) return {};
    return MakeStandPlan(Errand::Bin, _bin.Get());
}

bool Autoplay::PlanDone() const {
    const Plan& plan = _plan;
    switch (plan.errand) {
        case Errand::None:
        case Errand::Wait:
            return true;
        case Errand::ServeVip:
        case Errand::Serve:
            return !Active(plan.target) || plan.bed->IsBlank() || Carried(plan.item) == 0;
        case Errand::Sell:
            return Money() == 0 || _game->StageIsCleared() || !Active(plan.target);
        case Errand::Pay: {
            if (!Active(plan.target) || Money() == 0) return true;
            const auto* unlock = dynamic_cast<const OpenConditionController*>(plan.area->contributeTarget);
            return !unlock || !unlock->IsContributable();
        }
        case Errand::Collect:
            return _cashier->Moneys().empty();
        case Errand::Fetch:
            return Carried(plan.item) >= plan.want || Room() == 0 || !Active(plan.target);
        case Errand::Bin:
            return !Active(plan.target) || _player->Backpack().empty();
        case Errand::Shop:
            return !Active(plan.target) || _shopVisited ||
                   (_shopSince >= 0.0 && _lastNow - _shopSince > kShopWalkSeconds);
        case Errand::PickUp: {
            if (!Active(plan.target)) return true;
            const auto* collider = plan.target->GetComponent<engine::Collider>();
            return !collider || !collider->IsActiveAndEnabled() ||
                   plan.target->GetTransform()->Parent() != _game->CollectableItemPool();
        }
    }
    return true;
}

void Autoplay::Decide(double now) {
    const int money = Money();
    const Vector3 here = PlayerPosition();
    // Money still missing at the selling point, once it works.
    int goalMissing = 0;
    const bool goalWorks = _goal && Active(_goal->GetGameObject()) && _goal->IsWorking();
    if (goalWorks) goalMissing = MoneyCount(_game->AggregateRemainingRequiredItemCounts(), nullptr);
    const int cashierMoney = [&] {
        int total = 0;
        for (const int m : _cashier->Moneys()) total += m;
        return total;
    }();
    // Once the selling point works the money goes there: more beds would not pay for themselves
    // before the stage is cleared.
    int cheapest = std::numeric_limits<int>::max();
    if (!goalWorks) {
        for (const Unlock& unlock : _unlocks) {
            if (!Active(unlock.area->GetGameObject()) || !unlock.controller->IsContributable()) continue;
            cheapest = std::min(cheapest, MoneyCount(unlock.area->NextRequiredContributions(),
                                                     &unlock.controller->Contributions()));
        }
    }

    // What the shop's upgrades are weighed against: the cheapest unlock on sale, or the goal.
    const int reserve =
        goalWorks ? goalMissing : (cheapest == std::numeric_limits<int>::max() ? 0 : cheapest);

    Plan next;
    const Plan fetch = ChooseFetch();
    if (Plan vip = ChooseServe(true); vip.errand != Errand::None) {
        next = vip;
    } else if (goalWorks && goalMissing > 0 && money >= goalMissing) {
        next = MakeStandPlan(Errand::Sell, _goal->GetGameObject());
    } else if (Plan serve = ChooseServe(false);
               serve.errand != Errand::None &&
               // At the shelves with more to fetch, fetch it first: the beds are far.
               !(fetch.errand != Errand::None && FlatDistance(here, fetch.point) < 6.0f)) {
        next = serve;
    } else if (Plan bin = ChooseBin(); bin.errand != Errand::None) {
        next = bin;
    } else if (Plan pay = goalWorks ? Plan() : ChoosePay(); pay.errand != Errand::None) {
        next = pay;
    } else if (Plan shop = ChooseShop(now, reserve, goalWorks); shop.errand != Errand::None) {
        next = shop;
    } else if (cashierMoney > 0 &&
               (money + cashierMoney >= cheapest || (goalWorks && money + cashierMoney >= goalMissing) ||
                (now >= _nextShopVisit &&
                 !UpgradesWorthBuying(money + cashierMoney, reserve, goalWorks).empty()))) {
        // The pile makes something affordable (an unlock, the goal, an upgrade): go and take it.
        next = MakeStandPlan(Errand::Collect, _cashier->GetGameObject());
    } else if (fetch.errand != Errand::None) {
        next = fetch;
    } else if (cashierMoney > 0) {
        next = MakeStandPlan(Errand::Collect, _cashier->GetGameObject());
    }
    if (next.errand == Errand::None) {
        // Money packages on the floor (the VIP guests' tips).
        float bestDistance = std::numeric_limits<float>::infinity();
        if (engine::Transform* pool = _game->CollectableItemPool()) {
            for (engine::Transform* child : pool->Children()) {
                GameObject* object = child->GetGameObject();
                if (!Active(object)) continue;
                auto* item = object->GetComponent<Collectable>();
                auto* collider = object->GetComponent<engine::Collider>();
                if (!item || item->GetItemType() != ItemType::Money || !collider ||
                    !collider->IsActiveAndEnabled())
                    continue;
                const float distance = FlatDistance(here, child->Position());
                if (distance >= bestDistance) continue;
                bestDistance = distance;
                next = Plan();
                next.errand = Errand::PickUp;
                next.target = object;
                next.point = Vector3(child->Position().x, here.y, child->Position().z);
                next.volume = VolumeOf(*object);
            }
        }
    }
    if (next.errand == Errand::None && Room() > 0) {
        // Idle: carry one or two of each of the stage's items for the next dirty beds, leaving
        // room for half a load of whatever they will want.
        const std::vector<ItemType>& types = ItemTypeExtension::FieldItemTypes();
        const int stageTypes = std::max<int>(1, static_cast<int>(_game->TargetItemTypes().size()));
        const auto& state = Store::PermanentStore::Instance().player;
        const int spares = std::min(kSpareItems, (state ? state->maxTotalStock : 0) / (2 * stageTypes));
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const ItemType type : _game->TargetItemTypes()) {
            const int index = ItemTypeExtension::GetFieldItemIndex(type);
            if (index < 0 || index >= static_cast<int>(_servers.size()) || Carried(type) >= spares) continue;
            GameObject* server = _servers[static_cast<std::size_t>(index)].Get();
            if (!Active(server)) continue;
            const float distance = FlatDistance(here, server->GetTransform()->Position());
            if (distance >= bestDistance) continue;
            bestDistance = distance;
            next = MakeStandPlan(Errand::Fetch, server);
            next.item = types[static_cast<std::size_t>(index)];
            next.want = std::min(spares, Carried(type) + Room());
        }
    }
    if (next.errand == Errand::None) {
        // Stand by between the cashier and the beds, out of the guests' corridor.
        next.errand = Errand::Wait;
        next.point = Vector3(_cashier->GetTransform()->Position().x - 3.0f, here.y,
                             _cashier->GetTransform()->Position().z - 2.5f);
        next.volume = engine::Bounds(next.point, Vector3(1.0f, 2.0f, 1.0f));
    }

    // Keep on with what it does unless something more urgent came up; the same errand to the
    // same place only takes the new numbers.
    const bool same = next.errand == _plan.errand && next.target == _plan.target;
    if (same) {
        _plan.want = next.want;
        return;
    }
    const bool standing =
        _insideSince >= 0.0 &&
        (_plan.errand == Errand::Pay || _plan.errand == Errand::Collect || _plan.errand == Errand::Sell ||
         _plan.errand == Errand::Fetch || _plan.errand == Errand::Bin);
    if (!PlanDone() && (standing || static_cast<int>(next.errand) >= static_cast<int>(_plan.errand))) return;
    if (_plan.errand == Errand::Shop && (_shopVisited || now - _shopSince > kShopWalkSeconds)) {
        // A visit ends, or a walk there is given up: not again for a while. A walk cut short by
        // something more urgent may be taken up again at once.
        _nextShopVisit = std::max(_nextShopVisit, now + kShopCooldown);
    }
    if (next.errand == Errand::Shop) {
        _shopSince = now;
        _shopVisited = false;
        _shopTaps = 0;
    }
    _plan = next;
    _insideSince = -1.0;
    _progressFrom = here;
    _progressTime = now;
}

}  // namespace app
