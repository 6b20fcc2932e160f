#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace Store {
class ConfigStore;
}

// The settings panel: a sound switch and a vibration switch. Inactive while closed; Game
// opens and closes it. Every toggle is saved and written to disk at once, and switching sound
// back on restarts the music.
//
// The panel wires its two buttons' clicks to the toggles itself when it wakes, so the scene
// only has to hand it the buttons.
class ConfigPanel : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> soundEnabledButtonSprite;
    std::shared_ptr<engine::Sprite> soundDisabledButtonSprite;
    std::shared_ptr<engine::Sprite> vibrationEnabledButtonSprite;
    std::shared_ptr<engine::Sprite> vibrationDisabledButtonSprite;
    engine::Button* soundButton = nullptr;
    engine::Button* vibrationButton = nullptr;

    void ToggleSound();
    void ToggleVibration();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Store::ConfigStore& Config();
    void UpdateButtonFaces();

    Store::ConfigStore* _config = nullptr;
};
