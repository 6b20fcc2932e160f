#include "game/publishing/VantorPublishing.h"

#include "engine/services/Attribution.h"
#include "game/publishing/AnalyticsWrapper.h"

void VantorPublishing::TrackEvent(const std::string& token) {
    TrackAttributionEvent(token);
}

void VantorPublishing::TrackAttributionEvent(const std::string& token) {
    engine::Attribution::TrackEvent(token);
}

void VantorPublishing::TrackProgressEvent(ProgressionStatus status, const std::string& progress,
                                          std::optional<int> score) {
    switch (status) {
        case ProgressionStatus::Start:
        case ProgressionStatus::Complete:
        case ProgressionStatus::Fail:
            break;
        default:
            status = ProgressionStatus::Undefined;
            break;
    }
    AnalyticsWrapper::TrackProgressEvent(status, progress, score);
}

void VantorPublishing::TrackCustomEvent(const std::string& eventName, std::optional<float> eventValue) {
    AnalyticsWrapper::TrackDesignEvent(eventName, eventValue);
}
