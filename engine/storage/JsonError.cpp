/*
 * Builds the one-line message of a JSON error from whichever of source, position and path are
 * known, and keeps the parts beside it so that the error can be told again with another source.
 */
#include "engine/storage/JsonError.h"

#include <utility>

namespace engine {
namespace {

std::string Compose(JsonPosition position, const std::string& path, const std::string& reason,
                    const std::string& source) {
    std::string message;
    if (!source.empty()) message += source + ": ";
    if (position.Known()) {
        message += "line " + std::to_string(position.line) + ", column " + std::to_string(position.column);
    }
    if (!path.empty()) {
        if (position.Known()) message += ", ";
        message += "at " + path;
    }
    // Closes the place only if there is one: with neither position nor path, a source and a reason
    // give "key: reason".
    if (position.Known() || !path.empty()) message += ": ";
    message += reason;
    return message;
}

}  // namespace

// The base is initialized before the members, so Compose reads the strings before they are moved
// from.
JsonError::JsonError(JsonPosition position, std::string path, std::string reason, std::string source)
    : std::runtime_error(Compose(position, path, reason, source)),
      _position(position),
      _path(std::move(path)),
      _reason(std::move(reason)),
      _source(std::move(source)) {}

// Composed anew from the parts, so a source already in front is replaced, not doubled.
JsonError JsonError::WithSource(std::string source) const {
    return JsonError(_position, _path, _reason, std::move(source));
}

}  // namespace engine
