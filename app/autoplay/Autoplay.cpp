#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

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

namespace app {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// How often the bot looks round for something better to do while it walks.
constexpr double kDecisionInterval = 0.5;
// A player looks at a panel for a moment before tapping it, and taps again if nothing happened.
constexpr double kFirstTapDelay = 0.5;
constexpr double kTapInterval = 0.6;
// How close to a corner of the route counts as there.
constexpr float kCornerReach = 0.35f;
// How far inside a trigger volume the bot walks before it stands still.
constexpr float kVolumeMargin = 0.3f;
// Guests: how far ahead the bot looks, and how close it lets them come.
constexpr float kGuestHorizon = 0.8f;
constexpr float kGuestClearance = 1.15f;
constexpr float kGuestRange = 4.0f;
// No progress over this long means stuck.
constexpr double kStuckSeconds = 1.0;
constexpr float kStuckDistance = 0.25f;
// Spare items fetched while nothing else is to do, per item the stage uses.
constexpr int kSpareItems = 2;
// A bed the bot stands in without cleaning it must be left and entered again.
constexpr double kReenterSeconds = 0.6;
// Item servers hand out items to whoever brushes their volume: when that would do harm, the walk
// to one server keeps this far (the character's radius and a margin) from the others' volumes,
// and comes in along a lane this far in front of them.
constexpr float kServerMargin = 0.55f;
constexpr float kServerLane = 1.2f;
// How many items walking through a server's volume may pick up (0.35 s a pick-up, 0.8 s inside).
constexpr int kServerPassPickUps = 2;
// The shop: a walk there that has not opened the panel by now is given up; after a visit (or a
// walk given up) the next is not planned for a while; a visit ends after this many buy taps.
constexpr double kShopWalkSeconds = 20.0;
constexpr double kShopCooldown = 30.0;
constexpr int kShopTapsPerVisit = 8;
// How far off the next unlock (or, once the selling point works, the goal) must be, in prices
// of an upgrade, for the upgrade to be bought first.
constexpr int kUpgradeShortfallFactor = 2;
constexpr int kUpgradeShortfallFactorSelling = 4;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Flat(a - b));
}

bool Active(const GameObject* object) {
    return object && object->ActiveInHierarchy() && !object->IsPendingDestroy();
}

// The trigger volume of an object (its first trigger collider), or a small box at its place.
engine::Bounds VolumeOf(const GameObject& object) {
    for (engine::Collider* collider : object.GetComponents<engine::Collider>()) {
        if (collider->IsTrigger() && collider->IsActiveAndEnabled()) return collider->GetBounds();
    }
    return engine::Bounds(object.GetTransform()->Position(), Vector3(0.5f, 2.0f, 0.5f));
}

// Inside the volume's floor plan, at least `margin` from its sides (less for narrow volumes).
bool InsideVolume(const engine::Bounds& volume, const Vector3& point, float margin) {
    const float mx = std::min(margin, volume.extents.x * 0.5f);
    const float mz = std::min(margin, volume.extents.z * 0.5f);
    return point.x > volume.Min().x + mx && point.x < volume.Max().x - mx && point.z > volume.Min().z + mz &&
           point.z < volume.Max().z - mz;
}

// Whether the flat walk from `a` to `b` comes within `margin` of the floor plan of `volume`.
bool WalkTouches(const engine::Bounds& volume, const Vector3& a, const Vector3& b, float margin) {
    const Vector2 lo(volume.Min().x - margin, volume.Min().z - margin);
    const Vector2 hi(volume.Max().x + margin, volume.Max().z + margin);
    const Vector2 from(a.x, a.z);
    const Vector2 d = Vector2(b.x, b.z) - from;
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - from[axis]) / d[axis];
        float tb = (hi[axis] - from[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

int MoneyCount(const ItemCountList& list, const std::vector<int>* paid) {
    int total = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].first != ItemType::Money) continue;
        const int done = paid && i < paid->size() ? (*paid)[i] : 0;
        total += std::max(0, list[i].second - done);
    }
    return total;
}

const char* KindName(OpenConditionType type) {
    switch (type) {
        case OpenConditionType::Area:
            return "Area";
        case OpenConditionType::Bed:
            return "Bed";
        case OpenConditionType::Assistant:
            return "Assistant";
        default:
            return "Other";
    }
}

