/*
 * Copies a record's text to a time-stamped key and leaves the original for the caller to replace
 * or delete.
 */
#include "game/store/PrefsRepository.h"

#include <ctime>

namespace Store {

std::string PrefsRepository::KeepAside(const std::string& key, const std::string& why) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = key + "." + why + "-" + stamp;
    std::string aside = base;
    // Copies made within the same second share a stamp, so the second ends in -2.
    for (int n = 2; engine::Prefs::HasKey(aside); ++n) aside = base + "-" + std::to_string(n);
    engine::Prefs::SetString(aside, engine::Prefs::GetString(key, ""));
    engine::Prefs::Save();
    return aside;
}

}  // namespace Store
