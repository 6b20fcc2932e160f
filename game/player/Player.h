#pragma once

#include "engine/core/Component.h"

// The player's character: its carried stack and its contacts with the world. Its object is
// tagged "Player".
class Player : public engine::Component {};
