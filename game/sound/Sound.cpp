#include "game/sound/Sound.h"

bool Sound::PlayBGM(BGM key) {
    (void)key;
    return false;
}
