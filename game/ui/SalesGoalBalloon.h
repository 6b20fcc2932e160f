#pragma once

#include "engine/core/Component.h"

// The count balloon over the selling point: what the stage still wants sold.
class SalesGoalBalloon : public engine::Component {};
