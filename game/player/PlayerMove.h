#pragma once

#include "engine/core/Component.h"

// The character's locomotion from the drag joystick; switched off to take control away.
class PlayerMove : public engine::Component {};
