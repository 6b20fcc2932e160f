#pragma once

#include <string>
#include <utility>

#include "engine/core/Errors.h"

namespace engine {

// Thrown for a required argument given as none. It carries the argument's name, as the
// out-of-range error does, so the log says which one ("source", "destination").
class ArgumentNullException : public MisuseError {
public:
    explicit ArgumentNullException(std::string paramName)
        : MisuseError("argument is null: " + paramName), _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

}  // namespace engine
