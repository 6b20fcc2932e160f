#pragma once

#include <cstdint>

namespace engine {

// A number never handed out before in this run. Meshes, textures and materials take a new one
// on every change, so a drawer that remembers the stamp it uploaded knows when to upload again,
// even when a new asset reuses a freed one's address.
std::uint64_t NextChangeStamp();

}  // namespace engine
