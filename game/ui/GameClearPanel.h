#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ScalingButton;

// The panel of a cleared stage; inactive while closed. Each time it opens, the "cleared" stamp
// comes down on it and the screen shakes as it lands; its button goes on to the next stage.
class GameClearPanel : public engine::Component {
public:
    // How the stamp comes down and the screen answers.
    static constexpr float kStampDelay = 0.4f;
    static constexpr float kStampStartScale = 3.3f;
    static constexpr float kStampSeconds = 0.3f;
    static constexpr float kShakeScale = 0.985f;
    static constexpr float kShakeLegSeconds = 0.07f;

    // --- set by the scene ---
    engine::GameObject* stamp = nullptr;
    ScalingButton* nextStageButton = nullptr;
    engine::Transform* shakingScreenContainer = nullptr;

    // Opens the panel; the next-stage button then runs `onClickNextButton`. The stage and its
    // goal are for the scene's captions. Opening an open panel warns and goes on, with the new
    // callback.
    void Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal,
              std::function<void()> onClickNextButton);
    // The next-stage button's action.
    void OnClickNextStageButton();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Shake();
    void StopMotion();

    std::function<void()> _onClickNextButton;
    engine::Tween _stampTween;
    engine::Tween _shakeSequence;
};
