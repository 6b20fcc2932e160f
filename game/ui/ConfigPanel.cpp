#include "game/ui/ConfigPanel.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/sound/Sound.h"
#include "game/store/ConfigStore.h"

namespace {

// The face of a switch: its target image, or the image on its own object.
engine::Image* FaceOf(engine::Button* button) {
    if (!button) return nullptr;
    if (engine::Image* image = button->GetImage()) return image;
    return button->GetComponent<engine::Image>();
}

}  // namespace

void ConfigPanel::Awake() {
    engine::Ref<ConfigPanel> self(this);
    if (soundButton) {
        soundButton->onClick.AddListener([self] {
            if (self) self->ToggleSound();
        });
    }
    if (vibrationButton) {
        vibrationButton->onClick.AddListener([self] {
            if (self) self->ToggleVibration();
        });
    }
}

void ConfigPanel::OnEnable() {
    _config = &Store::ConfigStore::Instance();
    UpdateButtonFaces();
}

// The record is taken when the panel opens; a toggle before that (a test, a debug call) uses
// the same singleton.
Store::ConfigStore& ConfigPanel::Config() {
    if (!_config) _config = &Store::ConfigStore::Instance();
    return *_config;
}

void ConfigPanel::ToggleSound() {
    Store::ConfigStore& config = Config();
    config.soundEnabled = !config.soundEnabled;
    config.Save();
    if (config.soundEnabled) {
        Sound::PlayBGM(BGM::Shop);
    } else {
        Sound::StopBGM();
    }
    UpdateButtonFaces();
}

void ConfigPanel::ToggleVibration() {
    Store::ConfigStore& config = Config();
    config.vibrationEnabled = !config.vibrationEnabled;
    config.Save();
    UpdateButtonFaces();
}

void ConfigPanel::UpdateButtonFaces() {
    const Store::ConfigStore& config = Config();
    if (engine::Image* face = FaceOf(soundButton)) {
        face->sprite = config.soundEnabled ? soundEnabledButtonSprite : soundDisabledButtonSprite;
    }
    if (engine::Image* face = FaceOf(vibrationButton)) {
        face->sprite = config.vibrationEnabled ? vibrationEnabledButtonSprite : vibrationDisabledButtonSprite;
    }
}
