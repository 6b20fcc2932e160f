#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The assets folder: the one asked for, else `assets` next to the program (or one level up,
// for a build tree), else the source tree's. None when nothing usable is found.
std::optional<std::filesystem::path> FindAssetsDir(const std::filesystem::path& requested,
                                                   const std::filesystem::path& programDir);

// The folder holding the running program.
std::filesystem::path ProgramDir(const char* argv0);

// True when a window could be opened: an X or Wayland display is named in the environment.
bool HasDisplay();

}  // namespace app
