#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/publishing/ProgressionStatus.h"

// The publisher's facade between the game and its outside services: attribution, analytics
// (and the ads, which come with the facade's start-up). Everything the game calls is static
// here; the game never reaches a service directly. The facade's keys and tokens are settings
// and are never written to the log.
class VantorPublishing : public engine::Component {
public:
    // An attribution event, by the event's token.
    static void TrackEvent(const std::string& token);
    static void TrackAttributionEvent(const std::string& token);

    // A status outside Start ... Fail is sent as Undefined.
    static void TrackProgressEvent(ProgressionStatus status, const std::string& progress,
                                   std::optional<int> score = std::nullopt);
    static void TrackCustomEvent(const std::string& eventName,
                                 std::optional<float> eventValue = std::nullopt);
};