// The number of the central area an unlock is part of: an area's own, the area a bed stands in.
int AreaNumOf(const OpenConditionController& unlock) {
    for (const engine::Transform* t = unlock.GetTransform(); t; t = t->Parent()) {
        const auto* controller = t->GetGameObject()->GetComponent<OpenConditionController>();
        if (controller && controller->openConditionType == OpenConditionType::Area)
            return controller->AreaNum();
    }
    return 0;
}

// The centre of an interface rectangle on the screen, in pixels.
Vector2 ScreenCentre(const GameObject& object) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        const engine::PixelRect area = rect->ScreenRect();
        if (area.width > 0.0f && area.height > 0.0f)
            return area.Min() + Vector2(area.width, area.height) * 0.5f;
    }
    return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
}

// The button a player presses to get past a panel: the one named for going on or closing, else
// the panel itself (a panel that closes on a tap anywhere).
const GameObject* PanelButton(const GameObject& panel) {
    for (engine::Button* button : panel.GetComponentsInChildren<engine::Button>()) {
        const std::string& name = button->GetGameObject()->Name();
        if (button->GetGameObject() != &panel &&
            (name.find("Next") != std::string::npos || name.find("Close") != std::string::npos)) {
            return button->GetGameObject();
        }
    }
    return &panel;
}

const char* LineName(GameShopPanel::Line line) {
    switch (line) {
        case GameShopPanel::Line::PlayerMoveSpeed:
            return "PlayerMoveSpeed";
        case GameShopPanel::Line::PlayerMaxStock:
            return "PlayerMaxStock";
        case GameShopPanel::Line::PlayerStockTime:
            return "PlayerStockTime";
        case GameShopPanel::Line::AssistantMoveSpeed:
            return "AssistantMoveSpeed";
        case GameShopPanel::Line::AssistantMaxStock:
            return "AssistantMaxStock";
        case GameShopPanel::Line::AssistantStockTime:
            return "AssistantStockTime";
    }
    return "";
}

// The buy button of a shop line, as the panel shows it.
engine::Button* BuyButton(const GameShopPanel& shop, GameShopPanel::Line line) {
    switch (line) {
        case GameShopPanel::Line::PlayerMoveSpeed:
            return shop.playerMoveSpeedButton;
        case GameShopPanel::Line::PlayerMaxStock:
            return shop.playerMaxStockButton;
        case GameShopPanel::Line::PlayerStockTime:
            return shop.playerStockTimeButton;
        case GameShopPanel::Line::AssistantMoveSpeed:
            return shop.assistantMoveSpeedButton;
        case GameShopPanel::Line::AssistantMaxStock:
            return shop.assistantMaxStockButton;
        case GameShopPanel::Line::AssistantStockTime:
            return shop.assistantStockTimeButton;
    }
    return nullptr;
}

}  // namespace

Autoplay::Autoplay(std::uint32_t seed) : _random(0x9E3779B97F4A7C15ull ^ seed) {
    _report.seed = seed;
}

Autoplay::~Autoplay() = default;

Autoplay& Autoplay::Add(engine::Engine& engine, std::uint32_t seed) {
    // The interface must see the taps; it is connected once, whoever asks first.
    engine::ConnectInterfaceToInput(engine);
    if (Autoplay* existing = engine.FindSubsystem<Autoplay>()) return *existing;
    return engine.AddSubsystem(std::make_unique<Autoplay>(seed));
}

Autoplay& Autoplay::Get() {
    if (Autoplay* bot = Find()) return *bot;
    throw std::logic_error("the bot is added by the set-up code (Autoplay::Add) before it is used");
}

Autoplay* Autoplay::Find() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<Autoplay>() : nullptr;
}

int Autoplay::StageNumber() const {
    return _report.stages.empty() ? 0 : _report.stages.back().stageIndex + 1;
}

int Autoplay::Money() const {
    const auto& player = Store::PermanentStore::Instance().player;
    return player && player->stock ? player->stock->money : 0;
}

int Autoplay::Random(int bound) {
    // splitmix64: the bot's own numbers, so that it never draws from the game's generator.
    std::uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return bound > 0 ? static_cast<int>(z % static_cast<std::uint64_t>(bound)) : 0;
}

// ---------------------------------------------------------------------------------------------
// The scene

