#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& DataPath() {
    static std::string path = Application::DefaultDataPath();
    return path;
}

std::string& Assets() {
    static std::string path = "assets";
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

const std::string& Application::PersistentDataPath() {
    return DataPath();
}
void Application::SetPersistentDataPath(std::string path) {
    DataPath() = std::move(path);
}
const std::string& Application::AssetsPath() {
    return Assets();
}
void Application::SetAssetsPath(std::string path) {
    Assets() = std::move(path);
}

std::string Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "motel").string();
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (std::filesystem::path(home) / ".local" / "share" / "motel").string();
    }
    return (std::filesystem::current_path() / "motel-data").string();
}

}  // namespace engine
