/*
 * Holds the game's progress in one process-wide object and keeps its lists complete while it is
 * loaded, reset and saved. Loading builds a new game first, then limits the stored values, takes
 * over the stored shared records and fills the gaps. Limiting cuts lists that are too long and
 * FillLackedElements extends those that are too short, so a stored list of any length comes out
 * usable. The static list lengths steer both steps; they are zero until set, and a fill made
 * before that adds no entries for them.
 */
#include "game/store/PermanentStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/core/ItemTypeExtension.h"
#include "game/data/MasterData.h"
#include "game/store/PrefsRepository.h"

namespace Store {
namespace {

// Stands in for a condition that has no record. Each call makes a new object, so two filled slots
// never share their progress.
std::shared_ptr<OpenConditionState> FreshCondition() {
    auto condition = std::make_shared<OpenConditionState>();
    condition->maxGrade = 0;
    condition->grade = 1;
    condition->isActive = true;
    condition->stock.sources = {0};
    return condition;
}

// The stock's fieldItems list starts empty; FillLackedElements pads that list for the player, not
// for assistants.
std::shared_ptr<AssistantState> FreshAssistant() {
    auto assistant = std::make_shared<AssistantState>();
    assistant->stock = std::make_shared<PlayerStock>();
    assistant->grade = 1;
    return assistant;
}

// Appends only: existing entries stay, and a list already long enough, or a length of zero or
// less, changes nothing. With 2 entries and length 5, make runs three times, which gives each new
// slot an object of its own when make returns a pointer.
template <class T>
void FillUpTo(std::vector<T>& list, int length, const auto& make) {
    while (static_cast<int>(list.size()) < length) list.push_back(make());
}

// Puts a loaded record's values back inside what the game can use: one warning for every field
// that had to change, naming it, and nothing said about the fields that were fine.
class Clamp {
public:
    // Limits one value and warns only when it changes: a grade of 7 in the range 0 to 3 loads as
    // 3.
    void Int(int& value, int low, int high, const std::string& field) {
        // std::clamp is undefined when the upper limit is below the lower one, so such a range
        // shrinks to the single value low.
        high = std::max(low, high);
        if (value >= low && value <= high) return;
        const int was = value;
        value = std::clamp(value, low, high);
        Warn(field + " was " + std::to_string(was) + ", outside " + Range(low, high) + "; it loads as " +
             std::to_string(value));
    }

    // Every entry of `list` into low .. high, after the list is cut to `most` entries.
    void Ints(std::vector<int>& list, std::size_t most, int low, int high, const std::string& field) {
        // Cutting comes first, so dropped entries are not counted as out of range. With limits 0
        // to 99999, the entries 5, -1 and 200000 become 5, 0 and 99999, and one warning reports 2
        // entries.
        Length(list, most, field);
        int changed = 0;
        for (int& value : list) {
            if (value < low || value > high) ++changed;
            value = std::clamp(value, low, std::max(low, high));
        }
        if (changed > 0) {
            Warn(field + " had " + std::to_string(changed) + " entries outside " + Range(low, high) +
                 "; they load as the nearest value inside");
        }
    }

