/*
 * Locates the assets folder and the program's own folder, and tells whether a display is named.
 * The file system is asked through error codes, so a missing path leads to the next choice or an
 * empty result, not an exception.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <system_error>

namespace app {

// A requested folder that is no directory gives none at once; the usual places are not tried, so a
// mistyped path is not hidden by other assets.
std::optional<std::filesystem::path> FindAssetsDir(const std::filesystem::path& requested,
                                                   const std::filesystem::path& programDir) {
    std::error_code error;
    if (!requested.empty()) {
        if (std::filesystem::is_directory(requested, error))
            return std::filesystem::absolute(requested, error);
        return std::nullopt;
    }
    const std::filesystem::path candidates[] = {
        programDir / "assets",
        programDir.parent_path() / "assets",
#ifdef MOTEL_SOURCE_ASSETS_DIR
        std::filesystem::path(MOTEL_SOURCE_ASSETS_DIR),
#endif
    };
    for (const auto& candidate : candidates) {
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path ProgramDir(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return std::filesystem::absolute(argv0 ? argv0 : ".", error).parent_path();
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty text counts as unset.
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace app
