#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string module;  // the subsystem that speaks: "core", "store", "game" ...
    std::string message;
};

// The one logger of the program. Every line goes to stderr (from a minimum level on) and to
// every registered sink, so tests and the debug menu can read what was said. The module and the
// message go out escaped (see Escape), so a line is always one line of plain text whatever a
// file fed into it.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view module, std::string_view message);
    static void Warning(std::string_view module, std::string_view message);
    static void Error(std::string_view module, std::string_view message);
    static void Write(LogLevel level, std::string_view module, std::string_view message);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines below this level are not printed to stderr (sinks still get them).
    static void SetStderrLevel(LogLevel level);
    static LogLevel StderrLevel();

    static const char* LevelName(LogLevel level);

    // `text` with every control character written out: line feed, carriage return and tab as
    // \n, \r and \t, the other control characters below U+0020 and DEL as \xNN, U+0080 ..
    // U+009F as \uNNNN, and bytes that are not UTF-8 as \xNN. Printable ASCII and well-formed
    // UTF-8 (Japanese, accents, emoji) stay as they are.
    static std::string Escape(std::string_view text);
};

// Collects every log line while it lives: the way a test reads what the code logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // True when a line of that level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    int _sink = 0;
    std::vector<LogEntry> _entries;
};

}  // namespace engine
