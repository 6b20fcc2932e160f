#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/EventLog.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/JsonValue.h"

namespace engine {

// One line of the event log, read back. The members an event's kind does not have stay empty;
// `json` is the whole line, for what the fields do not say (which keys are there, their order).
struct LoggedEvent {
    double time = 0.0;
    std::string utc;
    std::string kind;
    std::string token;     // attribution
    std::string status;    // progression
    std::string progress;  // progression
    std::optional<int> score;
    std::string name;  // design
    std::optional<float> value;

    JsonValue json;
};
MOTEL_RECORD(LoggedEvent, time, utc, kind, token, status, progress, score, name, value)

// Reads the event log back: tests, and a developer looking at what a session reported.
class EventLogReader {
public:
    // Every event of the file in order; none when there is no file. A line that is not one
    // event (half a line, a stray text) throws JsonError naming the file and the line.
    static std::vector<LoggedEvent> Read(const std::filesystem::path& file = EventLog::FilePath());
};

}  // namespace engine
