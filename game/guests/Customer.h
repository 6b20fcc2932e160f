#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/ItemType.h"
#include "game/guests/AfterMovePositions.h"
#include "game/guests/BeforeMovePositions.h"
#include "game/guests/ReturnMovePositions.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine
class Bed;
class Game;
class HumanAnimation;

// One guest, taken from the guest pool by the spawner (CustomerMove). Its object is tagged
// "Customer" and carries a collider the character can bump into.
//
// The guest walks its way in as one tween sequence of straight legs at Speed, lies down on its
// bed and sleeps for WaitTime, leaves the bed dirty with a new wanted item, walks out past the
// cashier (where it pays) and deactivates itself at the exit, which hands it back to the pool.
// A VIP guest is sent to a dirty bed: it waits beside it, gives up after 5 s and walks back out
// angry unless the bed is cleaned in time, and drops a money package as a tip when it gets up.
//
// The collider: left as the pool gave it for the walk in; off while lying down, when a waiting
// VIP is called in and when angered; on again beside the bed on the way out (for a VIP after
// its tip) and at the start of a VIP's way back.
class Customer : public engine::Component {
public:
    // How long a VIP guest waits beside its dirty bed before it gives up.
    static constexpr float vipWaitSeconds = 5.0f;
    // How long an angered guest stands still.
    static constexpr float angrySeconds = 2.0f;

    // Per field-item index: shown while the guest lies on its bed (for a moment), from the start
    // of the walk in, from the moment it lies down, and when a VIP gives up. Lists may be shorter
    // than the number of field items; a missing entry is skipped.
    std::vector<engine::GameObject*> waitActiveObjects;
    std::vector<engine::GameObject*> beforActionObjects;
    std::vector<engine::GameObject*> aftorActionObjects;
    std::vector<engine::GameObject*> returnActionObjects;
    // The bed's wanted item when the guest was given the bed.
    ItemType targeItemType = ItemType::None;

    // The guest's animation front; found among the children when the template sets none.
    void SetAnimation(HumanAnimation* animation) { _animation = animation; }
    HumanAnimation* Animation() const { return _animation; }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    float WaitTime() const { return _waitTime; }
    void SetWaitTime(float waitTime) { _waitTime = waitTime; }
    bool IsVip() const { return _isVip; }
    // A VIP standing beside its dirty bed.
    bool IsVipWaiting() const { return _isVipWaiting; }
    Bed* TargetBed() const;
    // Lying on its bed for WaitTime, from the end of the walk in to waking up.
    bool IsSleeping() const { return _isSleeping; }
    // Seconds of sleep left (0 while awake), on the game clock that wakes it.
    float SleepSecondsLeft() const;

    // The routes and the bed, before the walk.
    void SetMovePositions(const BeforeMovePositions& beforeMovePositions,
                          const AfterMovePositions& afterMovePositions,
                          const ReturnMovePositions& returnMovePositions, Bed* bed);
    // The walk in.
    void BeforeMove();
    // The stay on the bed, then the walk out.
    void AftorMove();
    // The waiting VIP's bed was cleaned: it lies down 0.25 s later.
    void VipComeIn();
    // A VIP gives up waiting and leaves by the way back.
    void ReturnMove();
    // The character ran into the guest: it stops, faces the character and is angry for 2 s.
    void Angry(engine::Transform* lookTransform);
    // The end of the anger (also by name, "ResumeMove").
    void ResumeMove();

    void TweenPause();
    void TweenPlay();
    // Stops the current route without finishing it.
    void TweenKill();
    // Switches the guest's own collider off (a guest taken from the pool without one).
    void DisableCollider();
    void EnableCollider();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Game* GameScript();
    engine::Collider* OwnCollider();
    // Entry `index` of `objects`, if there is one.
    static void SetListActive(const std::vector<engine::GameObject*>& objects, int count, int index,
                              bool active);
    // One straight leg of a route, at Speed, Linear.
    engine::Tween Leg(const engine::Vector3& from, const engine::Vector3& to) const;
    void LookAt(const engine::Vector3& point);
    // Beside the bed on the way in.
    void ArriveBesideBed();
    // Lies down on the bed (the last leg of the way in follows).
    void LieDown();
    // Turns to lie along the bed: facing its foot, the head towards the headboard.
    void FaceAlongBed();
    void WakeUp();
    // Beside the bed on the way out: a VIP drops its tip and stands for a second.
    void LeaveBed();
    void DropTip();
    void Leave();

    Game* _gameScript = nullptr;
    HumanAnimation* _animation = nullptr;
    engine::Ref<engine::Collider> _collider;
    float _speed = 3.0f;
    float _waitTime = 3.0f;
    bool _isVip = false;
    bool _isVipWaiting = false;
    bool _isSleeping = false;
    float _wakeGameTime = 0.0f;
    // The route itself keeps the guest standing (a VIP by its bed), so the end of an anger
    // must not set it walking.
    bool _isHeld = false;
    engine::Tween _tween;
    engine::Vector3 _recordingAngles{0.0f};
    bool _isRecordingLook = false;
    engine::Ref<engine::Transform> _recordinglookTransform;
    BeforeMovePositions _beforeMovePositions;
    AfterMovePositions _afterMovePositions;
    ReturnMovePositions _returnMovePositions;
    bool _hasRoutes = false;
    engine::Ref<Bed> _targetBed;
    int _targeItemTypeIndex = 0;
    int _waitActiveObjectsCount = 0;
    int _beforActionObjectsCount = 0;
    int _aftorActionObjectsCount = 0;
    int _returnActionObjectsCount = 0;
};
