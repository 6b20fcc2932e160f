#pragma once

#include "engine/core/Component.h"

// The panel that opens a stage; inactive while closed.
class GameStartPanel : public engine::Component {};
