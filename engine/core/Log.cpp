#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // the game runs on one thread; the lock only keeps stray threads from tearing lines
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSink = 1;
    LogLevel stderrLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

[[maybe_unused]] const bool kRegistered = ProcessState::Register(
    {"Log", ProcessState::Kind::State,
     [] {
         std::lock_guard lock(State().mutex);
         std::string text;
         const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
         if (!State().sinks.empty())
             add(std::to_string(State().sinks.size()) + " log sink(s) left registered");
         if (State().stderrLevel != LogLevel::Info)
             add(std::string("Log stderr level left at ") + Log::LevelName(State().stderrLevel));
         return text;
     },
     [] {
         std::lock_guard lock(State().mutex);
         State().sinks.clear();
         State().stderrLevel = LogLevel::Info;
     }});

[[maybe_unused]] const bool kSinkCounter =
    ProcessState::Register({"Log sink id", ProcessState::Kind::Counter,
                            [] { return "next " + std::to_string(State().nextSink); }, nullptr});

// The length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    return length;
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        switch (byte) {
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            default:
                break;
        }
        if (byte < 0x80) {  // the other control characters and DEL
            AppendHex(out, "\\x", byte, 2);
            ++i;
            continue;
        }
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) {  // not UTF-8: shown as the byte it is
            AppendHex(out, "\\x", byte, 2);
            ++i;
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 .. U+009F: the second set of control characters (a terminal takes U+009B
            // for the start of an escape sequence).
            AppendHex(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view module, std::string_view message) {
    Write(LogLevel::Info, module, message);
}
void Log::Warning(std::string_view module, std::string_view message) {
    Write(LogLevel::Warning, module, message);
}
void Log::Error(std::string_view module, std::string_view message) {
    Write(LogLevel::Error, module, message);
}

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
    // Messages carry text from files (a damaged save, a replay): nothing in them may move the
    // terminal's cursor, change its colours or start a line that looks like another entry.
    LogEntry entry{level, Escape(module), Escape(message)};
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(State().mutex);
        if (level >= State().stderrLevel) {
            std::fprintf(stderr, "[%s] %s: %s\n", LevelName(level), entry.module.c_str(),
                         entry.message.c_str());
        }
        sinks.reserve(State().sinks.size());
        for (auto& [id, sink] : State().sinks) sinks.push_back(sink);
    }
    // Sinks are called outside the lock so that a sink may log or remove itself.
    for (auto& sink : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

LogLevel Log::StderrLevel() {
    std::lock_guard lock(State().mutex);
    return State().stderrLevel;
}

LogCapture::LogCapture() {
    _sink = Log::AddSink([this](const LogEntry& entry) { _entries.push_back(entry); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& entry : _entries) {
        if (entry.level == level && entry.message.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const auto& entry : _entries) count += entry.level == level ? 1 : 0;
    return count;
}

}  // namespace engine
