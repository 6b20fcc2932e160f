#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/ItemType.h"

namespace engine {
class Dropdown;
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace engine
namespace Store {
class PermanentStore;
}
class DebugTimer;
class Game;
class Player;
class ZoomCameraForRecording;

// The tuning menu of development builds: what the character carries (money and the four field
// items), the grades of the character and of the assistants, the VIP rate of the stage's beds,
// the shop's stage limit, the game's speed, a stage switch, a restart and a reset of the save,
// the play timer and the recording zoom. The game stands still while it is open; the chosen
// speed applies when it closes.
//
// Opening it shows the current values on the sliders without changing anything; only a
// change the developer makes runs a slider's handler.
class Menu : public engine::Component {
public:
    // The money slider's top: the most a carrier holds.
    static constexpr int kMaxMoney = 99999;

    // --- set by the scene ---
    engine::Text* timeScaleText = nullptr;
    engine::Text* playerMooveSpeedLevelText = nullptr;
    engine::Text* playerMaxStockLevelText = nullptr;
    engine::Text* playerStockTimeLevelText = nullptr;
    engine::Text* assistantMooveSpeedLevelText = nullptr;
    engine::Text* assistantMaxStockLevelText = nullptr;
    engine::Text* assistantStockTimeLevelText = nullptr;
    engine::Text* vipRateText = nullptr;
    engine::Text* shopStageText = nullptr;
    // Option i stands for stage index i.
    engine::Dropdown* stageDropdown = nullptr;
    DebugTimer* debugTimer = nullptr;
    // Money, then the four field items, as fractions 0 .. 1.
    engine::Slider* item1Slider = nullptr;
    engine::Slider* item2Slider = nullptr;
    engine::Slider* item3Slider = nullptr;
    engine::Slider* item4Slider = nullptr;
    engine::Slider* item5Slider = nullptr;
    engine::Slider* vipRateSlider = nullptr;
    engine::Slider* shopStageSlider = nullptr;
    engine::Slider* playerMoveSpeedGradeSlider = nullptr;
    engine::Slider* playerMaxStockGradeSlider = nullptr;
    engine::Slider* playerStockTimeGradeSlider = nullptr;
    engine::Slider* assistantMoveSpeedGradeSlider = nullptr;
    engine::Slider* assistantMaxStockGradeSlider = nullptr;
    engine::Slider* assistantStockTimeGradeSlider = nullptr;
    engine::Slider* timeScaleSlider = nullptr;
    // The camera zoom for recording videos, off until switched on here.
    ZoomCameraForRecording* recordingZoom = nullptr;
    // The menu's pages, one shown at a time (a phone's screen holds one page of controls).
    std::vector<engine::GameObject*> pages;
    // The menu's content, `fitSize` big as laid out: scaled to fit the screen on opening.
    engine::RectTransform* fitContent = nullptr;
    engine::Vector2 fitSize{0.0f};

    // The sum of the character's carried field items.
    int TotalStock() const;
    float TimeScaleOnClose() const { return _timeScale; }

    // --- bound to the menu's controls ---
    void ToggleActive();
    bool IsOpen() const;
    void OnChangeShowTimerCheckbox(bool isChecked);
    void OnChangeRecordingZoomCheckbox(bool isChecked);
    // Loads the stage chosen in the drop-down, set up afresh. The stage being left is not
    // cleared: no clear report, effect, sound or panel.
    void OnClickReloadStageButton();
    void ReloadScene();
    void Reset();
    void ShowPage(int index);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void FindScripts();
    void ShowCurrentValues();
    void FitToScreen();

    void OnChangeMoney(float value);
    void OnChangeFieldItem(ItemType itemType, float value);
    void OnChangeTimeScale(float value);
    void OnChangeVipRate(float value);
    void OnChangeShopStage(float value);
    // Gives (d > 0) or takes (d < 0) `difference` items of the type through the character, as
    // far as it has room or items.
    void AddItemToPlayerBackpack(ItemType itemType, int difference);
    int FieldItemCount(ItemType itemType) const;
    // The VIP rate the sliders shows: the first bed's, or the stage's own on a stage without beds.
    float CurrentVipRate() const;

    float _timeScale = 1.0f;
    Game* _gameScript = nullptr;
    Player* _player = nullptr;
    Store::PermanentStore* _store = nullptr;
};
