/*
 * Holds the program-wide facts behind Application: the data folder, the assets folder and the
 * first fatal error. Each lives in a function's static variable, reached through a reference that
 * both the accessors and the ProcessState entry use. That entry can report what differs from a
 * fresh start and put it back.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

// The data folder a fresh program starts with, taken once.
const std::string& FreshDataPath() {
    // Kept apart from DataPath, so a later change of the environment or working folder does not
    // make an untouched path look altered.
    static const std::string path = Application::DefaultDataPath();
    return path;
}
const std::string kFreshAssets = "assets";

std::string& DataPath() {
    static std::string path = FreshDataPath();
    return path;
}

std::string& Assets() {
    static std::string path = kFreshAssets;
    return path;
}

std::optional<std::string>& Fatal() {
    static std::optional<std::string> message;
    return message;
}

// The first function gives an empty text when nothing has changed, else the differences joined by
// "; "; the second restores all three values.
[[maybe_unused]] const bool kRegistered = ProcessState::Register(
    {"Application", ProcessState::Kind::State,
     [] {
         std::string text;
         const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
         if (Assets() != kFreshAssets) add("Assets path left at " + Assets());
         if (DataPath() != FreshDataPath()) add("Data path left at " + DataPath());
         if (Fatal()) add("Fatal error left reported: " + *Fatal());
         return text;
     },
     [] {
         Assets() = kFreshAssets;
         DataPath() = FreshDataPath();
         Fatal().reset();
     }});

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
    // Assigns to the string that PersistentDataPath hands out by reference, so a reference held by
    // a caller shows the new path.
    DataPath() = std::move(path);
}
const std::string& Application::AssetsPath() {
    return Assets();
}
void Application::SetAssetsPath(std::string path) {
    Assets() = std::move(path);
}

std::string Application::DefaultDataPath() {
    // An empty variable counts as unset; joined as it is, it would give the relative path "motel".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "motel").string();
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (std::filesystem::path(home) / ".local" / "share" / "motel").string();
    }
    return (std::filesystem::current_path() / "motel-data").string();
}

}  // namespace engine