    // Shortens only; a list that is too short is left for FillLackedElements to extend.
    template <class T>
    void Length(std::vector<T>& list, std::size_t most, const std::string& field) {
        if (list.size() <= most) return;
        Warn(field + " had " + std::to_string(list.size()) + " entries where the game uses " +
             std::to_string(most) + "; the rest are dropped");
        list.resize(most);
    }

private:
    static std::string Range(int low, int high) {
        return std::to_string(low) + " to " + std::to_string(high);
    }
    static void Warn(const std::string& text) {
        engine::Log::Warning("store", "the saved progress: " + text);
    }
};

// The highest position in a grade table (0 for an empty one).
template <class List>
int LastGrade(const List& table) {
    // The size becomes an int before the subtraction, because an unsigned 0 - 1 would wrap to a
    // huge number. A table of 4 rows gives 3.
    return std::max(0, static_cast<int>(table.size()) - 1);
}

// The most rows any stage has in a per-stage table.
template <class Table>
std::size_t MostOfAnyStage(const Table& table) {
    // Stages with 3, 5 and 2 rows give 5; a table without stages gives 0.
    std::size_t most = 0;
    for (const auto& rows : table) most = std::max(most, rows.size());
    return most;
}

// A negative count counts as 0, since converting it straight to an unsigned size would give a huge
// limit. A count of -1 with 4 gives 4, and 6 with 4 gives 6.
std::size_t AtLeast(int count, std::size_t other) {
    return std::max(static_cast<std::size_t>(std::max(0, count)), other);
}

// Serves the player and the assistants alike; the caller's prefix tells them apart in the
// warnings, as in "player.stock.money was -5, outside 0 to 99999; it loads as 0".
void ClampStock(Clamp& clamp, PlayerStock& stock, const std::string& field) {
    clamp.Int(stock.money, 0, PlayerStock::MaxMoney, field + ".money");
    clamp.Ints(stock.fieldItems,
               AtLeast(PermanentStore::_FieldItemTypesCount, ItemTypeExtension::FieldItemTypes().size()), 0,
               PlayerStock::MaxMoney, field + ".fieldItems");
}

void ClampConditions(Clamp& clamp, std::vector<std::shared_ptr<OpenConditionState>>& list, std::size_t most,
                     const std::string& field) {
    clamp.Length(list, most, field);
    constexpr auto sources = static_cast<std::size_t>(MasterData::MaxSourceTypesCountOfOpenConditions);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Null entries are left alone here and replaced by FillLackedElements after loading.
        if (!list[i]) continue;
        OpenConditionState& condition = *list[i];
        const std::string at = field + "[" + std::to_string(i) + "]";
        // The longest unlock ladder: never used, locked, the player's grade, the price.
        clamp.Int(condition.grade, 0, 3, at + ".grade");
        clamp.Int(condition.maxGrade, 0, 3, at + ".maxGrade");
        clamp.Ints(condition.contributions, sources, 0, PlayerStock::MaxMoney, at + ".contributions");
        clamp.Ints(condition.stock.sources, sources, 0, PlayerStock::MaxMoney, at + ".stock.sources");
        clamp.Int(condition.stock.processing, 0, PlayerStock::MaxMoney, at + ".stock.processing");
        clamp.Int(condition.stock.distributions, 0, PlayerStock::MaxMoney, at + ".stock.distributions");
    }
}

// Every value of a stored record of this version into the range the game and its tables allow.
// The lists are cut to the most any stage of the tables uses (or the lengths already set, when
// those are more), so that going back to an earlier stage keeps what a later one added.
void ClampStored(PermanentStore& stored) {
    // Runs on the loaded copy before LoadFromPrefs takes over its pointers, so the live store
    // never holds an unlimited value from these fields. Missing members are skipped, as they are
    // filled in later.
    Clamp clamp;
    if (PlayerState* player = stored.player.get()) {
        if (player->stock) ClampStock(clamp, *player->stock, "player.stock");
        clamp.Int(player->maxTotalStock, 0, PlayerStock::MaxMoney, "player.maxTotalStock");
        clamp.Int(player->grade, 0, PlayerState::MaxGrade, "player.grade");
        // The limits of these three grades follow the tables, so a table that gets shorter pulls
        // stored grades down with it: grade 5 loads as 3 when 4 rows are left.
        clamp.Int(player->moveSpeedGrade, 0, LastGrade(MasterData::PlayerSpeedOfGrade()),
                  "player.moveSpeedGrade");
        clamp.Int(player->stockTimeGrade, 0, LastGrade(MasterData::PlayerStockTimeOfGrade()),
                  "player.stockTimeGrade");
        clamp.Int(player->maxStockGrade, 0, LastGrade(MasterData::PlayerMaxStocksOfGrade()),
                  "player.maxStockGrade");
        // With a limit of 0, whatever the record holds in this list is dropped.
        clamp.Length(player->soldDonuts, 0, "player.soldDonuts");
        clamp.Ints(player->soldItems,
                   AtLeast(PermanentStore::_itemsTypesCount, ItemTypeExtension::ItemTypes().size()), 0,
                   PlayerStock::MaxMoney, "player.soldItems");
    }
    // The 0 adds nothing to the limit; AtLeast is used here to turn the int into a size with
    // negatives as 0.
    clamp.Length(stored.stageTutorialClearFlags, AtLeast(MasterData::TotalStageCount(), 0),
                 "stageTutorialClearFlags");
    // While the static count is still 0, the tables alone decide: stages with 4 and 7 areas allow
    // 7 entries. A count already set above that raises the limit.
    ClampConditions(
        clamp, stored.areaOpenConditions,
        AtLeast(PermanentStore::_areaOpenConditionCount, MostOfAnyStage(MasterData::AreaOfStage())),
        "areaOpenConditions");
    ClampConditions(clamp, stored.bedOpenConditions,
                    AtLeast(PermanentStore::_bedOpenConditionCount, MostOfAnyStage(MasterData::BedOfStage())),
                    "bedOpenConditions");
    ClampConditions(
        clamp, stored.assistantOpenConditions,
        AtLeast(PermanentStore::_assistantOpenConditionCount, MostOfAnyStage(MasterData::AssistantOfStage())),
        "assistantOpenConditions");
    clamp.Length(stored.assistants,
                 AtLeast(PermanentStore::_maxAssistantsCount, MostOfAnyStage(MasterData::AssistantOfStage())),
                 "assistants");
    for (std::size_t i = 0; i < stored.assistants.size(); ++i) {
        if (!stored.assistants[i]) continue;
        AssistantState& assistant = *stored.assistants[i];
        const std::string at = "assistants[" + std::to_string(i) + "]";
        if (assistant.stock) ClampStock(clamp, *assistant.stock, at + ".stock");
        clamp.Int(assistant.maxTotalStock, 0, PlayerStock::MaxMoney, at + ".maxTotalStock");
        clamp.Int(assistant.moveSpeedGrade, 0, LastGrade(MasterData::AssistantSpeedOfGrade()),
                  at + ".moveSpeedGrade");
        clamp.Int(assistant.stockTimeGrade, 0, LastGrade(MasterData::AssistantStockTimeOfGrade()),
                  at + ".stockTimeGrade");
        clamp.Int(assistant.maxStockGrade, 0, LastGrade(MasterData::AssistantMaxStocksOfGrade()),
                  at + ".maxStockGrade");
    }
    // maxStage is one-based, so its upper limit is the stage count itself, while stageIndex ends
    // one lower: with 5 stages, 5 against 4.
    if (stored.gameShope)
        clamp.Int(stored.gameShope->maxStage, 0, MasterData::TotalStageCount(), "gameShope.maxStage");
}

}  // namespace

