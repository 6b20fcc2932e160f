/*
 * Turns a resource path into a file under the assets folder and reads text from it. Resolve()
 * checks the path before touching the disk and then tries the given extensions in order;
 * LoadText() builds on it.
 */
#include "engine/storage/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Only plain relative paths inside the assets folder name a resource.
bool IsSafeResourcePath(const std::filesystem::path& relative) {
    // A root name is tested separately because a Windows path such as "C:stages" has one and still
    // counts as relative.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative) {
        // Compared part by part, so a name that merely contains dots, like "a..b", still passes.
        if (part == ".." || part == ".") return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> Resources::Resolve(std::string_view resourcePath,
                                                        std::initializer_list<std::string_view> extensions) {
    const std::filesystem::path relative{std::string(resourcePath)};
    if (!IsSafeResourcePath(relative)) return std::nullopt;
    const std::filesystem::path base = std::filesystem::path(Application::AssetsPath()) / relative;
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = base;
        // Appended as plain text, so "v1.2" becomes "v1.2.json"; replace_extension() would cut the
        // ".2".
        candidate += std::string(extension);
        std::error_code error;
        // With the error code overload, a failing lookup moves on to the next extension instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    const auto file = Resolve(resourcePath, {".json", ".txt"});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open shows on `in`. An empty file sets the fail bit on `text` instead, so it comes
    // back as an empty string, not as none.
    if (!in.good() && !in.eof()) {
        Log::Error("resources", "could not read " + file->string());
        return std::nullopt;
    }
    return text.str();
}

}  // namespace engine