void Autoplay::OnSceneUnloaded(const std::string&) {
    ForgetScene();
}

void Autoplay::OnSceneLoaded(const std::string&) {
    ForgetScene();
    _surveyPending = true;
}

void Autoplay::ForgetScene() {
    // A finger still down would be taken for the next stage's press.
    Release();
    _game = nullptr;
    _player = nullptr;
    _playerMove = nullptr;
    _playerObject = nullptr;
    _cashier = nullptr;
    _goal = nullptr;
    _bin = nullptr;
    _servers.clear();
    _unlocks.clear();
    _panels.clear();
    _guests.clear();
    _bedBlank.clear();
    _bedVip.clear();
    _tipsLying.clear();
    _recording = false;
    _plan = Plan();
    _route.clear();
    _routeGoal = Vector3(1e9f);
    _panelOpen = false;
    _shopObject = nullptr;
    _shop = nullptr;
    _shopWants.clear();
    _shopSince = -1.0;
    _nextShopVisit = 0.0;
    _shopVisited = false;
    _shopTap.reset();
    _shopBought.clear();
}

bool Autoplay::SurveyScene() {
    GameObject* controller = GameObject::FindWithTag("GameController");
    Game* game = controller ? controller->GetComponent<Game>() : nullptr;
    GameObject* playerObject = GameObject::FindWithTag("Player");
    if (!game || !playerObject || !playerObject->GetComponent<Player>()) return false;
    _surveyPending = false;
    _game = game;
    _playerObject = playerObject;
    _player = playerObject->GetComponent<Player>();
    _playerMove = playerObject->GetComponent<PlayerMove>();
    _cashier = game->GetCashier();
    _goal = game->GetGoal();
    _servers = game->ItemServers();
    _bin = GameObject::FindWithTag("ItemBin");
    _shopObject = game->gameShop;
    _shop = game->gameShopPanel;

    // Every unlock's contribution area, hidden ones too: they show as areas are bought.
    for (GameObject* object : engine::Engine::Current().AllObjects()) {
        if (auto* area = object->GetComponent<ContributionArea>()) {
            auto* unlock = dynamic_cast<OpenConditionController*>(area->contributeTarget);
            if (unlock) _unlocks.push_back({area, unlock, false});
        }
        if (auto* map = object->GetComponent<WorldMapPanel>()) _panels.push_back(map->GetGameObject());
    }
    // The panels that hold the game while they are open.
    auto addPanel = [&](engine::Component* panel) {
        if (panel) _panels.push_back(panel->GetGameObject());
    };
    addPanel(game->gameStartPanel);
    addPanel(game->gameClearPanel);
    addPanel(game->gameShopPanel);
    addPanel(game->configPanel);

    // The drag's mapping to the ground, as the character's locomotion reads it: the camera's
    // heading, flattened.
    if (engine::Camera* camera = engine::Camera::Main()) {
        const Vector3 forward = Flat(camera->GetTransform()->Forward());
        if (engine::SqrMagnitude(forward) > 0.0f) _forward = engine::Normalized(forward);
    }
    _right = Vector3(_forward.z, 0.0f, -_forward.x);
    _navigator.Survey(*_playerObject);
    StartStageRecord();
    return true;
}

// ---------------------------------------------------------------------------------------------
// What happened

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

// ---------------------------------------------------------------------------------------------
// Panels

bool Autoplay::HandlePanels(double now) {
    const GameObject* open = nullptr;
    for (const GameObject* panel : _panels) {
        if (Active(panel)) {
            open = panel;
            break;
        }
    }
    if (!open) {
        _panelOpen = false;
        return false;
    }
    if (!_panelOpen) {
        _panelOpen = true;
        _nextTap = now + kFirstTapDelay;
        Release();
    }
    if (now >= _nextTap) {
        if (_shop && open == _shop->GetGameObject()) {
            HandleShop(*open, now);
        } else {
            Tap(ScreenCentre(*PanelButton(*open)));
        }
        _nextTap = now + kTapInterval;
    }
    return true;
}

