#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class JsonWriter;

// The one file the attribution and analytics stand-ins report to: <data dir>/events.jsonl,
// one compact JSON object per line, appended in the order the events happen:
//
//   {"time":12.5,"utc":"2025-03-01T09:30:00.125Z","kind":"design","name":"...","value":2}
//
// `time` is seconds of real time since the application started (the running engine's clock,
// so a headless run repeats it), `utc` the wall-clock moment. The kinds and their members are
// the stand-ins' (see Attribution and Analytics).
//
// Each event opens the file in append mode, writes its line with one call and closes the file,
// so a line is in the system's hands before the call returns: a crash of the game loses no
// event and never leaves half a line (a short write is cut back off). The file follows
// Application::PersistentDataPath() at every event. Analytics must never stop the game: a
// line that cannot be written is dropped with one warning naming the file, and further
// failures on the same file stay quiet until a line gets through again. Main thread only.
class EventLog {
public:
    static constexpr std::string_view kFileName = "events.jsonl";

    // <Application::PersistentDataPath()>/events.jsonl
    static std::filesystem::path FilePath();

    // Appends one event of `kind`; `members` writes the event's own members into the open
    // object (Key, then a value, for each). False when the line was not written.
    static bool Append(std::string_view kind, const std::function<void(JsonWriter&)>& members);

    // Seconds of real time since the application started: the running engine's, or, with no
    // engine, since this program was loaded.
    static double RealtimeSinceStartup();
    // The current wall-clock time as ISO-8601 UTC text with milliseconds, "2025-03-01T09:30:00.125Z".
    static std::string UtcNow();
};

}  // namespace engine
