/*
 * Reads the four analytics keys from a settings resource, all or nothing.
 */
#include "game/publishing/AnalyticsSettings.h"

#include "game/publishing/PublishingSettingsFile.h"

std::optional<AnalyticsSettings> AnalyticsSettings::Load() {
    PublishingSettingsFile file(SETTING_RESOURCES_PATH);
    if (!file.IsOpen()) return std::nullopt;
    AnalyticsSettings settings;
    // Reading stops at the first field that fails, and the partly filled record is dropped, so a
    // caller gets four read fields or none.
    const bool complete = file.ReadString("iosGameKey", settings.iosGameKey) &&
                          file.ReadString("iosSecretKey", settings.iosSecretKey) &&
                          file.ReadString("androidGameKey", settings.androidGameKey) &&
                          file.ReadString("androidSecretKey", settings.androidSecretKey);
    if (!complete) return std::nullopt;
    return settings;
}
