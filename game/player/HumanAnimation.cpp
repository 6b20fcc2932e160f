/*
 * Turns the game's calls on a human model into writes of animator parameters, each addressed by an
 * id hashed from its name. AddParameters declares those same names on an animator with the kind
 * that the setters write, and has to run before the setters can take effect there. The setters
 * fetch the controller on the spot and do nothing when there is none. Two values are kept between
 * calls: the last squared speed, which filters out repeats, and the timer that ends tree shaking.
 */
#include "game/player/HumanAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace {

using engine::Animator;

}  // namespace

// These strings and those in AddParameters must match letter for letter, as a setter reaches a
// parameter only through the hash of its name. Mind the spacing: "ClimbSpeed" is one word,
// "Walking Speed Multiplier" three.
const int HumanAnimation::SpeedHash = Animator::StringToHash("Speed");
const int HumanAnimation::WalkingSpeedMultiplierHash = Animator::StringToHash("Walking Speed Multiplier");
const int HumanAnimation::IsMowingHash = Animator::StringToHash("Is Mowing");
const int HumanAnimation::IsSowingHash = Animator::StringToHash("Is Sowing");
const int HumanAnimation::IsShakingTreeHash = Animator::StringToHash("Is Shaking Tree");
const int HumanAnimation::IsClimbHash = Animator::StringToHash("Is Climb");
const int HumanAnimation::ClimbSpeedHash = Animator::StringToHash("ClimbSpeed");
const int HumanAnimation::IsJumpHash = Animator::StringToHash("Is Jump");
const int HumanAnimation::IsItemHash = Animator::StringToHash("Is Item");
const int HumanAnimation::IsSleepingHash = Animator::StringToHash("Is Sleeping");
const int HumanAnimation::SleepingNumHash = Animator::StringToHash("Sleeping Num");
const int HumanAnimation::IsAngryHash = Animator::StringToHash("Is Angry");
const int HumanAnimation::IsStumbleHash = Animator::StringToHash("Is Stumble");
const int HumanAnimation::StumbleNumHash = Animator::StringToHash("Stumble Num");
const int HumanAnimation::IsVipHash = Animator::StringToHash("Is Vip");
const int HumanAnimation::IsTipHash = Animator::StringToHash("Is Tip");
const int HumanAnimation::IsVipAngryHash = Animator::StringToHash("Is Vip Angry");
const int HumanAnimation::IsVipIdleHash = Animator::StringToHash("Is Vip Idle");

void HumanAnimation::AddParameters(engine::Animator& animator) {
    using Type = Animator::ParameterType;
    // The kind must fit the setter: SetFloat for these three, SetInteger for the two numbers below
    // and SetBool for the rest. A new parameter needs its hash, its setter and its name in one of
    // these lists.
    for (const char* name : {"Speed", "Walking Speed Multiplier", "ClimbSpeed"}) {
        animator.AddParameter(name, Type::Float);
    }
    for (const char* name : {"Sleeping Num", "Stumble Num"}) animator.AddParameter(name, Type::Int);
    for (const char* name :
         {"Is Mowing", "Is Sowing", "Is Shaking Tree", "Is Climb", "Is Jump", "Is Item", "Is Sleeping",
          "Is Angry", "Is Stumble", "Is Vip", "Is Tip", "Is Vip Angry", "Is Vip Idle"}) {
        animator.AddParameter(name, Type::Bool);
    }
}

void HumanAnimation::SetBool(int id, bool value) {
    if (Animator* animator = controller.Get()) animator->SetBool(id, value);
}

void HumanAnimation::SetSqrSpeed(float sqrSpeed) {
    Animator* animator = controller.Get();
    // The filter compares squared speeds, before the root is taken. With no controller the stored
    // value stays as it was, so a speed that was never sent is not remembered as sent.
    if (!animator || engine::Approximately(sqrSpeed, _sqrSpeed)) return;
    _sqrSpeed = sqrSpeed;
    animator->SetFloat(SpeedHash, std::sqrt(sqrSpeed));
}

void HumanAnimation::SetWalkingSpeedMultiplier(float value) {
    if (Animator* animator = controller.Get()) animator->SetFloat(WalkingSpeedMultiplierHash, value);
}

void HumanAnimation::SetIsMowing(bool isMowing) {
    SetBool(IsMowingHash, isMowing);
}

void HumanAnimation::SetIsSowing(bool isSowing) {
    SetBool(IsSowingHash, isSowing);
}

void HumanAnimation::StartShakingTree() {
    Animator* animator = controller.Get();
    if (!animator) return;
    animator->SetBool(IsShakingTreeHash, true);
    // A restart drops the pending stop, or the older timer would cut the new motion short: started
    // at 0 s and again at 1 s, the shaking ends at 3.1 s, not at 2.1 s. An id of 0 means that no
    // stop is pending.
    if (_stopShakingTreeTimer != 0) CancelDelayCall(_stopShakingTreeTimer);
    _stopShakingTreeTimer = DelayCall(ShakingTreeSeconds, [this] {
        _stopShakingTreeTimer = 0;
        StopShakingTree();
    });
}

void HumanAnimation::StopShakingTree() {
    // A direct call leaves the timer pending; it then merely writes false once more, and a new
    // start cancels it first.
    SetBool(IsShakingTreeHash, false);
}

void HumanAnimation::SetIsClimb(bool isClimb) {
    SetBool(IsClimbHash, isClimb);
}

void HumanAnimation::SetClimbSpeed(float climbSpeed) {
    if (Animator* animator = controller.Get()) animator->SetFloat(ClimbSpeedHash, climbSpeed);
}

void HumanAnimation::SetIsJump(bool isJump) {
    SetBool(IsJumpHash, isJump);
}

void HumanAnimation::SetIsItem(bool isItem) {
    SetBool(IsItemHash, isItem);
}

void HumanAnimation::SetIsSleeping(bool isSleeping) {
    SetBool(IsSleepingHash, isSleeping);
}

void HumanAnimation::SetSleepingNum(int sleepingNum) {
    if (Animator* animator = controller.Get()) animator->SetInteger(SleepingNumHash, sleepingNum);
}

void HumanAnimation::SetIsAngry(bool isAngry) {
    SetBool(IsAngryHash, isAngry);
}

void HumanAnimation::SetIsStumble(bool isStumble) {
    SetBool(IsStumbleHash, isStumble);
}

void HumanAnimation::SetStumbleNum(int stumbleNum) {
    if (Animator* animator = controller.Get()) animator->SetInteger(StumbleNumHash, stumbleNum);
}

void HumanAnimation::SetIsVip(bool isVip) {
    SetBool(IsVipHash, isVip);
}

void HumanAnimation::SetIsTip(bool isTip) {
    SetBool(IsTipHash, isTip);
}

void HumanAnimation::SetIsVipAngry(bool isVipAngry) {
    SetBool(IsVipAngryHash, isVipAngry);
}

void HumanAnimation::SetIsVipIdle(bool isVipIdle) {
    SetBool(IsVipIdleHash, isVipIdle);
}

void HumanAnimation::SetIsStayingInGarden(bool isStayingInGarden) {
    // The two lists are switched in opposite directions, and empty entries are skipped.
    for (engine::GameObject* prop : objectsShownInsideGarden) {
        if (prop) prop->SetActive(isStayingInGarden);
    }
    for (engine::GameObject* prop : objectsHiddenInsideGarden) {
        if (prop) prop->SetActive(!isStayingInGarden);
    }
}

void HumanAnimation::SetBackpackVisibility(bool isVisible) {
    if (backpackModel) backpackModel->SetActive(isVisible);
}
