#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown for an index or enumeration value outside what the caller may pass. It carries the
// name of the offending argument, so the log says which one ("itemType", "stage", "index").
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    ArgumentOutOfRangeException(std::string paramName, const std::string& detail)
        : std::out_of_range("argument out of range: " + paramName +
                            (detail.empty() ? "" : " (" + detail + ")")),
          _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

}  // namespace engine
