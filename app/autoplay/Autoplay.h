#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/autoplay/AutoplayReport.h"
#include "app/autoplay/Navigator.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "game/core/ItemType.h"
#include "game/shop/GameShopPanel.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class Bed;
class Cashier;
class Collectable;
class ContributionArea;
class Customer;
class Game;
class Goal;
class OpenConditionController;
class Player;
class PlayerMove;

namespace app {

// A bot that plays the stage the way a person does: it looks at the scene, picks what to do
// next (fetch the items the dirty beds want, clean the beds, take the guests' money at the
// cashier, pay for the next unlock, buy upgrades in the shop, hand the money over at the
// selling point) and steers the
// character there by dragging on the screen, round the furniture and out of the guests' way. It
// taps the start and clear panels closed. While the ad service shows something over the game
// (an ad's card, the consent question) it does nothing else: it waits for the card's close
// button and taps it, and accepts the consent question. It changes the world only through pointer events
// (engine::Input::Push), and its choices depend only on what the scene shows and on its own
// seeded generator, so the same seed and data play the same game to the bit.
//
// It is a subsystem: at the end of every frame (after the cameras) it reads the frame and
// queues its pointer for the next one. It survives scene loads and plays stage after stage,
// writing down what happened in each (Report()).
class Autoplay final : public engine::Subsystem {
public:
    static constexpr engine::SubsystemSlot kSlot = engine::SubsystemSlot::Autoplay;

    explicit Autoplay(std::uint32_t seed);
    ~Autoplay() override;

    // Adds a bot to `engine`, with the interface connected to the input so that its pointer is
    // read in the next frame like a person's. A second call gives the bot already there.
    static Autoplay& Add(engine::Engine& engine, std::uint32_t seed);
    // The running engine's bot; asking when none was added is a programming error.
    static Autoplay& Get();
    // The running engine's bot, or null.
    static Autoplay* Find();

    // Every stage played so far, the running one with its numbers up to the last frame.
    const AutoplayReport& Report() const { return _report; }
    // The stage being played (one-based), 0 before one runs; the money the character carries.
    int StageNumber() const;
    int Money() const;
    // The navigator of the running stage (for the benchmark's counters).
    const Navigator& GetNavigator() const { return _navigator; }

    void AfterLateUpdate() override;
    void OnSceneUnloaded(const std::string& name) override;
    void OnSceneLoaded(const std::string& name) override;

private:
    // What the bot is doing, most urgent first: a lower rank may cut in on a higher one.
    enum class Errand {
        None,
        ServeVip,  // clean a bed whose VIP guest stands waiting
        Sell,      // hand the money over at the selling point
        Serve,     // walk into a dirty bed with its wanted item
        Bin,       // empty a full load that no dirty bed wants at the bin
        Pay,       // stand in a contribution area until the unlock is bought
        Shop,      // walk into the upgrade shop and buy the upgrades chosen on the way
        Collect,   // stand at the cashier until the pile is taken
        Fetch,     // stand at an item server until enough items are carried
        PickUp,    // walk over a money package lying on the floor
        Wait,      // nothing to do: stand by
    };
    struct Plan {
        Errand errand = Errand::None;
        engine::Ref<engine::GameObject> target;  // what it goes to (bed, server, area, ...)
        engine::Vector3 point{0.0f};             // where to walk
        engine::Bounds volume;                   // the trigger volume to stand in or walk into
        ItemType item = ItemType::None;          // Fetch: which item; Serve: the bed's wanted item
        int want = 0;                            // Fetch: carry this many of `item`
        engine::Ref<Bed> bed;
        engine::Ref<ContributionArea> area;
    };
    // One unlock's contribution area and what the bot knows of it.
    struct Unlock {
        engine::Ref<ContributionArea> area;
        engine::Ref<OpenConditionController> controller;
        bool onSale = false;  // seen taking payments
        // The area whose purchase put it on sale (0: on sale from the start): an assistant
        // slot's area, which the slot does not stand in.
        int revealedBy = 0;
    };
    struct Guest {
        engine::Vector3 position{0.0f};
        engine::Vector3 velocity{0.0f};
        // What its model showed last frame: lying asleep, and a VIP's anger at giving up.
        bool sleeping = false;
        bool vipAngry = false;
    };

