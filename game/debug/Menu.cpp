/*
 * Runs the debug menu: its controls change the live game and the stored state, and each time it is
 * enabled they are filled again from that state. Awake connects the sliders to handlers, and
 * OnEnable then finds the game, the player and the store before it shows any value. Values are
 * shown without notifying, so that filling the menu never runs the handlers that would write them
 * back. Slider positions and stored grades are zero-based while captions count from one. Opening
 * the menu sets the time scale to 0, so each way out of it, by closing or by reloading, has to set
 * a scale again.
 */
#include "game/debug/Menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Helper.h"
#include "game/core/ItemTypeExtension.h"
#include "game/data/MasterData.h"
#include "game/debug/DebugTimer.h"
#include "game/debug/ZoomCameraForRecording.h"
#include "game/economy/Collectable.h"
#include "game/guests/Bed.h"
#include "game/player/Player.h"
#include "game/store/PermanentStore.h"
#include "game/ui/UnitedStates.h"

namespace {

// The integer nearest to a slider's value.
int Nearest(float value) {
    // Rounds instead of truncating, so that a slider resting at 1.9999 counts as 2 and not 1;
    // halves go away from zero, 2.5 to 3.
    return static_cast<int>(std::lround(value));
}

// The format must take exactly one int. A caption longer than 63 characters is cut, and a missing
// text is skipped.
void SetCaption(engine::Text* text, const char* format, int value) {
    if (!text) return;
    char caption[64];
    std::snprintf(caption, sizeof caption, format, value);
    text->SetText(caption);
}

void ShowSpeed(engine::Text* text, float speed) {
    if (!text) return;
    char caption[32];
    std::snprintf(caption, sizeof caption, "Speed: %.1f", static_cast<double>(speed));
    text->SetText(caption);
}

// A grade slider and its caption: the index checked against its table, then applied.
template <class List, class Apply>
void ChangeGrade(float value, const List& table, engine::Text* caption, const char* format, Apply apply) {
    const int grade = Nearest(value);
    // Called for its range check alone: a bad index throws here, before the grade or the caption
    // has changed. Slider value 2 applies grade 2 and shows "Lv: 3".
    MasterData::At(table, grade, "grade");
    apply(grade);
    SetCaption(caption, format, grade + 1);
}

// Shows `value` on a slider of range 0 .. `max` without running its handler. The value goes to
// the range's bottom first, so that the new range cannot move it and notify either.
void ShowOnSlider(engine::Slider* slider, float max, float value) {
    if (!slider) return;
    slider->SetValueWithoutNotify(slider->MinValue());
    // A maximum below the slider's minimum is not applied, so the range cannot turn inside out.
    if (max >= slider->MinValue()) slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(value);
}

template <class List>
float LastIndex(const List& table) {
    // The size becomes an int before 1 is taken off, so an empty table gives -1, raised to 0, and
    // not a huge unsigned number. Three grades give 2.
    return static_cast<float>(std::max<int>(0, static_cast<int>(table.size()) - 1));
}

// The captions are shared by the slider handlers and ShowCurrentValues, so a grade reads the same
// whether it was dragged or just shown.
constexpr const char* kPlayerSpeed = "Player Speed Lv: %d";
constexpr const char* kPlayerMaxStock = "Player Max Stock Lv: %d";
constexpr const char* kPlayerStockTime = "Player StockTime Lv: %d";
constexpr const char* kAssistantSpeed = "Assistant Speed Lv: %d";
constexpr const char* kAssistantMaxStock = "Assistant Max Stock Lv: %d";
constexpr const char* kAssistantStockTime = "Assistant StockTime Lv: %d";

}  // namespace

