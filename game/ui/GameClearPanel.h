#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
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
    // The money the stage earned counts up from 0 this long after the panel opens, over this
    // long.
    static constexpr float kCountUpDelay = 0.3f;
    static constexpr float kCountUpSeconds = 1.2f;

    // --- set by the scene ---
    engine::GameObject* stamp = nullptr;
    ScalingButton* nextStageButton = nullptr;
    engine::Transform* shakingScreenContainer = nullptr;
    // Where the money the stage earned is written ("$250 earned"); optional.
    engine::Text* earnedText = nullptr;

    // Opens the panel; the next-stage button then runs `onClickNextButton`. The stage and its
    // goal are for the scene's captions. Opening an open panel warns and goes on, with the new
    // callback.
    void Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal,
              std::function<void()> onClickNextButton);
    // The next-stage button's action.
    void OnClickNextStageButton();

    // What the stage earned: the money taken to its sales goal this stage, or, when none is
    // recorded, the money the goal asks for.
    static int EarnedOnStage(const std::vector<std::pair<int, int>>& salesGoal);
    // "$250 earned".
    static std::string EarnedCaption(int money);
    // The figure of the last opening.
    int Earned() const { return _earned; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Shake();
    void StopMotion();
    void ShowEarned(int money);

    std::function<void()> _onClickNextButton;
    engine::Tween _stampTween;
    engine::Tween _shakeSequence;
    int _earned = 0;
    int _shownEarned = -1;
    float _countTime = 0.0f;
};
