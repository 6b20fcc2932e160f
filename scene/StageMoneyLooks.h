#pragma once

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class CoinFlight;
class ContributionArea;
class PlayerStockPanel;

namespace scene {

// The HUD's flying coins ("CoinFlight", over the rest of `hud`): a pool of coin pictures that
// fly picked-up money into `counter` (landing on its "Coin" mark) and throw paid money into
// the unlock pads. The counter is given the coins.
CoinFlight* AddCoinFlight(engine::GameObject& hud, PlayerStockPanel& counter);

// The ring lying on an unlock's pad of `sizeX` by `sizeZ`: a dark track and a fill that goes
// round clockwise from the top with the share of the price paid.
void AddPadFillRing(ContributionArea& area, float sizeX, float sizeZ);

}  // namespace scene
