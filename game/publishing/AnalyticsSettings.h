#pragma once

#include <optional>
#include <string>

// The analytics service's keys per platform, kept as a resource of the publisher's folder. The
// desktop game ships it with empty keys: the phone port puts its own file in place. Nothing in
// the running game loads it (the phone port's start-up of the real service reads it).
struct AnalyticsSettings {
    static constexpr const char* SETTING_RESOURCES_PATH = "TextAssets/VantorPublishing/AnalyticsSettings";

    std::string iosGameKey;
    std::string iosSecretKey;
    std::string androidGameKey;
    std::string androidSecretKey;

    // The settings of the resource; none, with an error naming the file and the field, when it is
    // missing or broken. The keys are never logged.
    static std::optional<AnalyticsSettings> Load();
};
