#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/core/ItemType.h"
#include "game/economy/ItemCountRow.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Store {
class PermanentStore;
}

class Assistant;
class Bed;
class Cashier;
class Collectable;
class ConfigPanel;
class Customer;
class FieldSet;
class GameClearPanel;
class GameShopPanel;
class GameStartPanel;
class Goal;
class OpenConditionController;
class PlayerMove;
class PlayerStockPanel;
class SalesGoalBalloon;

// The stage's orchestrator, on the object tagged "GameController". At creation it builds the
// stage from the tables and the saved progress: the line of central areas with their beds and
// assistant slots, the pools of items, guests and effects, the stage's materials and the
// saving timer. Afterwards it is the factory of items and guests, taken from the pools.
class Game : public engine::Component {
public:
    static constexpr float centralAreasDistance = 6.0f;
    static constexpr float centralAssistantDistance = 3.5f;
    static constexpr float centralBedDistance = 3.5f;

    // The item types one stage uses.
    struct StageItemList {
        explicit StageItemList(std::vector<ItemType> list) : List(std::move(list)) {}
        std::vector<ItemType> List;
    };
    // One central area: its controller, its area number and the number of the area it leads to.
    using AreaEntry = std::tuple<OpenConditionController*, int, int>;

    Game();

    // --- set by the scene ---
    engine::VirtualCamera* mainCamera = nullptr;
    engine::VirtualCamera* facilityFocusCamera = nullptr;
    PlayerMove* playerMove = nullptr;
    engine::GameObject* clearStageEffect = nullptr;
    engine::Template activatedParticle;
    engine::Template gradeUpParticle;
    engine::Template customerParticle;
    engine::Template activatedAreaParticle;
    engine::Template addMoneyEffect;
    engine::Transform* centralAreaParent = nullptr;
    engine::Transform* centralAssistantsParent = nullptr;
    engine::GameObject* goalObj = nullptr;
    Goal* goal = nullptr;
    Cashier* cashier = nullptr;
    engine::GameObject* gameShop = nullptr;
    // One per field item, at the field item's index.
    std::vector<engine::GameObject*> itemServers;
    // Per stage index: the item types the stage uses.
    std::vector<StageItemList> _stageItemList;
    engine::Template bedTemplate;
    engine::Template centralAreaTemplate;
    engine::Template centralAssistantTemplate;
    engine::Template moneyPackageTemplate;
    // One per field item, at the field item's index.
    std::vector<engine::Template> fieldItemTemplates;
    std::vector<engine::Template> customerTemplates;
    std::vector<engine::Template> vipCustomerTemplates;
    ConfigPanel* configPanel = nullptr;
    GameStartPanel* gameStartPanel = nullptr;
    GameClearPanel* gameClearPanel = nullptr;
    SalesGoalBalloon* salesGoalBalloon = nullptr;
    PlayerStockPanel* stockPanel = nullptr;
    GameShopPanel* gameShopPanel = nullptr;
    // Per stage index: the floor, the cashier counter and the ground.
    std::vector<std::shared_ptr<engine::Material>> fildMaterials;
    std::vector<engine::Renderer*> cashers;
    std::vector<std::shared_ptr<engine::Material>> casherMaterials;
    engine::Renderer* Ground = nullptr;
    std::vector<std::shared_ptr<engine::Material>> groundMaterials;
    std::vector<FieldSet*> fieldSets;
    bool isRecordingBed = false;

    // --- what the set-up made ---
    static const std::vector<ItemType>& ItemTypes();
    static const std::vector<ItemType>& FieldItemTypes();
    Goal* GetGoal() const { return goal; }
    Cashier* GetCashier() const { return cashier; }
    engine::GameObject* GetGameShop() const { return gameShop; }
    const std::vector<engine::GameObject*>& ItemServers() const { return itemServers; }
    SalesGoalBalloon* GetSalesGoalBalloon() const { return salesGoalBalloon; }
    // One-based number of the stage being played.
    int NowStageNum() const { return _nowStageNum; }
    const std::vector<AreaEntry>& AreaList() const { return areaList; }
    // A bed's place in the list is its Index.
    const std::vector<Bed*>& BedList() const { return bedList; }
    // An assistant's place in the list is its AssistantIndex.
    const std::vector<Assistant*>& AssistantList() const { return assistantList; }
    // The stage's field items, in the order of the stage's item list.
    const std::vector<ItemType>& TargetItemTypes() const { return targetItemTypes; }
    engine::Transform* CollectableItemPool() const { return _collectableItemPool.Get(); }
    engine::Transform* CustomerPool() const { return _customerPool.Get(); }
    engine::Transform* EffectrPool() const { return _effectrPool.Get(); }

