#include "game/economy/BaseFruit.h"
