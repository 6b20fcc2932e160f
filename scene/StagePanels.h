#pragma once

namespace engine {
class GameObject;
}

class GameClearPanel;
class GameShopPanel;
class GameStartPanel;
class WorldMapPanel;

namespace scene {

// The full-screen panels that frame a stage, each built closed (inactive) as the last child of
// `canvas`, a screen-space canvas laid out for a 1080 x 1920 portrait phone. Their content
// keeps to the screen's safe area and reads on a phone held upright as well as in a landscape
// desktop window.

// A card naming the stage, the state it stands for and its sales goal (filled from the saved
// progress and the tables each time the panel opens), over "Tap to start". A tap anywhere
// closes the panel, which gives the player control.
GameStartPanel* BuildGameStartPanel(engine::GameObject& canvas);

// "STAGE CLEAR!" with the stamp that comes down on the card and the breathing NEXT button.
GameClearPanel* BuildGameClearPanel(engine::GameObject& canvas);

// The upgrade shop: "UPGRADES" over two groups of three lines, the character's (in its orange
// shirt) and the assistants' (in theirs, green), each line with the icon of what it raises
// (walk speed, how much is carried, how fast items are picked up), its name, the grade it leads
// to and a buy button with the price, or "MAX" when nothing is left; CLOSE at the bottom. It
// fits itself into the screen, upright on a phone as in a landscape window.
GameShopPanel* BuildGameShopPanel(engine::GameObject& canvas);

// The road trip so far: a map of the twenty states, the cleared ones ticked, the last one
// stamped, the next one highlighted with a blinking arrow to it, its name and a NEXT button.
WorldMapPanel* BuildWorldMapPanel(engine::GameObject& canvas);

}  // namespace scene