// The handlers capture the menu itself and read _player and _gameScript only when they run, so
// they can be attached before FindScripts has filled those. A slider the scene leaves out is
// skipped. If the player or the game is not found, a grade slider still updates its caption but
// applies nothing.
void Menu::Awake() {
    auto attach = [](engine::Slider* slider, auto handler) {
        if (slider) slider->onValueChanged.AddListener(handler);
    };
    attach(item1Slider, [this](float v) { OnChangeMoney(v); });
    attach(item2Slider, [this](float v) { OnChangeFieldItem(ItemType::FieldItem1, v); });
    attach(item3Slider, [this](float v) { OnChangeFieldItem(ItemType::FieldItem2, v); });
    attach(item4Slider, [this](float v) { OnChangeFieldItem(ItemType::FieldItem3, v); });
    attach(item5Slider, [this](float v) { OnChangeFieldItem(ItemType::FieldItem4, v); });
    attach(timeScaleSlider, [this](float v) { OnChangeTimeScale(v); });
    attach(vipRateSlider, [this](float v) { OnChangeVipRate(v); });
    attach(shopStageSlider, [this](float v) { OnChangeShopStage(v); });
    attach(playerMoveSpeedGradeSlider, [this](float v) {
        ChangeGrade(v, MasterData::PlayerSpeedOfGrade(), playerMooveSpeedLevelText, kPlayerSpeed,
                    [this](int g) {
                        if (_player) _player->UpdatePlayerMoveSpeedGrade(g);
                    });
    });
    attach(playerMaxStockGradeSlider, [this](float v) {
        ChangeGrade(v, MasterData::PlayerMaxStocksOfGrade(), playerMaxStockLevelText, kPlayerMaxStock,
                    [this](int g) {
                        if (_player) _player->UpdatePlayerMaxStockGrade(g);
                    });
    });
    attach(playerStockTimeGradeSlider, [this](float v) {
        ChangeGrade(v, MasterData::PlayerStockTimeOfGrade(), playerStockTimeLevelText, kPlayerStockTime,
                    [this](int g) {
                        if (_player) _player->UpdatePlayerStockTimeGrade(g);
                    });
    });
    attach(assistantMoveSpeedGradeSlider, [this](float v) {
        ChangeGrade(v, MasterData::AssistantSpeedOfGrade(), assistantMooveSpeedLevelText, kAssistantSpeed,
                    [this](int g) {
                        if (_gameScript) _gameScript->UpdateAssistantMoveSpeedGrade(g);
                    });
    });
    attach(assistantMaxStockGradeSlider, [this](float v) {
        ChangeGrade(v, MasterData::AssistantMaxStocksOfGrade(), assistantMaxStockLevelText,
                    kAssistantMaxStock, [this](int g) {
                        if (_gameScript) _gameScript->UpdateAssistantMaxStockGrade(g);
                    });
    });
    attach(assistantStockTimeGradeSlider, [this](float v) {
        ChangeGrade(v, MasterData::AssistantStockTimeOfGrade(), assistantStockTimeLevelText,
                    kAssistantStockTime, [this](int g) {
                        if (_gameScript) _gameScript->UpdateAssistStockTimeGrade(g);
                    });
    });
}

// The order matters: ShowCurrentValues uses _store without checking it, and FindScripts is what
// sets it. Running at every enable picks up grades, money and stock that changed during play.
void Menu::OnEnable() {
    FindScripts();
    ShowCurrentValues();
    FitToScreen();
}

// A tag that matches no object leaves its pointer as it was, null at first use, which is why the
// users of _gameScript and _player check them.
void Menu::FindScripts() {
    if (engine::GameObject* controller = engine::GameObject::FindWithTag("GameController"))
        _gameScript = controller->GetComponent<Game>();
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
        _player = player->GetComponent<Player>();
    _store = &Store::PermanentStore::Instance();
}