void Autoplay::HandleShop(const GameObject& panel, double now) {
    _shopVisited = true;
    _nextShopVisit = now + kShopCooldown;
    // The tap before this one is over: what it did not buy, it will not.
    _shopTap.reset();
    while (!_shopWants.empty() && _shopTaps < kShopTapsPerVisit) {
        const GameShopPanel::Line line = _shopWants.front();
        _shopWants.erase(_shopWants.begin());
        engine::Button* button = BuyButton(*_shop, line);
        const std::optional<GameShopPanel::ShopItem> row = OfferedRow(line);
        if (!button || !Active(button->GetGameObject()) || !button->IsInteractable() || !row) continue;
        ++_shopTaps;
        _shopTap = ShopTap{line, std::get<1>(*row), std::get<2>(*row), Money()};
        Tap(ScreenCentre(*button->GetGameObject()));
        return;
    }
    // Nothing (more) to buy: out again. Whatever opened the panel, the bot never stays in it.
    _shopWants.clear();
    Tap(ScreenCentre(*PanelButton(panel)));
}

// ---------------------------------------------------------------------------------------------
// Choosing

int Autoplay::Carried(ItemType itemType) const {
    const auto& player = Store::PermanentStore::Instance().player;
    const int index = ItemTypeExtension::GetFieldItemIndex(itemType);
    if (!player || !player->stock || index < 0 || index >= static_cast<int>(player->stock->fieldItems.size()))
        return 0;
    return player->stock->fieldItems[static_cast<std::size_t>(index)];
}

int Autoplay::Room() const {
    const auto& player = Store::PermanentStore::Instance().player;
    if (!player || !player->stock) return 0;
    int total = 0;
    for (const int count : player->stock->fieldItems) total += count;
    return std::max(0, player->maxTotalStock - total);
}

Vector3 Autoplay::PlayerPosition() const {
    return _playerObject->GetTransform()->Position();
}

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
        GameObject* server = _servers[i];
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
    Plan plan = MakeStandPlan(Errand::Shop, _shopObject);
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
    return MakeStandPlan(Errand::Bin, _bin);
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
            GameObject* server = _servers[static_cast<std::size_t>(index)];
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

// ---------------------------------------------------------------------------------------------
// Acting

void Autoplay::AfterLateUpdate() {
    // A stage that could not be built is not played: its parts and its progress may be missing,
    // and the program stops with the reason.
    if (engine::Application::FatalError()) return;
    if (_surveyPending && !SurveyScene()) return;
    if (!_game) return;
    const double now = engine::Engine::Current().GameTime();
    Observe(now);
    SampleMoney(now);
    _lastNow = now;
    if (HandlePanels(now)) return;
    if (_game->StageIsCleared() || !_playerMove->InputEnabled() || _player->TimeoutStumble() > 0.0f) {
        // The game has taken control for a moment (a camera focus, a stumble): let go, and press
        // anew when it gives it back.
        Release();
        return;
    }
    if (PlanDone() || now >= _nextDecision) {
        Decide(now);
        _nextDecision = now + kDecisionInterval;
    }
    Act(now);
}

void Autoplay::Act(double now) {
    const Vector3 here = PlayerPosition();
    const bool inside = InsideVolume(_plan.volume, here, kVolumeMargin);
    switch (_plan.errand) {
        case Errand::None:
            Release();
            return;
        case Errand::Pay:
        case Errand::Collect:
        case Errand::Sell:
        case Errand::Fetch:
        case Errand::Bin:
        case Errand::Wait:
            // Stand still inside; payments and items come while the character does not move.
            if (inside) {
                if (_insideSince < 0.0) _insideSince = now;
                Release();
                return;
            }
            _insideSince = -1.0;
            if (_plan.errand == Errand::Fetch) {
                const Vector3 waypoint = ServerWaypoint(here);
                WalkTo(waypoint, now, FlatDistance(waypoint, _plan.point) < 1e-3f);
                return;
            }
            WalkTo(_plan.point, now);
            return;
        case Errand::ServeVip:
        case Errand::Serve:
            // The bed is cleaned by walking into it: one that the character already stood in when
            // it got the item must be left and entered again.
            if (InsideVolume(_plan.volume, here, 0.0f)) {
                if (_insideSince < 0.0) _insideSince = now;
                if (now - _insideSince > kReenterSeconds) {
                    const Vector3 away = here + engine::Normalized(Flat(here - _plan.volume.center) +
                                                                   Vector3(0.0f, 0.0f, 0.01f)) *
                                                    3.0f;
                    WalkTo(away, now);
                    return;
                }
            } else {
                _insideSince = -1.0;
            }
            WalkTo(_plan.point, now);
            return;
        case Errand::PickUp:
        case Errand::Shop:
            // The shop's panel opens on walking in.
            WalkTo(_plan.point, now);
            return;
    }
}

