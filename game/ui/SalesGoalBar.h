#pragma once

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class Game;

// The HUD's bar toward the stage's sales goal, under the money counter: "$150 / $250" over a
// fill that grows with what has been sold. It reads the stage's goal and the sold counts every
// frame and redraws only when they change; a stage without a sales goal hides the bar's
// contents.
class SalesGoalBar : public engine::Component {
public:
    // Anchored at the bar's left edge; its right anchor follows the share sold.
    engine::RectTransform* fill = nullptr;
    engine::Text* label = nullptr;

    // "$150 / $250"
    static std::string Caption(int sold, int goal);

protected:
    void Update() override;

private:
    void Show(int sold, int goal);

    Game* _gameScript = nullptr;
    int _shownSold = -1;
    int _shownGoal = -1;
};
