#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's text and sound files, named by resource path: the path under the assets folder
// without the file's extension, "/" between folders ("TextAssets/Master/stages" is
// assets/TextAssets/Master/stages.json). A resource that is not there reads as none.
class Resources {
public:
    // The file of a resource: the first of `extensions` (each with its dot) that exists under
    // Application::AssetsPath(). A path that climbs out of the assets folder ("..", an absolute
    // path) or is empty names no resource.
    static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                                        std::initializer_list<std::string_view> extensions);

    // The text of a text resource (.json, then .txt), as stored; none when it is missing or
    // cannot be read (the latter is logged with the file's name).
    static std::optional<std::string> LoadText(std::string_view resourcePath);
};

}  // namespace engine
