#pragma once

#include "engine/core/Component.h"

// Everything the player pays into in steps: unlocks, and the factories no stage uses.
class BaseContributable : public engine::Component {
protected:
    BaseContributable() = default;
};
