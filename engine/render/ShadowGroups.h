#pragma once

#include "engine/core/Component.h"

namespace engine {

// On a root object that only gathers others (a pool of guests, of items, of effects): every
// child is an object tree of its own for the blob shadows, so each guest gets its own blob
// instead of one under the whole crowd.
class ShadowGroups : public Component {};

}  // namespace engine
