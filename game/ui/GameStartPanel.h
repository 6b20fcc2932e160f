#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

// The panel that opens a stage and holds the game until the player closes it; inactive while
// closed. What it shows and how it is closed are the scene's: closing deactivates the panel's
// object (or disables this component), and the callback given to Open then runs.
class GameStartPanel : public engine::Component {
public:
    // Opens the panel; `onClose` runs when it closes. The stage and its goal are for the scene's
    // own captions, not shown here. Opening an open panel warns and goes on, with the new callback.
    void Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal,
              std::function<void()> onClose);

protected:
    void OnDisable() override;

private:
    std::function<void()> _onClose;
};
