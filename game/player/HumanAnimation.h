#pragma once

#include "engine/core/Component.h"

// The animation front of a human model: the character, an assistant or a guest.
class HumanAnimation : public engine::Component {};
