#include "engine/services/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonWriter.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLog = "services";

// Taken when the program is loaded: the start of the application when no engine runs.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// The file whose failure was last reported; quiet about it until a line gets through.
fs::path& ReportedFailure() {
    static fs::path file;
    return file;
}

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

// Appends `line` (ending in a line break) to `file`; the reason when that failed. A line that
// went out only in part is cut back off, so the file never ends in half an event.
std::string AppendLine(const fs::path& file, std::string_view line) {
    if (file.has_parent_path()) {
        std::error_code ignored;  // a folder that cannot be made shows as the open's failure
        fs::create_directories(file.parent_path(), ignored);
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return ErrorText(errno);
    const off_t start = ::lseek(fd, 0, SEEK_END);
    std::string failure;
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t count = ::write(fd, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            failure = ErrorText(errno);
            break;
        }
        if (count == 0) {
            failure = "the file takes no more bytes";
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    if (!failure.empty() && written > 0 && start >= 0) {
        if (::ftruncate(fd, start) != 0) failure += " (and half a line stays at the end)";
    }
    if (::close(fd) != 0 && failure.empty()) failure = ErrorText(errno);
    return failure;
}

}  // namespace

fs::path EventLog::FilePath() {
    return std::filesystem::path(Application::PersistentDataPath()) / kFileName;
}

bool EventLog::Append(std::string_view kind, const std::function<void(JsonWriter&)>& members) {
    const fs::path file = FilePath();
    std::string line;
    try {
        JsonWriter writer;
        writer.BeginObject();
        writer.Key("time");
        // Milliseconds are as fine as anyone reads these; the text stays short.
        writer.Double(std::round(RealtimeSinceStartup() * 1000.0) / 1000.0);
        writer.Key("utc");
        writer.String(UtcNow());
        writer.Key("kind");
        writer.String(kind);
        if (members) members(writer);
        writer.EndObject();
        line = writer.Take();
    } catch (const std::exception& error) {
        Log::Warning(kLog, "an event of kind '" + std::string(kind) + "' was dropped: " + error.what());
        return false;
    }
    line.push_back('\n');

    const std::string failure = AppendLine(file, line);
    if (!failure.empty()) {
        if (ReportedFailure() != file) {
            Log::Warning(kLog, "cannot write the event log '" + file.string() + "': " + failure +
                                   "; events are dropped until it can be written");
            ReportedFailure() = file;
        }
        return false;
    }
    ReportedFailure().clear();
    return true;
}

double EventLog::RealtimeSinceStartup() {
    if (const Engine* engine = Engine::CurrentOrNull()) return engine->RealtimeSinceStartup();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

std::string EventLog::UtcNow() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const std::time_t whole = system_clock::to_time_t(now);
    const int millis = static_cast<int>(now.time_since_epoch().count() % 1000);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", millis);
    return text;
}

}  // namespace engine
