#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/store/StoreRecords.h"

namespace Store {

// The game's progress: the stage, the character, the unlock conditions of the stage, the
// assistants, the shop and the guest spawner's flags. One for the whole program; it outlives
// the scene reloads between stages.
class PermanentStore {
public:
    static constexpr const char* SCHEME_VERSION = "0.2";
    static constexpr const char* PrefsKey = "PermanentStore";
    static constexpr int INITIAL_STAGE_INDEX = 0;
    // Beside the record: the highest stage index whose clear token has gone out (absent: none).
    // A clear token is a one-time milestone, but the last stage is played again for ever.
    static constexpr const char* ClearTokenSentKey = "ClearTokenSentUpTo";

    // Made on first use with the construction defaults (neither initialised nor loaded).
    static PermanentStore& Instance();

    // How long the lists must be for the current stage; the stage set-up sets them all after
    // loading. They outlive scene reloads.
    static void SetAreaOpenConditionCount(int openConditionCount);
    static void SetBedOpenConditionCount(int openConditionCount);
    static void SetAssistantOpenConditionCount(int openConditionCount);
    static void SetItemTypesCount(int itemTypesCount);
    static void SetFieldItemTypesCount(int FieldItemTypesCount);
    static void SetMaxAssistantsCount(int maxAssistantsCount);

    // Starts the current stage afresh: per-stage records reset, money, grades and shop kept.
    void InitializeStage();
    // Drops the carried field items; the money stays.
    void ResetPlayerStock();
    // Stores the record's text (the store writes it to disk on its own schedule).
    void Save();
    // Stores the record's text and writes the store to disk at once, in one transaction: for
    // the moments a killed game must not undo (a stage cleared, an unlock bought, a stage
    // loaded).
    void SaveNow();
    // The stored progress, or a new game when there is none. Every stored value is put inside
    // what the game and its tables allow (money 0 .. 99999, grades within their tables, lists no
    // longer than any stage uses), with a warning naming each field that had to change; a list
    // stored as null counts as absent and is filled. A stored record of another version keeps
    // only its stage, one that cannot be read gives a new game at the first stage; either way
    // its text is kept under a key of its own (PrefsRepository::KeepAside) so that it can still
    // be recovered by hand, and a warning names that key.
    void LoadFromPrefs();
    // Deletes the stored progress (with the record of the clear tokens sent) and starts a new game.
    void Clear();
    // Whether the clear token of stage `stageIndex` is yet to go out for this save; when it is,
    // it counts as sent from now on (on disk with the next save).
    static bool TakeFirstClearOf(int stageIndex);

    std::optional<std::string> schemeVersion;
    int stageIndex = 0;
    bool stageIsInitialized = false;
    std::vector<bool> stageTutorialClearFlags;
    std::shared_ptr<PlayerState> player = std::make_shared<PlayerState>();
    std::vector<std::shared_ptr<OpenConditionState>> areaOpenConditions;
    std::vector<std::shared_ptr<OpenConditionState>> bedOpenConditions;
    std::vector<std::shared_ptr<OpenConditionState>> assistantOpenConditions;
    std::vector<std::shared_ptr<AssistantState>> assistants;
    std::shared_ptr<GameShopState> gameShope = std::make_shared<GameShopState>();
    std::shared_ptr<CustomerMoveState> customerMove = std::make_shared<CustomerMoveState>();

    static int _areaOpenConditionCount;
    static int _bedOpenConditionCount;
    static int _assistantOpenConditionCount;
    static int _itemsTypesCount;
    static int _FieldItemTypesCount;
    static int _maxAssistantsCount;

private:
    void Initialize();
    void ResetPlayerSoldItems();
    void FillLackedElements();
};
MOTEL_RECORD(PermanentStore, schemeVersion, stageIndex, stageIsInitialized, stageTutorialClearFlags, player,
             areaOpenConditions, bedOpenConditions, assistantOpenConditions, assistants, gameShope,
             customerMove)

}  // namespace Store
