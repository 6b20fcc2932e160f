#include "game/store/PermanentStore.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"
#include "game/data/MasterData.h"
#include "game/store/PrefsRepository.h"

namespace Store {
namespace {

std::shared_ptr<OpenConditionState> FreshCondition() {
    auto condition = std::make_shared<OpenConditionState>();
    condition->maxGrade = 0;
    condition->grade = 1;
    condition->isActive = true;
    condition->stock.sources = {0};
    return condition;
}

std::shared_ptr<AssistantState> FreshAssistant() {
    auto assistant = std::make_shared<AssistantState>();
    assistant->stock = std::make_shared<PlayerStock>();
    assistant->grade = 1;
    return assistant;
}

template <class T>
void FillUpTo(std::vector<T>& list, int length, const auto& make) {
    while (static_cast<int>(list.size()) < length) list.push_back(make());
}

// A key for a damaged progress text that no other key of the game uses.
std::string BackupKey() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string key = std::string(PermanentStore::PrefsKey) + ".unreadable-" + stamp;
    for (int n = 2; engine::Prefs::HasKey(key); ++n)
        key = std::string(PermanentStore::PrefsKey) + ".unreadable-" + stamp + "-" + std::to_string(n);
    return key;
}

}  // namespace

int PermanentStore::_areaOpenConditionCount = 0;
int PermanentStore::_bedOpenConditionCount = 0;
int PermanentStore::_assistantOpenConditionCount = 0;
int PermanentStore::_itemsTypesCount = 0;
int PermanentStore::_FieldItemTypesCount = 0;
int PermanentStore::_maxAssistantsCount = 0;

PermanentStore& PermanentStore::Instance() {
    static PermanentStore instance;
    return instance;
}

void PermanentStore::SetAreaOpenConditionCount(int openConditionCount) {
    _areaOpenConditionCount = openConditionCount;
}
void PermanentStore::SetBedOpenConditionCount(int openConditionCount) {
    _bedOpenConditionCount = openConditionCount;
}
void PermanentStore::SetAssistantOpenConditionCount(int openConditionCount) {
    _assistantOpenConditionCount = openConditionCount;
}
void PermanentStore::SetItemTypesCount(int itemTypesCount) {
    _itemsTypesCount = itemTypesCount;
}
void PermanentStore::SetFieldItemTypesCount(int FieldItemTypesCount) {
    _FieldItemTypesCount = FieldItemTypesCount;
}
void PermanentStore::SetMaxAssistantsCount(int maxAssistantsCount) {
    _maxAssistantsCount = maxAssistantsCount;
}

void PermanentStore::FillLackedElements() {
    if (!player) player = std::make_shared<PlayerState>();
    if (!player->stock) player->stock = std::make_shared<PlayerStock>();
    FillUpTo(player->stock->fieldItems, _FieldItemTypesCount, [] { return 0; });
    FillUpTo(player->soldItems, _itemsTypesCount, [] { return 0; });
    FillUpTo(stageTutorialClearFlags, MasterData::TotalStageCount(), [] { return false; });
    // A null entry in a stored list is as good as a missing one.
    for (auto* list : {&areaOpenConditions, &bedOpenConditions, &assistantOpenConditions}) {
        for (auto& condition : *list) {
            if (!condition) condition = FreshCondition();
        }
    }
    FillUpTo(areaOpenConditions, _areaOpenConditionCount, FreshCondition);
    FillUpTo(bedOpenConditions, _bedOpenConditionCount, FreshCondition);
    FillUpTo(assistantOpenConditions, _assistantOpenConditionCount, FreshCondition);
    for (auto& assistant : assistants) {
        if (!assistant) assistant = FreshAssistant();
        if (!assistant->stock) assistant->stock = std::make_shared<PlayerStock>();
    }
    FillUpTo(assistants, _maxAssistantsCount, FreshAssistant);
    if (!gameShope) gameShope = std::make_shared<GameShopState>();
    if (!customerMove) customerMove = std::make_shared<CustomerMoveState>();
}

void PermanentStore::ResetPlayerStock() {
    auto stock = std::make_shared<PlayerStock>();
    stock->money = player && player->stock ? player->stock->money : 0;
    if (!player) player = std::make_shared<PlayerState>();
    player->stock = std::move(stock);
    FillLackedElements();
}

void PermanentStore::ResetPlayerSoldItems() {
    player->soldItems.clear();
    FillLackedElements();
}

void PermanentStore::Initialize() {
    schemeVersion = SCHEME_VERSION;
    stageIndex = INITIAL_STAGE_INDEX;
    player = std::make_shared<PlayerState>();
    player->stock = std::make_shared<PlayerStock>();
    ResetPlayerStock();
    ResetPlayerSoldItems();
    for (auto* list : {&areaOpenConditions, &bedOpenConditions, &assistantOpenConditions}) {
        for (auto& condition : *list) {
            if (!condition) condition = std::make_shared<OpenConditionState>();
            condition->grade = 0;
            condition->maxGrade = 1;
            condition->contributions.clear();
            condition->isActive = true;
            condition->stock = Stock{{0}, 0, 0};
        }
    }
    customerMove = std::make_shared<CustomerMoveState>();
    assistants.clear();
    gameShope = std::make_shared<GameShopState>();
    stageTutorialClearFlags.assign(static_cast<std::size_t>(std::max(0, MasterData::TotalStageCount())),
                                   false);
    InitializeStage();
}

void PermanentStore::InitializeStage() {
    stageIsInitialized = true;
    FillLackedElements();
    ResetPlayerStock();
    ResetPlayerSoldItems();
    for (auto* list : {&areaOpenConditions, &bedOpenConditions, &assistantOpenConditions}) {
        for (auto& condition : *list) {
            condition->grade = 1;
            condition->contributions.clear();
            condition->stock = Stock{{0}, 0, 0};
        }
    }
}

void PermanentStore::Save() {
    PrefsRepository::Set(PrefsKey, *this, false);
}

void PermanentStore::SaveNow() {
    PrefsRepository::Set(PrefsKey, *this, true);
}

void PermanentStore::LoadFromPrefs() {
    Initialize();
    try {
        const auto stored = PrefsRepository::Load<PermanentStore>(PrefsKey);
        if (!stored) return;
        stageIndex = std::max(0, std::min(stored->stageIndex, MasterData::TotalStageCount() - 1));
        if (stored->schemeVersion == SCHEME_VERSION) {
            stageIsInitialized = stored->stageIsInitialized;
            player = stored->player;
            areaOpenConditions = stored->areaOpenConditions;
            bedOpenConditions = stored->bedOpenConditions;
            assistantOpenConditions = stored->assistantOpenConditions;
            assistants = stored->assistants;
            stageTutorialClearFlags = stored->stageTutorialClearFlags;
            customerMove = stored->customerMove;
            gameShope = stored->gameShope;
        }
        FillLackedElements();
    } catch (const std::exception& error) {
        // The first save of the new game would overwrite the player's damaged progress: keep it.
        const std::string key = BackupKey();
        engine::Prefs::SetString(key, engine::Prefs::GetString(PrefsKey, ""));
        engine::Prefs::Save();
        engine::Log::Warning("store", std::string("the saved progress could not be read (") + error.what() +
                                          "); starting a new game, the old text is kept under the key " +
                                          key);
        Initialize();
        FillLackedElements();
    }
}

void PermanentStore::Clear() {
    PrefsRepository::Delete(PrefsKey);
    Initialize();
}

}  // namespace Store
