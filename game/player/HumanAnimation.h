#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// The animation front of a human model: the character, an assistant or a guest. Game logic
// never names the controller's parameters; it calls one setter per parameter here. A model
// without a controller ignores the setters but still switches its garden props and backpack.
class HumanAnimation : public engine::Component {
public:
    // The controller parameters' ids, worked out once for every model.
    static const int SpeedHash;
    static const int WalkingSpeedMultiplierHash;
    static const int IsMowingHash;
    static const int IsSowingHash;
    static const int IsShakingTreeHash;
    static const int IsClimbHash;
    static const int ClimbSpeedHash;
    static const int IsJumpHash;
    static const int IsItemHash;
    static const int IsSleepingHash;
    static const int SleepingNumHash;
    static const int IsAngryHash;
    static const int IsStumbleHash;
    static const int StumbleNumHash;
    static const int IsVipHash;
    static const int IsTipHash;
    static const int IsVipAngryHash;
    static const int IsVipIdleHash;

    // How long one tree-shaking motion lasts after its last start.
    static constexpr float ShakingTreeSeconds = 2.1f;

    // The model's controller; none leaves the parameters alone.
    engine::Ref<engine::Animator> controller;
    // Props shown only while the character stays in a garden, and those hidden then.
    std::vector<engine::GameObject*> objectsShownInsideGarden;
    std::vector<engine::GameObject*> objectsHiddenInsideGarden;
    engine::GameObject* backpackModel = nullptr;

    // "Speed" is the square root: the character hands over its move vector's squared length,
    // guests and assistants 1 while walking and 0 while standing. A value about equal to the
    // last one sets nothing.
    void SetSqrSpeed(float sqrSpeed);
    void SetWalkingSpeedMultiplier(float value);
    void SetIsMowing(bool isMowing);
    void SetIsSowing(bool isSowing);
    // Shakes for ShakingTreeSeconds after the last start.
    void StartShakingTree();
    void StopShakingTree();
    void SetIsClimb(bool isClimb);
    // 1 climbing up, -1 down, 0 holding still.
    void SetClimbSpeed(float climbSpeed);
    void SetIsJump(bool isJump);
    // True while carrying at least one field item.
    void SetIsItem(bool isItem);
    void SetIsSleeping(bool isSleeping);
    // Which sleeping pose.
    void SetSleepingNum(int sleepingNum);
    void SetIsAngry(bool isAngry);
    void SetIsStumble(bool isStumble);
    // Which stumble, 1 to 3.
    void SetStumbleNum(int stumbleNum);
    void SetIsVip(bool isVip);
    void SetIsTip(bool isTip);
    void SetIsVipAngry(bool isVipAngry);
    void SetIsVipIdle(bool isVipIdle);

    void SetIsStayingInGarden(bool isStayingInGarden);
    void SetBackpackVisibility(bool isVisible);

    // Declares every parameter above on `animator`, with the kind the setters use: the model
    // builder calls it on the animator it hands over as the controller.
    static void AddParameters(engine::Animator& animator);

private:
    void SetBool(int id, bool value);

    float _sqrSpeed = 0.0f;
    std::uint64_t _stopShakingTreeTimer = 0;
};
