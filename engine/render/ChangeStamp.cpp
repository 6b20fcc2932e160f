#include "engine/render/ChangeStamp.h"

#include <string>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

// Everything runs on the main thread, so a plain counter does.
std::uint64_t g_lastStamp = 0;
[[maybe_unused]] const bool kCounterRegistered =
    ProcessState::Register({"Change stamp", ProcessState::Kind::Counter,
                            [] { return "last " + std::to_string(g_lastStamp); }, nullptr});

}  // namespace

std::uint64_t NextChangeStamp() {
    return ++g_lastStamp;
}

}  // namespace engine
