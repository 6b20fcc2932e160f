#pragma once

#include "engine/core/Component.h"

// The settings panel (sound, vibration); inactive while closed.
class ConfigPanel : public engine::Component {};
