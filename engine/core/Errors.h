#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// A broken contract: calling code asked for something the callee cannot do (an index outside
// the range, a tween changed after it began, a scene that lacks a part its set-up needs). It
// is a fault in the program, never in the player's files: those are reported with the file and
// the field instead (docs/engine-core.md, "Misuse and bad data"). Thrown through Misuse() or as
// ArgumentOutOfRangeException; the frame's guard around every component callback catches it
// and logs it with the component's name.
class MisuseError : public std::logic_error {
public:
    explicit MisuseError(const std::string& what) : std::logic_error(what) {}
};

// Throws MisuseError with `what`: the one way engine and game code reports a broken contract.
[[noreturn]] void Misuse(const std::string& what);

// Thrown for an index or enumeration value outside what the caller may pass. It carries the
// name of the offending argument, so the log says which one ("itemType", "stage", "index").
class ArgumentOutOfRangeException : public MisuseError {
public:
    ArgumentOutOfRangeException(std::string paramName, const std::string& detail)
        : MisuseError("argument out of range: " + paramName + (detail.empty() ? "" : " (" + detail + ")")),
          _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

}  // namespace engine
