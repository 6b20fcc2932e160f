#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <queue>
#include <string>

#include "game/publishing/ProgressionStatus.h"

// Starts the analytics service and holds back the events raised before it is ready: they wait
// in QueuedEvents and go out, in the order they were raised, when it starts.
class AnalyticsWrapper {
public:
    // One pending event; it hands itself to the analytics service.
    class Event {
    public:
        virtual ~Event() = default;
        virtual void Track() const = 0;
    };
    class ProgressionEvent final : public Event {
    public:
        ProgressionEvent(ProgressionStatus status, std::string progress, std::optional<int> score)
            : _status(status), _progress(std::move(progress)), _score(score) {}
        void Track() const override;

    private:
        ProgressionStatus _status;
        std::string _progress;
        std::optional<int> _score;
    };
    class DesignEvent final : public Event {
    public:
        DesignEvent(std::string eventName, std::optional<float> eventValue)
            : _eventName(std::move(eventName)), _eventValue(eventValue) {}
        void Track() const override;

    private:
        std::string _eventName;
        std::optional<float> _eventValue;
    };

    // Starts the service, then sends the queued events one by one in the order they were raised.
    static void Initialize();
    static bool IsInitialized() { return _isInitialized; }

    static void TrackProgressEvent(ProgressionStatus status, const std::string& progress,
                                   std::optional<int> score);
    static void TrackDesignEvent(const std::string& eventName, std::optional<float> eventValue);

    static std::size_t QueuedCount() { return QueuedEvents.size(); }
    // Back to a program just launched: not initialised, nothing queued. For tests.
    static void Reset();

private:
    static void Add(std::unique_ptr<Event> event);

    static bool _isInitialized;
    static std::queue<std::unique_ptr<Event>> QueuedEvents;
};
