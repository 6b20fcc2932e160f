#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

// The game's twelve sound effects, before mastering (levels are set by SoundBank). Each is rendered
// at effectRate from fixed seeds.
inline constexpr double effectRate = 44100.0;

Signal Pop();          // an item landing on the carried stack
Signal Walk();         // one soft footstep
Signal Goal();         // the till: a drawer clack and a bright bell
Signal Build();        // an unlock: a rising whoosh that lands with a thump
Signal GradeUp();      // purchases and grade-ups: a quick sparkle of rising bells
Signal FactoryShop();  // an item paid into a contribution area: a wooden marimba tock
Signal ClearGame();    // a cleared stage: a rising arpeggio, a ringing chord and glitter
Signal KickScooter();  // a kick scooter rolling past: a motor whirr on wheels
Signal Bike();         // a bicycle bell, rung twice
Signal BuildGarden();  // leaves and soil: a garden being planted
Signal Flour();        // a soft puff of flour
Signal Donuts();       // a cheerful two-note pick-up

}  // namespace soundgen