// These lengths are not part of the saved record. At zero, FillUpTo adds nothing to the lists they
// govern.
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

namespace {

// A fresh program has the store as constructed (neither initialised nor loaded) and no list
// lengths set.
[[maybe_unused]] const bool kRegistered = engine::ProcessState::Register(
    {"PermanentStore", engine::ProcessState::Kind::State,
     [] {
         std::string text;
         // Joins the findings with "; ", and the text stays empty when there are none.
         const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
         const PermanentStore& store = PermanentStore::Instance();
         // The texts are compared because the shared pointers of two separately built stores
         // differ even when their records hold the same values.
         if (engine::ToJson(store) != engine::ToJson(PermanentStore{}))
             add("PermanentStore left changed (stage index " + std::to_string(store.stageIndex) + ")");
         // The lengths are static and so do not show up in the JSON text; they need this check of
         // their own.
         const int lengths[] = {
             PermanentStore::_areaOpenConditionCount,      PermanentStore::_bedOpenConditionCount,
             PermanentStore::_assistantOpenConditionCount, PermanentStore::_itemsTypesCount,
             PermanentStore::_FieldItemTypesCount,         PermanentStore::_maxAssistantsCount};
         if (std::any_of(std::begin(lengths), std::end(lengths), [](int n) { return n != 0; }))
             add("PermanentStore list lengths left set");
         return text;
     },
     [] {
         // Assigning a new store does not touch static members, so the lengths are zeroed one by
         // one below. A further static length would need a line here and in the check above.
         PermanentStore::Instance() = PermanentStore{};
         PermanentStore::_areaOpenConditionCount = 0;
         PermanentStore::_bedOpenConditionCount = 0;
         PermanentStore::_assistantOpenConditionCount = 0;
         PermanentStore::_itemsTypesCount = 0;
         PermanentStore::_FieldItemTypesCount = 0;
         PermanentStore::_maxAssistantsCount = 0;
     }});

}  // namespace

