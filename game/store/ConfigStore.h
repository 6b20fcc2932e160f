#pragma once

#include <optional>
#include <string>

#include "engine/storage/JsonRecord.h"

namespace Store {

// The player's settings: sound and vibration. One for the whole program.
class ConfigStore {
public:
    static constexpr const char* SCHEME_VERSION = "0.1";
    static constexpr const char* PrefsKey = "ConfigStore";

    // Made on first use with both switches off, until LoadFromPrefs runs.
    static ConfigStore& Instance();

    // Stores the settings and writes them to disk at once.
    void Save();
    // The stored settings, or the defaults (both on) when there are none, they are of another
    // version or they cannot be read. An unreadable text is moved to a key of its own
    // (PrefsRepository::KeepAside) with one warning naming it.
    void LoadFromPrefs();
    void Clear();

    std::optional<std::string> schemeVersion;
    bool soundEnabled = false;
    bool vibrationEnabled = false;

private:
    void Initialize();
};
MOTEL_RECORD(ConfigStore, schemeVersion, soundEnabled, vibrationEnabled)

}  // namespace Store