    // --- the scene ---
    // Finds the stage's parts; false while the scene is not a stage.
    bool SurveyScene();
    void ForgetScene();
    // --- what happened, for the report ---
    void StartStageRecord();
    void Observe(double now);
    // The money curve's samples due by `now`.
    void SampleMoney(double now);
    // --- the ad service's screens ---
    // Waits for an ad's close button and taps it, or accepts the consent question; true while
    // one is up (the game underneath is not played then).
    bool HandleAds();
    // --- panels ---
    // Taps the open panel's button; true while a panel is open.
    bool HandlePanels(double now);
    // --- choosing ---
    void Decide(double now);
    bool PlanDone() const;
    Plan ChooseServe(bool vipOnly) const;
    Plan ChooseFetch() const;
    Plan ChoosePay() const;
    // To the shop when an upgrade is worth its price now (see the rule in AutoplayChoice.cpp); fills
    // `_shopWants`. `reserve`: what the cheapest unlock on sale costs, or while `selling` what the
    // goal still misses (0: nothing).
    Plan ChooseShop(double now, int reserve, bool selling);
    // The lines whose offered rows the rule buys with `money`, in the order they would be bought.
    std::vector<GameShopPanel::Line> UpgradesWorthBuying(int money, int reserve, bool selling) const;
    // The row a line offers now, as the shop would show it; none when there is nothing to buy.
    std::optional<GameShopPanel::ShopItem> OfferedRow(GameShopPanel::Line line) const;
    // Taps the shop's buy buttons of the upgrades chosen, one a tap, then its CLOSE.
    void HandleShop(const engine::GameObject& panel, double now);
    // To the bin, when the stack is full, nothing on it is wanted and a dirty bed waits for
    // something else; none otherwise.
    Plan ChooseBin() const;
    Plan MakeStandPlan(Errand errand, engine::GameObject* target) const;
    // --- acting ---
    void Act(double now);
    // `arrive`: the point is where the walk ends (the character slows down on the last steps),
    // not a waypoint it walks past.
    void WalkTo(const engine::Vector3& point, double now, bool arrive = true);
    // Where to walk next on the way into the item server of a Fetch: straight in, unless
    // nothing carried is wanted, the room is nearly gone and the straight walk brushes another
    // server whose items nobody wants; then by the lane in front of the servers.
    engine::Vector3 ServerWaypoint(const engine::Vector3& here) const;
    // The flat walking direction, turned aside from guests it would run into.
    engine::Vector3 AvoidGuests(const engine::Vector3& position, const engine::Vector3& direction,
                                float speed) const;
    // Holds the finger down and aims the drag at `direction` (world, flat), at a fraction of full
    // speed; presses first when the finger is up.
    void Drag(const engine::Vector3& direction, float speedFraction);
    void Release();
    void Tap(const engine::Vector2& pixels);

    engine::Vector3 PlayerPosition() const;
    int Carried(ItemType itemType) const;
    int Room() const;
    int Random(int bound);  // [0, bound)

    AutoplayReport _report;
    std::uint64_t _random;
    Navigator _navigator;

    // The running stage; none between scenes. The bot outlives every scene: what it holds of
    // one reads as none once the scene has destroyed it.
    bool _surveyPending = true;
    engine::Ref<Game> _game;
    engine::Ref<Player> _player;
    engine::Ref<PlayerMove> _playerMove;
    engine::Ref<engine::GameObject> _playerObject;
    engine::Ref<Cashier> _cashier;
    engine::Ref<Goal> _goal;
    engine::Ref<engine::GameObject> _bin;
    std::vector<engine::Ref<engine::GameObject>> _servers;
    std::vector<Unlock> _unlocks;
    std::vector<engine::Ref<engine::GameObject>> _panels;  // panels that hold the game while open
    engine::Ref<engine::GameObject> _shopObject;
    engine::Ref<GameShopPanel> _shop;
    engine::Vector3 _forward{0.0f, 0.0f, 1.0f};
    engine::Vector3 _right{1.0f, 0.0f, 0.0f};

    // Bookkeeping for the report.
    bool _recording = false;  // the stage has begun (its start panel closed)
    double _stageStart = 0.0;
    double _nextSample = 0.0;  // seconds into the stage of the money curve's next sample
    int _lastAreaBought = 0;   // the number of the last area bought in the stage
    int _lastMoney = 0;
    int _lastSold = 0;
    bool _wasStumbling = false;
    std::vector<signed char> _bedBlank;  // per bed: -1 not seen active, else blank 0/1
    // Guests and packages by identity alone, compared with what the frame shows, never followed.
    std::vector<const Customer*> _bedVip;               // per bed: the VIP guest last seen coming to it
    std::unordered_set<const Collectable*> _tipsLying;  // money packages that could be picked up
    std::unordered_map<const Customer*, Guest> _guests;

    // Choosing and acting.
    Plan _plan;
    double _nextDecision = 0.0;
    double _insideSince = -1.0;
    double _nextTap = 0.0;
    bool _panelOpen = false;
    // The shop: the lines to buy on this visit, in order; when the walk there began; when the
    // next visit may be planned; the tap on a buy button waiting for the money to go.
    std::vector<GameShopPanel::Line> _shopWants;
    double _shopSince = -1.0;
    double _nextShopVisit = 0.0;
    bool _shopVisited = false;
    int _shopTaps = 0;
    struct ShopTap {
        GameShopPanel::Line line;
        int price;
        int target;
        int moneyBefore;
    };
    std::optional<ShopTap> _shopTap;
    std::set<std::pair<int, int>> _shopBought;  // (line, one-based grade) bought this stage
    bool _pressed = false;
    std::vector<engine::Vector3> _route;
    std::size_t _leg = 0;
    engine::Vector3 _routeGoal{1e9f};
    double _routeTime = 0.0;
    engine::Vector3 _progressFrom{0.0f};
    double _progressTime = 0.0;
    double _sidestepUntil = -1.0;
    engine::Vector3 _sidestep{0.0f};
    double _lastNow = 0.0;
    // The ad service's screens, on the real clock (the game's stands still under them): when
    // the button in sight is tapped next; negative while there is none to tap.
    double _nextAdTap = -1.0;
    // When it plays again after an ad has gone; negative when none has been up.
    double _playAfterAd = -1.0;
};

}  // namespace app
