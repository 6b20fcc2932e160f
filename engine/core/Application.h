#pragma once

#include <optional>
#include <string>

namespace engine {

// Facts about the running program that the game may ask for.
class Application {
public:
    // Development builds carry the debug tools; release builds (what players get) do not.
    static constexpr bool IsDevelopmentBuild() {
#if defined(MOTEL_DEVELOPMENT_BUILD)
        return true;
#else
        return false;
#endif
    }

    // Asks the running engine to stop after the current frame; the main loop then quits.
    static void Quit();

    // The game cannot go on (its tables are broken, say): the message is what the player is
    // shown, naming the file and the place. The program shows it (the desktop game on screen,
    // a headless run on stderr with a non-zero exit) instead of playing on. The first one
    // counts; later ones are logged only.
    static void ReportFatalError(const std::string& message);
    static const std::optional<std::string>& FatalError();
    static void ClearFatalError();

    // Folders are plain strings here: the engine core, which nearly every file includes, then
    // does not bring in <filesystem>. A std::filesystem::path converts to and from them.
    //
    // Where saves live (the command line's --data-dir, else the user's data directory).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // Where the game's assets are read from.
    static const std::string& AssetsPath();
    static void SetAssetsPath(std::string path);

    // The user's data directory for the game: $XDG_DATA_HOME/motel, else ~/.local/share/motel,
    // else ./motel-data when there is no home.
    static std::string DefaultDataPath();
};

}  // namespace engine
