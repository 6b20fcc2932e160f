/*
 * Reads an event log line by line into records, all or nothing: the first bad line throws, and the
 * events before it are not returned.
 */
#include "engine/services/EventLogReader.h"

#include <fstream>

namespace engine {

std::vector<LoggedEvent> EventLogReader::Read(const std::filesystem::path& file) {
    std::vector<LoggedEvent> events;
    std::ifstream in(file, std::ios::binary);
    if (!in) return events;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        try {
            LoggedEvent event;
            event.json = JsonValue::Parse(line);
            if (!event.json.IsObject()) event.json.FailExpected("an object");
            ReadJsonValue(event.json, event);
            events.push_back(std::move(event));
        } catch (const JsonError& error) {
            // Each line is a document of its own: its place in the file is the line's number.
            const JsonPosition place{lineNumber, error.Position().Known() ? error.Column() : 1};
            // The parser saw only this line, so the error is rebuilt with the line's number in the
            // file, and column 1 when no position is known.
            throw JsonError(place, error.Path(), error.Reason(), file.filename().string());
        }
    }
    // The loop ends alike on end of file and on a read error; only the latter sets bad.
    if (in.bad()) throw JsonError({}, {}, "the file could not be read", file.filename().string());
    return events;
}

}  // namespace engine
