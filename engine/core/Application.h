#pragma once

#include <filesystem>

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
    // There is no editor: the game always runs as a built program.
    static constexpr bool IsEditor() {
        return false;
    }

    // Asks the running engine to stop after the current frame; the main loop then quits.
    static void Quit();

    // Where saves live (the command line's --data-dir, else the user's data directory).
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // Where the game's assets are read from.
    static const std::filesystem::path& AssetsPath();
    static void SetAssetsPath(std::filesystem::path path);

    // The user's data directory for the game: $XDG_DATA_HOME/motel, else ~/.local/share/motel,
    // else ./motel-data when there is no home.
    static std::filesystem::path DefaultDataPath();
};

}  // namespace engine
