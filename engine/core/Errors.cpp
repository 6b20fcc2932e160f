/*
 * Turns a description of a broken contract into a thrown MisuseError.
 */
#include "engine/core/Errors.h"

namespace engine {

void Misuse(const std::string& what) {
    throw MisuseError(what);
}

}  // namespace engine