    // --- factories, from the pools ---
    // An item of the type (Money or a field item; anything else is an out-of-range error naming
    // "itemType"), under `parent` if one is given, with its collider switched off unless
    // `withCollider`.
    Collectable* InstantiateCollectable(ItemType itemType, engine::Transform* parent, bool withCollider);
    // A money package worth the stage's VIP drop money.
    Collectable* InstantiateMoneyPackage(engine::Transform* parent, bool withCollider);
    // A normal guest of one of the stage's customer patterns.
    Customer* InstantiateCustomer(engine::Transform* parent, bool withCollider);
    Customer* InstantiateVipCustomer(engine::Transform* parent, bool withCollider);
    // Allows VIP guests on every bed of the stage.
    void OpenVip();

    // --- the running stage ---
    // The stage's sales goal: (item index, required count) pairs.
    using SalesGoal = std::vector<std::pair<int, int>>;
    // Shows the balloon over the selling point and fills it.
    void InitializeSalesGoalBalloon();
    // Refreshes the balloon's remaining counts and the money counter on screen.
    void UpdateDisplayCounts();
    // What is still to deliver, per entry of the sales goal.
    ItemCountList AggregateRemainingRequiredItemCounts() const;
    // Per item index of the goal, the progress in percent (at most 100).
    std::vector<std::pair<int, float>> GetGoalProgress() const;
    // Clears the stage now: events, the saved index moves on, save, effect, the clear panel.
    void ClearStage();
    bool StageIsCleared() const { return _stageIsCleared; }
    const SalesGoal& GetSalesGoal() const;
    // Shows `facilityTransform` with the facility-focus camera for `duration` seconds; a request
    // that comes while a focus runs waits its turn. `onFocus` runs 1.5 s after the switch.
    void TemporarilyFocusTo(engine::Transform* facilityTransform, float duration,
                            std::function<void()> onFocus = {});
    float FocusDuration() const { return _focusDuration; }

    // --- pooled effects ---
    void PlayActivatedEffectAt(const engine::Vector3& position);
    void PlayGradeUpEffectAt(const engine::Vector3& position);
    void PlayCustomerEffectAt(const engine::Vector3& position);
    void PlayAreaActivatedEffectsAt(const std::vector<engine::Vector3>& effectPositions);
    // The rising money text where money was collected.
    void PlayAddMoneyEffectAt(const engine::Vector3& position, int money);

    // --- relays and panels ---
    // Writes the progress to disk now (once the stage saves at all): after a purchase that
    // must survive a crash in the next second.
    void SaveProgressNow();
    void UpdateAssistantMoveSpeedGrade(int grade);
    void UpdateAssistantMaxStockGrade(int grade);
    void UpdateAssistStockTimeGrade(int grade);
    void GameShopPanelOpen();
    void OpenConfigPanel();
    void CloseConfigPanel();

    // The entry of the sales-goal item list at `index`; out of range names "index".
    static ItemType ItemTypeIndex(int index);
    // The entry of the field-item list at `index`; out of range names "index".
    static ItemType ItemTypeOfTreatmentItemIndex(int index);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Going to the background and quitting save the progress, so that the store's flush that
    // follows writes the latest state (nothing is lost to a clean quit).
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // The set-up at creation, in its order; throws where it has to stop.
    void SetUpStage();
    void FillPools();
    // Builds the line of central areas with their beds and assistant slots; gives the area
    // number of the selling point.
    int LayOutStage(int stageIndex);
    void LinkAreas(int goalAreaNum);
    void SkinStage(int stageIndex);
    void SavePermanentStore();
    void InitializeSalesGoal();
    bool AchievedSalesGoal() const;
    void SwitchCameraTo(engine::VirtualCamera* nextCamera);
    // One pooled particle effect at `position`, turned to point up, playing.
    void PlayParticleAt(const engine::Template& original, const engine::Vector3& position);
    Customer* TakeCustomer(const engine::Template& original, engine::Transform* parent, bool withCollider);

    Store::PermanentStore* _permanentStore = nullptr;
    // The set-up went through and the progress is saved from now on; a stage that could not
    // be built never writes over the player's progress.
    bool _savesProgress = false;
    int _nowStageNum = 0;
    std::vector<AreaEntry> areaList;
    std::vector<Bed*> bedList;
    std::vector<Assistant*> assistantList;
    std::vector<ItemType> targetItemTypes;
    std::vector<int> _customerPatternList;
    // What a money package dropped by a VIP guest is worth.
    int vipCustomerMoney = 0;
    bool _stageIsCleared = false;
    // The master list of the stage itself.
    const SalesGoal* _salesGoal = nullptr;
    float _focusDuration = 0.0f;
    engine::Ref<engine::Transform> _collectableItemPool;
    engine::Ref<engine::Transform> _customerPool;
    engine::Ref<engine::Transform> _effectrPool;
};
