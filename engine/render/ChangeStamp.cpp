#include "engine/render/ChangeStamp.h"

namespace engine {

std::uint64_t NextChangeStamp() {
    // Everything runs on the main thread, so a plain counter does.
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace engine
