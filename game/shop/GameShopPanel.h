#pragma once

#include "engine/core/Component.h"

// The upgrade shop's panel; inactive while closed.
class GameShopPanel : public engine::Component {};