// This and the setters below only note a length. The lists grow at the next FillLackedElements,
// for instance through InitializeStage, and a smaller length does not shorten them.
void PermanentStore::SetAreaOpenConditionCount(int openConditionCount) {
    _areaOpenConditionCount = openConditionCount;
}
void PermanentStore::SetBedOpenConditionCount(int openConditionCount) {
    _bedOpenConditionCount = openConditionCount;
}
void PermanentStore::SetAssistantOpenConditionCount(int openConditionCount) {
    _assistantOpenConditionCount = openConditionCount;
}
// Governs player->soldItems, and also raises the number of entries the loader keeps.
void PermanentStore::SetItemTypesCount(int itemTypesCount) {
    _itemsTypesCount = itemTypesCount;
}
void PermanentStore::SetFieldItemTypesCount(int FieldItemTypesCount) {
    _FieldItemTypesCount = FieldItemTypesCount;
}
void PermanentStore::SetMaxAssistantsCount(int maxAssistantsCount) {
    _maxAssistantsCount = maxAssistantsCount;
}

// Adds what is missing and leaves present records as they are, so it can run repeatedly. The
// player must exist before its stock, and the stock before its list is extended.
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
        // This serves stored assistants that came without a stock; FreshAssistant already brings
        // one.
        if (!assistant->stock) assistant->stock = std::make_shared<PlayerStock>();
    }
    FillUpTo(assistants, _maxAssistantsCount, FreshAssistant);
    if (!gameShope) gameShope = std::make_shared<GameShopState>();
    if (!customerMove) customerMove = std::make_shared<CustomerMoveState>();
}

// Puts a new stock object in place, so a holder of the old stock no longer sees the player's. With
// three field item types, money 120 and items 2, 0, 1 become money 120 and items 0, 0, 0.
void PermanentStore::ResetPlayerStock() {
    auto stock = std::make_shared<PlayerStock>();
    // The money has to be read before the old stock is replaced below.
    stock->money = player && player->stock ? player->stock->money : 0;
    if (!player) player = std::make_shared<PlayerState>();
    player->stock = std::move(stock);
    FillLackedElements();
}

void PermanentStore::ResetPlayerSoldItems() {
    // Needs a player, which ResetPlayerStock creates when there is none; both callers run that
    // first. Without the clear, the old counts would survive, since filling only appends.
    player->soldItems.clear();
    FillLackedElements();
}

// Builds a new game at the first stage, as the starting point for LoadFromPrefs and Clear.
// InitializeStage runs last and completes the lists.
void PermanentStore::Initialize() {
    schemeVersion = SCHEME_VERSION;
    stageIndex = INITIAL_STAGE_INDEX;
    // ResetPlayerStock carries the money over, so a new player with an empty stock is what brings
    // it to 0.
    player = std::make_shared<PlayerState>();
    player->stock = std::make_shared<PlayerStock>();
    ResetPlayerStock();
    ResetPlayerSoldItems();
    // Existing conditions are changed in place, so components sharing them see the reset. The
    // grade 0 set here becomes 1 in InitializeStage, while maxGrade keeps its 1.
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
    // InitializeStage refills the list through FillLackedElements, up to the length set for
    // assistants.
    assistants.clear();
    gameShope = std::make_shared<GameShopState>();
    // Assigning also turns old true flags off, which filling up would leave standing.
    stageTutorialClearFlags.assign(static_cast<std::size_t>(std::max(0, MasterData::TotalStageCount())),
                                   false);
    InitializeStage();
}

