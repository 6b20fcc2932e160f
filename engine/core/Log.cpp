#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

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

}  // namespace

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
    LogEntry entry{level, std::string(module), std::string(message)};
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