Vector3 Autoplay::ServerWaypoint(const Vector3& here) const {
    // A full load that no dirty bed wants can never be got rid of while every bed waits. So
    // when nothing carried is wanted and walking past another server could fill the last room,
    // the walk keeps off the volumes of the servers whose items nobody has asked for. Otherwise
    // brushing past is a pick-up on the way, as a player would make it: what is carried and
    // wanted makes room again when it is served.
    const std::vector<ItemType>& types = ItemTypeExtension::FieldItemTypes();
    std::vector<int> wanted(types.size(), 0);
    for (const Bed* bed : _game->BedList()) {
        if (!Active(bed->GetGameObject()) || bed->IsBlank()) continue;
        const int index = ItemTypeExtension::GetFieldItemIndex(bed->TargetItemType());
        if (index >= 0) ++wanted[static_cast<std::size_t>(index)];
    }
    int carriedWanted = 0;
    for (std::size_t i = 0; i < types.size(); ++i) carriedWanted += std::min(wanted[i], Carried(types[i]));
    if (carriedWanted > 0 || Room() > kServerPassPickUps) return _plan.point;
    std::vector<engine::Bounds> others;
    for (std::size_t i = 0; i < _servers.size() && i < types.size(); ++i) {
        GameObject* server = _servers[i];
        if (server == _plan.target || !Active(server) || wanted[i] > Carried(types[i])) continue;
        others.push_back(VolumeOf(*server));
    }
    auto clear = [&](const Vector3& from, const Vector3& to) {
        return std::none_of(others.begin(), others.end(), [&](const engine::Bounds& volume) {
            return WalkTouches(volume, from, to, kServerMargin);
        });
    };
    if (clear(here, _plan.point)) return _plan.point;
    // In front of the target: the side its volume stands out to, past the volumes' depth.
    const Vector3 centre(_plan.volume.center.x, here.y, _plan.volume.center.z);
    Vector3 front = Flat(_plan.volume.center - _plan.target->GetTransform()->Position());
    front = engine::SqrMagnitude(front) > 1e-6f ? engine::Normalized(front) : Vector3(1.0f, 0.0f, 0.0f);
    const float depth =
        std::abs(front.x) * _plan.volume.extents.x + std::abs(front.z) * _plan.volume.extents.z;
    const float lane = depth + kServerLane;
    const Vector3 approach = centre + front * lane;
    if (clear(here, approach)) return approach;
    // Out to the lane first, straight away from the servers' line.
    return here + front * (lane - glm::dot(Flat(here - centre), front));
}

void Autoplay::WalkTo(const Vector3& point, double now, bool arrive) {
    const Vector3 here = PlayerPosition();
    // A new route when the goal moved or the old one has grown stale.
    if (FlatDistance(point, _routeGoal) > 0.3f || _route.empty() || now - _routeTime > 3.0) {
        _route = _navigator.Route(here, point);
        _leg = 0;
        _routeGoal = point;
        _routeTime = now;
    }
    while (_leg + 1 < _route.size() && FlatDistance(here, _route[_leg]) < kCornerReach) ++_leg;
    const Vector3 aim = _route.empty() ? point : _route[_leg];

    // Stuck against something: try a short step aside, then a fresh route.
    if (now - _progressTime >= kStuckSeconds) {
        if (FlatDistance(here, _progressFrom) < kStuckDistance && now >= _sidestepUntil) {
            const float side = Random(2) == 0 ? 1.0f : -1.0f;
            const Vector3 toward = engine::Normalized(Flat(aim - here));
            _sidestep = engine::Normalized(Vector3(toward.z * side, 0.0f, -toward.x * side) - toward * 0.5f);
            _sidestepUntil = now + 0.4 + 0.1 * Random(4);
            _route.clear();
        }
        _progressFrom = here;
        _progressTime = now;
    }
    Vector3 direction = now < _sidestepUntil ? _sidestep : Flat(aim - here);
    const float distance = glm::length(direction);
    if (distance < 1e-3f) {
        Release();
        return;
    }
    direction /= distance;
    const bool lastLeg = arrive && _leg + 1 >= _route.size();
    // Slow down on the last steps, so small volumes are not overshot.
    const float fraction = lastLeg && now >= _sidestepUntil ? std::clamp(distance / 1.5f, 0.35f, 1.0f) : 1.0f;
    const float speed = _playerMove ? _playerMove->speed * fraction : 4.0f;
    direction = AvoidGuests(here, direction, speed);
    if (engine::SqrMagnitude(direction) < 1e-6f) {
        Release();
        return;
    }
    Drag(direction, fraction);
}

