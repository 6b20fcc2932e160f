#pragma once

#include "engine/core/Component.h"

// The money counter of the HUD.
class PlayerStockPanel : public engine::Component {};