void Menu::ShowCurrentValues() {
    Store::PermanentStore& store = *_store;
    if (stageDropdown) {
        // The stages by number and the state each stands for, as the start panel names them.
        if (static_cast<int>(stageDropdown->options.size()) != MasterData::TotalStageCount()) {
            std::vector<std::string> names;
            for (int stage = 0; stage < MasterData::TotalStageCount(); ++stage) {
                // Stages beyond the last state reuse it: with three states, the stage indexes 2, 3
                // and 4 would all carry the third name.
                const int state = std::clamp(stage, 0, UnitedStates::Count() - 1);
                names.push_back(std::to_string(stage + 1) + "  " + UnitedStates::Get(state).name);
            }
            stageDropdown->options.clear();
            stageDropdown->AddOptions(names);
        }
        stageDropdown->SetValueWithoutNotify(store.stageIndex);
        stageDropdown->RefreshShownValue();
    }

    const Store::PlayerState& player = *store.player;
    // The first assistant stands for all of them on the sliders. With no assistant the grades show
    // as 0, captioned "Lv: 1".
    const Store::AssistantState* assistant = store.assistants.empty() ? nullptr : store.assistants[0].get();
    struct Grade {
        engine::Slider* slider;
        float last;
        int grade;
        engine::Text* caption;
        const char* format;
    };
    // Each row ties a slider to the last index of its own table, the stored grade and the caption.
    // The table must be the one that slider's handler in Awake checks against, or the slider could
    // offer a grade that throws.
    const Grade grades[] = {
        {playerMoveSpeedGradeSlider, LastIndex(MasterData::PlayerSpeedOfGrade()), player.moveSpeedGrade,
         playerMooveSpeedLevelText, kPlayerSpeed},
        {playerMaxStockGradeSlider, LastIndex(MasterData::PlayerMaxStocksOfGrade()), player.maxStockGrade,
         playerMaxStockLevelText, kPlayerMaxStock},
        {playerStockTimeGradeSlider, LastIndex(MasterData::PlayerStockTimeOfGrade()), player.stockTimeGrade,
         playerStockTimeLevelText, kPlayerStockTime},
        {assistantMoveSpeedGradeSlider, LastIndex(MasterData::AssistantSpeedOfGrade()),
         assistant ? assistant->moveSpeedGrade : 0, assistantMooveSpeedLevelText, kAssistantSpeed},
        {assistantMaxStockGradeSlider, LastIndex(MasterData::AssistantMaxStocksOfGrade()),
         assistant ? assistant->maxStockGrade : 0, assistantMaxStockLevelText, kAssistantMaxStock},
        {assistantStockTimeGradeSlider, LastIndex(MasterData::AssistantStockTimeOfGrade()),
         assistant ? assistant->stockTimeGrade : 0, assistantStockTimeLevelText, kAssistantStockTime},
    };
    for (const Grade& grade : grades) {
        ShowOnSlider(grade.slider, grade.last, static_cast<float>(grade.grade));
        // The caption is set here because ShowOnSlider keeps the handler, which would otherwise
        // write it, from running.
        SetCaption(grade.caption, grade.format, grade.grade + 1);
    }

    const float vipRate = CurrentVipRate();
    if (vipRateSlider) vipRateSlider->SetValueWithoutNotify(vipRate);
    SetCaption(vipRateText, "VIP Rate: %d", Nearest(vipRate));

    // maxStage is one-based and the slider zero-based: a maxStage of 4 puts the slider at 3 and
    // reads "ShopStage: 4". OnChangeShopStage makes the reverse step.
    const int shopStage = store.gameShope->maxStage - 1;
    ShowOnSlider(shopStageSlider, static_cast<float>(MasterData::TotalStageCount() - 1),
                 static_cast<float>(shopStage));
    SetCaption(shopStageText, "ShopStage: %d", shopStage + 1);

    // Shows the remembered scale and not the engine's current one, which is 0 while the menu is
    // open.
    if (timeScaleSlider) timeScaleSlider->SetValueWithoutNotify(_timeScale);
    ShowSpeed(timeScaleText, _timeScale);

    // What is carried, as the item sliders read it.
    if (player.stock) {
        // The money slider holds a fraction of kMaxMoney, the inverse of what OnChangeMoney
        // computes.
        if (item1Slider)
            item1Slider->SetValueWithoutNotify(static_cast<float>(player.stock->money) / kMaxMoney);
        engine::Slider* itemSliders[] = {item2Slider, item3Slider, item4Slider, item5Slider};
        const std::vector<ItemType>& types = ItemTypeExtension::FieldItemTypes();
        // Stops at the shorter of the two lists, so an item type without a slider is not shown.
        for (std::size_t i = 0; i < types.size() && i < std::size(itemSliders); ++i) {
            if (!itemSliders[i]) continue;
            const int count = FieldItemCount(types[i]);
            // The most this item could reach if the others stayed: the total limit less what the
            // others take up. With a limit of 10, 3 of this item and 7 in all, the room is 6 and
            // the slider stands at 0.5. No room gives 0 and avoids a division by zero.
            const int room = player.maxTotalStock + count - TotalStock();
            itemSliders[i]->SetValueWithoutNotify(room > 0 ? static_cast<float>(count) / room : 0.0f);
        }
    }
}