Vector3 Autoplay::AvoidGuests(const Vector3& position, const Vector3& direction, float speed) const {
    // Every guest counts, the ones lying in bed too: they get up beside the bed with their
    // collider on, wherever the character happens to be.
    float now = std::numeric_limits<float>::infinity();
    for (const auto& [customer, guest] : _guests) now = std::min(now, FlatDistance(position, guest.position));
    if (now > kGuestRange) return direction;
    // The nearest the character would come to any guest over the next moments, walking
    // `heading` while the guests keep their pace.
    auto closest = [&](const Vector3& heading) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& [customer, guest] : _guests) {
            if (FlatDistance(position, guest.position) > kGuestRange) continue;
            for (int step = 1; step <= 8; ++step) {
                const float t = kGuestHorizon * static_cast<float>(step) / 8.0f;
                const Vector3 me = position + heading * speed * t;
                const Vector3 them = guest.position + guest.velocity * t;
                nearest = std::min(nearest, FlatDistance(me, them));
            }
        }
        return nearest;
    };
    // Already closer than the clearance: any heading that does not close in further will do.
    const float enough = std::min(kGuestClearance, now);
    const float straight = closest(direction);
    if (straight >= enough) return direction;
    // Turn aside as little as will do, right before left at the same angle; stand if nothing
    // will and a guest is coming closer.
    static constexpr std::array<float, 10> kTurns = {25.0f,  -25.0f, 50.0f,   -50.0f, 75.0f,
                                                     -75.0f, 100.0f, -100.0f, 135.0f, -135.0f};
    Vector3 best = direction;
    float bestClearance = straight;
    for (const float degrees : kTurns) {
        const Vector3 heading = engine::AngleAxis(degrees, engine::Vec3::up) * direction;
        const Vector2 from(position.x, position.z);
        const Vector2 to(position.x + heading.x, position.z + heading.z);
        if (_navigator.Blocked(from, to)) continue;
        const float clearance = closest(heading);
        if (clearance >= enough) return heading;
        if (clearance > bestClearance) {
            best = heading;
            bestClearance = clearance;
        }
    }
    // Standing still: the guests walk round nobody, but they do pass.
    if (closest(Vector3(0.0f)) > bestClearance) return Vector3(0.0f);
    return best;
}

void Autoplay::Drag(const Vector3& direction, float speedFraction) {
    const Vector2 screen(static_cast<float>(engine::Screen::Width()),
                         static_cast<float>(engine::Screen::Height()));
    const Vector2 centre = screen * 0.5f;
    if (!_pressed) {
        // A new drag: the finger lands first; the joystick's centre is where it lands.
        engine::Input::Push(engine::PointerEvent::MouseDown(centre));
        _pressed = true;
        return;
    }
    // The drag in viewport units: across is the camera's right, up the screen its heading.
    const float swipe = (_playerMove ? _playerMove->maxSwipeDistance : 0.15f) * 1.2f * speedFraction;
    const Vector2 drag(glm::dot(direction, _right), glm::dot(direction, _forward));
    engine::Input::Push(engine::PointerEvent::MouseMove(centre + drag * swipe * screen));
}

void Autoplay::Release() {
    if (!_pressed) return;
    const Vector2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    engine::Input::Push(engine::PointerEvent::MouseUp(centre));
    _pressed = false;
}

void Autoplay::Tap(const Vector2& pixels) {
    Release();
    // Down and up are seen in two frames, as a quick tap is.
    engine::Input::Push(engine::PointerEvent::MouseDown(pixels));
    engine::Input::Push(engine::PointerEvent::MouseUp(pixels));
}

}  // namespace app