void PermanentStore::InitializeStage() {
    stageIsInitialized = true;
    // Comes before the loop below, which uses each condition without a null check.
    FillLackedElements();
    ResetPlayerStock();
    ResetPlayerSoldItems();
    for (auto* list : {&areaOpenConditions, &bedOpenConditions, &assistantOpenConditions}) {
        for (auto& condition : *list) {
            // maxGrade and isActive are left as they were.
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
    // Each way out below relies on this new game: with nothing stored it is the result, and for
    // another version only the stage index is laid over it.
    Initialize();
    try {
        const auto stored = PrefsRepository::Load<PermanentStore>(PrefsKey);
        if (!stored) return;
        // Without any stages this is -1, so every stored index counts as outside.
        const int lastStage = MasterData::TotalStageCount() - 1;
        if (stored->stageIndex < 0 || stored->stageIndex > lastStage) {
            engine::Log::Warning("store", "the saved progress: stageIndex was " +
                                              std::to_string(stored->stageIndex) + ", outside 0 to " +
                                              std::to_string(std::max(0, lastStage)) +
                                              "; it loads as the nearest stage");
        }
        // The outer max has the last word, so the index is 0 even when lastStage is -1. With 5
        // stages, a stored 9 gives 4 and a stored -2 gives 0.
        stageIndex = std::max(0, std::min(stored->stageIndex, lastStage));
        // The stage index is already taken, so it carries over in both branches. The version needs
        // no copying, as Initialize has set it.
        if (stored->schemeVersion == SCHEME_VERSION) {
            ClampStored(*stored);
            stageIsInitialized = stored->stageIsInitialized;
            // From here the pointers are replaced, not the contents: whoever held a record from
            // before the load keeps the old one.
            player = stored->player;
            areaOpenConditions = stored->areaOpenConditions;
            bedOpenConditions = stored->bedOpenConditions;
            assistantOpenConditions = stored->assistantOpenConditions;
            assistants = stored->assistants;
            stageTutorialClearFlags = stored->stageTutorialClearFlags;
            customerMove = stored->customerMove;
            gameShope = stored->gameShope;
        } else {
            // Only the stage carries over from another layout; the next save replaces the rest.
            const std::string key = PrefsRepository::KeepAside(PrefsKey, "other-version");
            engine::Log::Warning("store", "the saved progress is of version \"" +
                                              stored->schemeVersion.value_or("none") + "\", not " +
                                              SCHEME_VERSION +
                                              ": only its stage is kept, the old text is kept "
                                              "under the key " +
                                              key);
        }
        // Stored members may be null and lists shorter than the lengths now set; this completes
        // them.
        FillLackedElements();
    } catch (const std::exception& error) {
        // The first save of the new game would overwrite the player's damaged progress: keep it.
        const std::string key = PrefsRepository::KeepAside(PrefsKey, "unreadable");
        engine::Log::Warning("store", std::string("the saved progress could not be read (") + error.what() +
                                          "); starting a new game, the old text is kept under the key " +
                                          key);
        // The failure can come after the stored stage index was taken, so the new game is built
        // again from the start.
        Initialize();
        FillLackedElements();
    }
}

void PermanentStore::Clear() {
    PrefsRepository::Delete(PrefsKey);
    // If this key stayed, TakeFirstClearOf would refuse the new game the stages already cleared in
    // the old one.
    PrefsRepository::Delete(ClearTokenSentKey);
    Initialize();
}

// Asking changes the answer: the same stage gives true once and false after that. With 2 recorded,
// stage 2 gives false, while stage 3 gives true and is recorded. Recording a stage also covers all
// lower ones.
bool PermanentStore::TakeFirstClearOf(int stageIndex) {
    // The default of -1 lies below the first stage index, so stage 0 passes when nothing is
    // recorded.
    const float sentUpTo = engine::Prefs::GetFloat(ClearTokenSentKey, -1.0f);
    if (static_cast<float>(stageIndex) <= sentUpTo) return false;
    engine::Prefs::SetFloat(ClearTokenSentKey, static_cast<float>(stageIndex));
    return true;
}

}  // namespace Store
