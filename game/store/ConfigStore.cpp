#include "game/store/ConfigStore.h"

#include "game/store/PrefsRepository.h"

namespace Store {

ConfigStore& ConfigStore::Instance() {
    static ConfigStore instance;
    return instance;
}

void ConfigStore::Initialize() {
    schemeVersion = SCHEME_VERSION;
    soundEnabled = true;
    vibrationEnabled = true;
}

void ConfigStore::Save() {
    PrefsRepository::Set(PrefsKey, *this, true);
}

void ConfigStore::LoadFromPrefs() {
    Initialize();
    try {
        const auto stored = PrefsRepository::Load<ConfigStore>(PrefsKey);
        if (!stored || stored->schemeVersion != SCHEME_VERSION) return;
        soundEnabled = stored->soundEnabled;
        vibrationEnabled = stored->vibrationEnabled;
    } catch (const std::exception&) {
        Initialize();
    }
}

void ConfigStore::Clear() {
    PrefsRepository::Delete(PrefsKey);
    Initialize();
}

}  // namespace Store