// Laid out for a phone held upright; a landscape window or a short screen shows it smaller.
void Menu::FitToScreen() {
    // Written as "not greater than zero" so that NaN is turned away together with zero and
    // negative sizes.
    if (!fitContent || !(fitSize.x > 0.0f) || !(fitSize.y > 0.0f)) return;
    const engine::RectTransform* room = fitContent->ParentRect();
    if (!room) return;
    const engine::PixelRect rect = room->Rect();
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    // The tighter side decides, and the 1 keeps the content from growing: a layout of 800 by 1600
    // in a room of 400 by 1200 gives min(0.5, 0.75, 1) = 0.5.
    const float scale = std::min({rect.width / fitSize.x, rect.height / fitSize.y, 1.0f});
    fitContent->GetTransform()->SetLocalScale(engine::Vector3(scale));
}

int Menu::FieldItemCount(ItemType itemType) const {
    const Store::PlayerState& player = *_store->player;
    const int index = ItemTypeExtension::GetFieldItemIndex(itemType);
    // A missing stock, a type that is not a field item or a list too short for the index all count
    // as none carried.
    if (!player.stock || index < 0 || index >= static_cast<int>(player.stock->fieldItems.size())) return 0;
    return player.stock->fieldItems[static_cast<std::size_t>(index)];
}

// Adds up the field items only; money has its own field and takes up no room in the limit.
int Menu::TotalStock() const {
    int total = 0;
    for (const ItemType type : ItemTypeExtension::FieldItemTypes()) total += FieldItemCount(type);
    return total;
}

// One bed's rate can stand for the stage because OnChangeVipRate gives every bed the same one.
float Menu::CurrentVipRate() const {
    if (_gameScript && !_gameScript->BedList().empty() && _gameScript->BedList().front())
        return _gameScript->BedList().front()->VipRate();
    // No bed on this stage (yet): the stage's own rate, which its beds would get.
    const std::vector<int>& rates = MasterData::VipRateOfStage();
    // Without a store the first stage is assumed, and a stage outside the table gives a rate of 0.
    const int stage = _store ? _store->stageIndex : 0;
    if (stage < 0 || stage >= static_cast<int>(rates.size())) return 0.0f;
    return static_cast<float>(rates[static_cast<std::size_t>(stage)]);
}

// --- the sliders ---

void Menu::OnChangeMoney(float value) {
    Store::PlayerState& player = *_store->player;
    if (!player.stock) return;
    // Money is only a count: it is set at once, and the counter is drawn once.
    player.stock->money = std::clamp(static_cast<int>(std::floor(value * kMaxMoney)), 0, kMaxMoney);
    if (_gameScript) _gameScript->UpdateDisplayCounts();
}

void Menu::OnChangeFieldItem(ItemType itemType, float value) {
    const Store::PlayerState& player = *_store->player;
    const int count = FieldItemCount(itemType);
    // Same room as in ShowCurrentValues, so both read the slider alike. With a room of 6 and 3
    // carried, a value of 1 gives a target of 6 and adds 3, while 0 gives a target of 0 and
    // removes all 3.
    const int room = player.maxTotalStock + count - TotalStock();
    const int target = static_cast<int>(std::floor(static_cast<float>(room) * value));
    AddItemToPlayerBackpack(itemType, target - count);
    if (_gameScript) _gameScript->UpdateDisplayCounts();
}

// The sign of the difference picks the loop: -2 pops twice, 2 puts twice, and 0 does nothing.
// Items go through the player one at a time, and the first refusal ends the loop, so the count may
// stop short of the target.
void Menu::AddItemToPlayerBackpack(ItemType itemType, int difference) {
    if (!_player) return;
    for (int i = 0; i < -difference; ++i) {
        if (!_player->CanPopItem(itemType, 1)) break;
        // The menu has nowhere to put a popped item, so its game object is destroyed; a null
        // result is skipped.
        if (Collectable* item = _player->PopItem(itemType)) engine::Destroy(item->GetGameObject());
    }
    for (int i = 0; i < difference; ++i) {
        if (!_player->CanPutItem(itemType, 1)) break;
        _player->PutItem(itemType, nullptr);
    }
}

