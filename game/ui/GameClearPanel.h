#pragma once

#include "engine/core/Component.h"

// The panel of a cleared stage with the button to the next; inactive while closed.
class GameClearPanel : public engine::Component {};
