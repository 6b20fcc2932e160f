/*
 * Holds two on/off settings in one process-wide object and moves them to and from the key-value
 * store as a single record. Loading sets the defaults first and lays the stored values over them,
 * so an absent, outdated or unreadable record still leaves usable settings.
 */
#include "game/store/ConfigStore.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/store/PrefsRepository.h"

namespace Store {

ConfigStore& ConfigStore::Instance() {
    static ConfigStore instance;
    return instance;
}

namespace {

// A fresh program has the settings as constructed (both off) until LoadFromPrefs runs.
[[maybe_unused]] const bool kRegistered =
    engine::ProcessState::Register({"ConfigStore", engine::ProcessState::Kind::State,
                                    [] {
                                        const ConfigStore& store = ConfigStore::Instance();
                                        // Comparing the JSON texts covers the three recorded
                                        // fields; an empty string reports that nothing was left
                                        // changed.
                                        if (engine::ToJson(store) == engine::ToJson(ConfigStore{}))
                                            return std::string();
                                        return std::string("ConfigStore left changed (sound ") +
                                               (store.soundEnabled ? "on" : "off") + ", vibration " +
                                               (store.vibrationEnabled ? "on" : "off") + ")";
                                    },
                                    [] { ConfigStore::Instance() = ConfigStore{}; }});

}  // namespace

void ConfigStore::Initialize() {
    // Save writes this version along with the switches; a record saved without it would fail the
    // check in LoadFromPrefs.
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
        // A record with no version has an empty optional, which equals no string, so it also ends
        // in the defaults.
        if (!stored || stored->schemeVersion != SCHEME_VERSION) return;
        soundEnabled = stored->soundEnabled;
        vibrationEnabled = stored->vibrationEnabled;
    } catch (const std::exception& error) {
        // Kept for recovery by hand, then removed: the next start finds no settings and says nothing.
        const std::string key = PrefsRepository::KeepAside(PrefsKey, "unreadable");
        PrefsRepository::Delete(PrefsKey);
        PrefsRepository::Flush();
        engine::Log::Warning("store",
                             std::string("the saved settings could not be read (") + error.what() +
                                 "); sound and vibration are on, the old text is kept under the key " + key);
        Initialize();
    }
}

void ConfigStore::Clear() {
    // The switches end up on, not off as constructed, and the deletion is not flushed here.
    PrefsRepository::Delete(PrefsKey);
    Initialize();
}

}  // namespace Store