void Menu::OnChangeTimeScale(float value) {
    // Only remembered for now: the game stays halted until ToggleActive closes the menu and
    // applies the value.
    _timeScale = value;
    ShowSpeed(timeScaleText, value);
}

void Menu::OnChangeVipRate(float value) {
    const int rate = Nearest(value);
    // Checked before the loop, so a rate outside 0 to 100 throws with every bed unchanged. The new
    // rate goes to the beds alone and is not written to the store or the tables.
    if (rate < 0 || rate > 100)
        throw engine::ArgumentOutOfRangeException("rate", std::to_string(rate) + " is not a percentage");
    if (_gameScript)
        for (Bed* bed : _gameScript->BedList())
            if (bed) bed->SetVipRate(static_cast<float>(rate));
    SetCaption(vipRateText, "VIP Rate: %d", rate);
}

void Menu::OnChangeShopStage(float value) {
    const int stage = Nearest(value);
    // With five stages the indexes 0 to 4 pass; anything else throws before the store is touched.
    if (stage < 0 || stage > MasterData::TotalStageCount() - 1)
        throw engine::ArgumentOutOfRangeException("stage", std::to_string(stage) + " is not a stage index");
    _store->gameShope->maxStage = stage + 1;
    SetCaption(shopStageText, "ShopStage: %d", stage + 1);
}

// --- the other controls ---

bool Menu::IsOpen() const {
    return GetGameObject()->ActiveSelf();
}

void Menu::ToggleActive() {
    if (IsOpen()) {
        // Closing applies the scale chosen on the slider, not the one that was in force when the
        // menu opened.
        engine::Time::SetTimeScale(_timeScale);
        GetGameObject()->SetActive(false);
    } else {
        // The game stands still while the menu is open.
        engine::Time::SetTimeScale(0.0f);
        GetGameObject()->SetActive(true);
    }
}

void Menu::OnChangeShowTimerCheckbox(bool isChecked) {
    if (!debugTimer) return;
    if (isChecked) {
        debugTimer->Show();
    } else {
        debugTimer->Hide();
    }
}

void Menu::OnChangeRecordingZoomCheckbox(bool isChecked) {
    if (recordingZoom) recordingZoom->SetEnabled(isChecked);
}

void Menu::OnClickReloadStageButton() {
    // The store is looked up here in case the button is used before the menu was ever enabled.
    if (!_store) FindScripts();
    Store::PermanentStore& store = *_store;
    // An empty stage table makes this -1. The max below lifts it to 0, because std::clamp needs an
    // upper bound no lower than the lower one.
    const int last = MasterData::TotalStageCount() - 1;
    store.stageIndex =
        std::clamp(stageDropdown ? stageDropdown->Value() : store.stageIndex, 0, std::max(0, last));
    store.stageIsInitialized = false;
    // Saved after both fields are set and before the reload, so the choice of stage is already
    // stored when the scene starts again.
    store.SaveNow();
    // This way out skips ToggleActive, so the scale of 0 set on opening has to be undone here.
    engine::Time::SetTimeScale(1.0f);
    Helper::Reload();
}

// Unlike the stage button, this leaves the chosen stage and the store alone and saves nothing.
void Menu::ReloadScene() {
    engine::Time::SetTimeScale(1.0f);
    Helper::Reload();
}

void Menu::Reset() {
    // Takes the instance directly instead of _store, so it also works before FindScripts has run.
    Store::PermanentStore::Instance().Clear();
    // The timer keeps its total in memory and would write it back on its next tick, so clearing
    // stored data alone would not be enough.
    if (debugTimer) debugTimer->Reset();
    engine::Time::SetTimeScale(1.0f);
    Helper::Reload();
}

void Menu::ShowPage(int index) {
    // One pass shows the chosen page and hides the others. An index that matches no page hides
    // them all, and empty entries are skipped.
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == index);
}
