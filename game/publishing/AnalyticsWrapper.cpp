/*
 * Routes progression and design events to the analytics service, either at once or by way of a
 * queue. Both Track functions wrap their arguments in an Event and pass it to Add, which looks at
 * _isInitialized to choose between sending and storing. Initialize starts the service, empties the
 * queue and only then opens the direct path. The state is static, so it outlives any one scene,
 * and a registered process-state entry can report and reset it.
 */
#include "game/publishing/AnalyticsWrapper.h"

#include "engine/core/ProcessState.h"
#include "engine/services/Analytics.h"

// The two lists of statuses are the same, value for value.
static_assert(static_cast<int>(engine::AnalyticsProgression::Undefined) ==
              static_cast<int>(ProgressionStatus::Undefined));
static_assert(static_cast<int>(engine::AnalyticsProgression::Start) ==
              static_cast<int>(ProgressionStatus::Start));
static_assert(static_cast<int>(engine::AnalyticsProgression::Complete) ==
              static_cast<int>(ProgressionStatus::Complete));
static_assert(static_cast<int>(engine::AnalyticsProgression::Fail) ==
              static_cast<int>(ProgressionStatus::Fail));

bool AnalyticsWrapper::_isInitialized = false;
std::queue<std::unique_ptr<AnalyticsWrapper::Event>> AnalyticsWrapper::QueuedEvents;

namespace {

// A program just launched has the service not initialised and nothing queued.
[[maybe_unused]] const bool kRegistered =
    engine::ProcessState::Register({"AnalyticsWrapper", engine::ProcessState::Kind::State,
                                    [] {
                                        std::string text;
                                        // Each leftover adds its own part, and a clean state gives
                                        // an empty text. Initialised with two events waiting would
                                        // read "AnalyticsWrapper left initialised; 2 analytics
                                        // event(s) left queued".
                                        if (AnalyticsWrapper::IsInitialized())
                                            text = "AnalyticsWrapper left initialised";
                                        if (AnalyticsWrapper::QueuedCount() > 0)
                                            text += (text.empty() ? "" : "; ") +
                                                    std::to_string(AnalyticsWrapper::QueuedCount()) +
                                                    " analytics event(s) left queued";
                                        return text;
                                    },
                                    [] { AnalyticsWrapper::Reset(); }});

}  // namespace

void AnalyticsWrapper::ProgressionEvent::Track() const {
    // The cast is valid because the assertions above tie the two enums together value by value.
    engine::Analytics::TrackProgressionEvent(static_cast<engine::AnalyticsProgression>(_status), _progress,
                                             _score);
}

void AnalyticsWrapper::DesignEvent::Track() const {
    engine::Analytics::TrackDesignEvent(_eventName, _eventValue);
}

void AnalyticsWrapper::Initialize() {
    engine::Analytics::Initialize();
    while (!QueuedEvents.empty()) {
        // Taken out before the pop, which would otherwise destroy the event before it is sent.
        std::unique_ptr<Event> event = std::move(QueuedEvents.front());
        QueuedEvents.pop();
        event->Track();
    }
    // Set only after the queue is empty: an event raised while another is being sent still joins
    // the back of the queue, and the same loop sends it in its turn.
    _isInitialized = true;
}

void AnalyticsWrapper::TrackProgressEvent(ProgressionStatus status, const std::string& progress,
                                          std::optional<int> score) {
    Add(std::make_unique<ProgressionEvent>(status, progress, score));
}

void AnalyticsWrapper::TrackDesignEvent(const std::string& eventName, std::optional<float> eventValue) {
    Add(std::make_unique<DesignEvent>(eventName, eventValue));
}

void AnalyticsWrapper::Add(std::unique_ptr<Event> event) {
    if (_isInitialized) {
        event->Track();
    } else {
        QueuedEvents.push(std::move(event));
    }
}

// Clears the wrapper's own state only. Events still waiting are discarded unsent, and the service
// itself is not told.
void AnalyticsWrapper::Reset() {
    _isInitialized = false;
    QueuedEvents = {};
}
