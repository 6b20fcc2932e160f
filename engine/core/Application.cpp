#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path& DataPath() {
    static std::filesystem::path path = Application::DefaultDataPath();
    return path;
}

std::filesystem::path& Assets() {
    static std::filesystem::path path = "assets";
    return path;
}

std::optional<std::string>& Fatal() {
    static std::optional<std::string> message;
    return message;
}

}  // namespace

void Application::ReportFatalError(const std::string& message) {
    Log::Error("application", message);
    // Shown and printed as it stands: the message may quote a damaged file.
    if (!Fatal()) Fatal() = Log::Escape(message);
}

const std::optional<std::string>& Application::FatalError() {
    return Fatal();
}

void Application::ClearFatalError() {
    Fatal().reset();
}

void Application::Quit() {
    if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
}

const std::filesystem::path& Application::PersistentDataPath() {
    return DataPath();
}
void Application::SetPersistentDataPath(std::filesystem::path path) {
    DataPath() = std::move(path);
}
const std::filesystem::path& Application::AssetsPath() {
    return Assets();
}
void Application::SetAssetsPath(std::filesystem::path path) {
    Assets() = std::move(path);
}

std::filesystem::path Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "motel";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "motel";
    }
    return std::filesystem::current_path() / "motel-data";
}

}  // namespace engine
