/*
 * Runs a guest's whole visit as a chain of tween walks and delayed calls. SetMovePositions has to
 * come first: it resets the pooled guest and stores the routes and bed that BeforeMove, AftorMove
 * and ReturnMove rely on. The walk in leads through ArriveBesideBed to AftorMove, which sleeps and
 * then hands over to WakeUp for the walk out; a VIP that waits in vain takes ReturnMove instead.
 * The current walk is kept in _tween, so pausing it holds the guest at a corner and playing it
 * carries on with the next leg. _isVipWaiting and _isHeld tell the delayed calls and the anger
 * whether they may still move the guest.
 */
#include "game/guests/Customer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Helper.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/Collectable.h"
#include "game/guests/Bed.h"
#include "game/player/HumanAnimation.h"

namespace {

using engine::Vector3;

// A waiting VIP lies down this long after its bed was cleaned.
constexpr float kComeInDelay = 0.25f;
// The tip: a money package hops from the guest to a spot beside the bed's foot.
constexpr float kTipSpreadZ = 1.5f;
constexpr float kTipSpreadX = 0.5f;
constexpr float kTipJumpPower = 3.0f;
constexpr float kTipJumpSeconds = 1.0f;
// The guest stands watching its tip land for this long.
constexpr float kTipPauseSeconds = 1.0f;

// One of the sleeping poses, 1 to 3.
int SleepingPose() {
    return engine::Random::Range(1, 4);
}

}  // namespace

void Customer::Awake() {
    // Angry schedules ResumeMove through Invoke by this name, so the two strings must stay equal.
    RegisterMethod("ResumeMove", [this] { ResumeMove(); });
    // The other methods use _animation without a null check and rely on one being found or added
    // here.
    if (!_animation) _animation = GetComponentInChildren<HumanAnimation>(true);
    // A guest without a model still walks; its animation calls then go nowhere.
    if (!_animation) _animation = GetGameObject()->AddComponent<HumanAnimation>();
}

void Customer::Start() {
    GameScript();
}

void Customer::Update() {
    // Runs each frame of an anger, so the guest keeps facing a target that moves. ResumeMove ends
    // it and puts the old heading back.
    if (_isRecordingLook && _recordinglookTransform) GetTransform()->LookAt(*_recordinglookTransform);
}

// Looks the Game up by tag on first need and keeps it. A failed search is tried again at the next
// call and gives null, so callers check the result.
Game* Customer::GameScript() {
    if (!_gameScript) {
        if (engine::GameObject* controller = engine::GameObject::FindWithTag("GameController")) {
            _gameScript = controller->GetComponent<Game>();
        }
    }
    return _gameScript;
}

engine::Collider* Customer::OwnCollider() {
    if (!_collider) _collider = GetComponent<engine::Collider>();
    return _collider.Get();
}

void Customer::DisableCollider() {
    if (engine::Collider* collider = OwnCollider()) collider->SetEnabled(false);
}

void Customer::EnableCollider() {
    if (engine::Collider* collider = OwnCollider()) collider->SetEnabled(true);
}

void Customer::SetListActive(const std::vector<engine::GameObject*>& objects, int count, int index,
                             bool active) {
    // The count, not the list's own size, guards the unchecked access below, so it must never
    // exceed that size. With two entries, index 2 is skipped because 2 <= 2; a negative index is
    // skipped too.
    if (index < 0 || count <= index) return;
    if (engine::GameObject* object = objects[static_cast<std::size_t>(index)]) object->SetActive(active);
}

engine::Tween Customer::Leg(const Vector3& from, const Vector3& to) const {
    // The start point only sets the time: 6 units at the default speed of 3 take 2 seconds. A
    // speed of zero or less gives a duration of 0 instead of a division by zero.
    const float duration = _speed > 0.0f ? glm::length(to - from) / _speed : 0.0f;
    return engine::Tweens::Move(GetTransform(), to, duration).SetEase(engine::Ease::Linear);
}

void Customer::LookAt(const Vector3& point) {
    GetTransform()->LookAt(point);
}

Bed* Customer::TargetBed() const {
    return _targetBed.Get();
}

float Customer::SleepSecondsLeft() const {
    if (!_isSleeping) return 0.0f;
    // The clamp keeps the result from going negative when the wake-up runs a little after its due
    // time.
    return std::max(0.0f, _wakeGameTime - engine::Time::GameTime());
}

void Customer::SetMovePositions(const BeforeMovePositions& beforeMovePositions,
                                const AfterMovePositions& afterMovePositions,
                                const ReturnMovePositions& returnMovePositions, Bed* bed) {
    if (!bed) engine::Misuse("Customer::SetMovePositions needs a bed");
    _beforeMovePositions = beforeMovePositions;
    _afterMovePositions = afterMovePositions;
    _returnMovePositions = returnMovePositions;
    _hasRoutes = true;
    _targetBed = bed;
    _isHeld = false;
    _isRecordingLook = false;
    _isSleeping = false;
    _waitActiveObjectsCount = static_cast<int>(waitActiveObjects.size());
    _beforActionObjectsCount = static_cast<int>(beforActionObjects.size());
    _aftorActionObjectsCount = static_cast<int>(aftorActionObjects.size());
    _returnActionObjectsCount = static_cast<int>(returnActionObjects.size());

    // A pooled guest still shows what it carried on its last visit.
    SetListActive(waitActiveObjects, _waitActiveObjectsCount, _targeItemTypeIndex, false);
    // These calls still use the last visit's item index, so they must run before it is replaced
    // below. For the beforAction and returnAction lists this is the only clearing; the other two
    // lists are also cleared entry by entry further down.
    SetListActive(beforActionObjects, _beforActionObjectsCount, _targeItemTypeIndex, false);
    SetListActive(aftorActionObjects, _aftorActionObjectsCount, _targeItemTypeIndex, false);
    SetListActive(returnActionObjects, _returnActionObjectsCount, _targeItemTypeIndex, false);

    // The VIP state is copied from the bed here and kept for the whole visit. The bed draws again
    // in Dirty, before this guest has paid or tipped, so reading the bed later could give the next
    // guest's state.
    _isVip = bed->IsVip();
    _animation->SetIsVip(_isVip);
    if (_isVip) {
        bed->SetTargetVipCustomer(this);
        _isVipWaiting = false;
    }

    targeItemType = bed->TargetItemType();
    _targeItemTypeIndex = ItemTypeExtension::GetFieldItemIndex(targeItemType);

    for (int i = 0; i < _waitActiveObjectsCount; ++i)
        SetListActive(waitActiveObjects, _waitActiveObjectsCount, i, false);
    for (int i = 0; i < _aftorActionObjectsCount; ++i)
        SetListActive(aftorActionObjects, _aftorActionObjectsCount, i, false);
}

void Customer::BeforeMove() {
    SetListActive(beforActionObjects, _beforActionObjectsCount, _targeItemTypeIndex, true);
    if (!_targetBed || !_hasRoutes) return;

    const BeforeMovePositions& in = _beforeMovePositions;
    _animation->SetSqrSpeed(1.0f);
    LookAt(in.pos2);
    engine::Sequence walk = engine::Tweens::NewSequence();
    // Each callback fires at a corner and turns the guest towards the next point, since a leg only
    // moves it and does not turn it.
    walk.Append(Leg(in.pos1, in.pos2)).AppendCallback([this] { LookAt(_beforeMovePositions.pos3); });
    walk.Append(Leg(in.pos2, in.pos3)).AppendCallback([this] { LookAt(_beforeMovePositions.pos4); });
    walk.Append(Leg(in.pos3, in.pos4)).AppendCallback([this] { LookAt(_beforeMovePositions.pos5); });
    // This callback runs before the last leg, so the guest lies down beside the bed and is then
    // carried onto it. If a VIP has to wait, the pause inside the callback holds that last leg
    // back.
    walk.Append(Leg(in.pos4, in.pos5)).AppendCallback([this] { ArriveBesideBed(); });
    walk.Append(Leg(in.pos5, in.pos6)).AppendCallback([this] {
        SetListActive(waitActiveObjects, _waitActiveObjectsCount, _targeItemTypeIndex, true);
        AftorMove();
    });
    walk.SetLink(GetGameObject()).Play();
    _tween = walk;
}

void Customer::ArriveBesideBed() {
    Bed* bed = _targetBed.Get();
    // Only a VIP whose bed is still dirty waits. If the bed was cleaned while the VIP was walking
    // in, it lies down at once like a normal guest.
    if (_isVip && bed && !bed->IsBlank()) {
        _animation->SetSqrSpeed(0.0f);
        _animation->SetIsVipIdle(true);
        _isVipWaiting = true;
        // _isHeld outlasts _isVipWaiting: it stays set through the short delay before lying down,
        // or through the sulk, until the guest really moves again.
        _isHeld = true;
        // The timer is not cancelled when the bed is cleaned; the flag decides. Cleaned after 3
        // seconds, the bed calls the VIP in, the flag is cleared, and the check at 5 seconds does
        // nothing.
        Helper::DelayCall(*this, vipWaitSeconds, [this] {
            if (_isVipWaiting) ReturnMove();
        });
        _tween.Pause();
        return;
    }
    LieDown();
}

void Customer::LieDown() {
    DisableCollider();
    FaceAlongBed();
    _animation->SetSqrSpeed(0.0f);
    _animation->SetSleepingNum(SleepingPose());
    _animation->SetIsSleeping(true);
}

void Customer::FaceAlongBed() {
    // A sleeper lies along the bed with its head at the headboard, behind the bed's front: it
    // faces the way the bed faces, whichever side it stepped on from.
    Vector3 forward(0.0f, 0.0f, 1.0f);
    if (Bed* bed = _targetBed.Get()) forward = bed->GetTransform()->Forward();
    // Flattened so that a tilted bed does not pitch the guest. If almost nothing is left,
    // normalizing would have no direction to work with, so the guest keeps its heading.
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f) return;
    LookAt(GetTransform()->Position() + glm::normalize(forward));
}

void Customer::AftorMove() {
    if (!_targetBed || !_hasRoutes) return;
    SetListActive(waitActiveObjects, _waitActiveObjectsCount, _targeItemTypeIndex, false);
    SetListActive(aftorActionObjects, _aftorActionObjectsCount, _targeItemTypeIndex, true);
    // The wake-up's own due time, so that the sleep shown runs out with it.
    _isSleeping = true;
    // With game time 20 and a wait of 3, the guest is due to wake at 23, and SleepSecondsLeft
    // gives 1.5 at 21.5.
    _wakeGameTime = engine::Time::GameTime() + std::max(0.0f, _waitTime);
    Helper::DelayCall(*this, _waitTime, [this] { WakeUp(); });
}

void Customer::WakeUp() {
    _isSleeping = false;
    if (Bed* bed = _targetBed.Get()) {
        // The draw for a VIP guest inside Dirty comes first, so a VIP sent by it was told the
        // bed's previous wanted item.
        bed->Dirty();
        Game* game = GameScript();
        if (game && !game->TargetItemTypes().empty()) {
            const auto& types = game->TargetItemTypes();
            // Range leaves out its upper bound, so the index stays inside the list. The draw may
            // pick the same item again.
            bed->SetTargetItemType(
                types[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(types.size())))]);
        }
    }
    const AfterMovePositions& out = _afterMovePositions;
    _animation->SetSqrSpeed(1.0f);
    _animation->SetIsSleeping(false);
    LookAt(out.pos2);
    engine::Sequence walk = engine::Tweens::NewSequence();
    // Timed from where the guest actually lies, not from a route point, so this leg runs at the
    // same speed as the others.
    walk.Append(Leg(GetTransform()->Position(), out.pos1)).AppendCallback([this] { LeaveBed(); });
    walk.Append(Leg(out.pos1, out.pos2)).AppendCallback([this] { LookAt(_afterMovePositions.pos3); });
    walk.Append(Leg(out.pos2, out.pos3)).AppendCallback([this] {
        // Payment happens on reaching pos3. Without a game or cashier it is skipped and the guest
        // still walks out.
        if (Game* game = GameScript(); game && game->GetCashier()) game->GetCashier()->AddMoney(_isVip);
        LookAt(_afterMovePositions.pos4);
    });
    walk.Append(Leg(out.pos3, out.pos4)).AppendCallback([this] { LookAt(_afterMovePositions.pos5); });
    walk.Append(Leg(out.pos4, out.pos5)).AppendCallback([this] { LookAt(_afterMovePositions.pos6); });
    walk.Append(Leg(out.pos5, out.pos6)).AppendCallback([this] { Leave(); });
    walk.SetLink(GetGameObject()).Play();
    _tween = walk;
}

void Customer::LeaveBed() {
    if (!_isVip) {
        LookAt(_afterMovePositions.pos2);
        EnableCollider();
        return;
    }
    DropTip();
    _animation->SetSqrSpeed(0.0f);
    _animation->SetIsTip(true);
    const Vector3& beside = _afterMovePositions.pos1;
    LookAt(Vector3(beside.x, beside.y, beside.z - 1.0f));
    // The walk is paused inside its own callback, so the leg to pos2 waits for the delayed call
    // below. The collider stays off until then: _isHeld is not set here, so an anger ending during
    // this second would start the walk early.
    _tween.Pause();
    Helper::DelayCall(*this, kTipPauseSeconds, [this] {
        _animation->SetSqrSpeed(1.0f);
        _animation->SetIsTip(false);
        LookAt(_afterMovePositions.pos2);
        EnableCollider();
        _tween.Play();
    });
}

void Customer::DropTip() {
    Game* game = GameScript();
    Collectable* package = game ? game->InstantiateMoneyPackage(nullptr, false) : nullptr;
    if (!package) {
        engine::Log::Error("guests",
                           "the money package template has no Collectable; the VIP guest drops no tip");
        return;
    }
    engine::Transform* packageTransform = package->GetTransform();
    const Vector3 from = GetTransform()->Position();
    packageTransform->SetPosition(from);
    // The draws in this order, so a seed gives the same tips.
    const float dz = engine::Random::Range(-kTipSpreadZ, kTipSpreadZ);
    // The offset in x goes one way only, while z goes both ways. From a guest at x 4, z 2 the
    // package lands between x 4 and 4.5 and between z 0.5 and 3.5, at the guest's own height.
    const float dx = engine::Random::Range(0.0f, kTipSpreadX);
    const float yaw = engine::Random::Range(0.0f, 360.0f);
    packageTransform->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
    // Its collider comes on only when it has landed, so nobody catches it in the air.
    engine::Ref<Collectable> tip(package);
    engine::Sequence jump = engine::Tweens::NewSequence();
    jump.Append(engine::Tweens::Jump(packageTransform, Vector3(from.x + dx, from.y, from.z + dz),
                                     kTipJumpPower, 1, kTipJumpSeconds)
                    .SetEase(engine::Ease::Linear))
        .OnComplete([tip] {
            // The package may be gone before the jump ends, so the callback holds it by Ref and
            // checks it first.
            if (tip) tip->EnableCollider();
        })
        .SetLink(package->GetGameObject())
        .Play();
}

void Customer::Leave() {
    _animation->SetSqrSpeed(0.0f);
    GetGameObject()->SetActive(false);
}

void Customer::VipComeIn() {
    // A call for a VIP that is still walking in, or has given up, is ignored. The first will see
    // the clean bed for itself in ArriveBesideBed.
    if (!_isVipWaiting) return;
    _isVipWaiting = false;
    DisableCollider();
    Helper::DelayCall(*this, kComeInDelay, [this] {
        _isHeld = false;
        FaceAlongBed();
        _animation->SetIsVipIdle(false);
        _animation->SetSqrSpeed(0.0f);
        _animation->SetSleepingNum(SleepingPose());
        _animation->SetIsSleeping(true);
        // Resumes the walk in at its last leg, onto the bed, whose callback starts the sleep
        // through AftorMove.
        _tween.Play();
    });
}

void Customer::ReturnMove() {
    if (!_targetBed || !_hasRoutes) return;
    // It has given up: a cleaning from now on must not call it back to the bed.
    _isVipWaiting = false;
    SetListActive(beforActionObjects, _beforActionObjectsCount, _targeItemTypeIndex, false);
    SetListActive(returnActionObjects, _returnActionObjectsCount, _targeItemTypeIndex, true);
    _animation->SetIsVipIdle(false);
    _animation->SetIsVipAngry(true);
    _targetBed->VipGaveUp(this);

    // The sulk lasts as long as a sleep would: with the default wait of 3 the VIP stands 5 seconds
    // waiting and 3 more angry. _isHeld stays set meanwhile, so a bump cannot send it off early.
    Helper::DelayCall(*this, _waitTime, [this] {
        const ReturnMovePositions& back = _returnMovePositions;
        _isHeld = false;
        _animation->SetSqrSpeed(1.0f);
        _animation->SetIsVipAngry(false);
        LookAt(back.pos1);
        // The walk in stays where it stopped, beside the bed; the way back replaces it.
        _tween.Kill();
        engine::Sequence walk = engine::Tweens::NewSequence();
        walk.Append(Leg(GetTransform()->Position(), back.pos1)).AppendCallback([this] {
            LookAt(_returnMovePositions.pos2);
            EnableCollider();
        });
        walk.Append(Leg(back.pos1, back.pos2)).AppendCallback([this] { LookAt(_returnMovePositions.pos3); });
        walk.Append(Leg(back.pos2, back.pos3)).AppendCallback([this] { LookAt(_returnMovePositions.pos4); });
        walk.Append(Leg(back.pos3, back.pos4)).AppendCallback([this] { LookAt(_returnMovePositions.pos5); });
        walk.Append(Leg(back.pos4, back.pos5)).AppendCallback([this] { Leave(); });
        walk.SetLink(GetGameObject()).Play();
        _tween = walk;
    });
}

void Customer::Angry(engine::Transform* lookTransform) {
    _tween.Pause();
    // Saved before Update starts turning the guest towards the target.
    _recordingAngles = GetTransform()->LocalEulerAngles();
    _recordinglookTransform = lookTransform;
    _isRecordingLook = true;
    _animation->SetSqrSpeed(0.0f);
    _animation->SetIsAngry(true);
    // Keeps the guest from being bumped again while angry; a second call would save the turned
    // angles over the real heading. ResumeMove leaves the collider off, and LeaveBed or the way
    // back switches it on.
    DisableCollider();
    Invoke("ResumeMove", angrySeconds);
}

void Customer::ResumeMove() {
    _animation->SetIsAngry(false);
    _isRecordingLook = false;
    // The corner callback for the current leg has already run and will not turn the guest again,
    // so without this it would walk on facing the target.
    GetTransform()->SetLocalEulerAngles(_recordingAngles);
    // A VIP bumped while it stands by its bed (waiting, or sulking before it walks back) goes
    // on standing: its route holds it, not the anger.
    if (_isHeld) return;
    _animation->SetSqrSpeed(1.0f);
    _tween.Play();
}

// Holds only the route. Delayed calls such as the sleep or the VIP's wait keep running and may
// start a walk of their own.
void Customer::TweenPause() {
    _tween.Pause();
}
void Customer::TweenPlay() {
    _tween.Play();
}
void Customer::TweenKill() {
    // The remaining corner callbacks are dropped with the route, including Leave, so the guest
    // stays active until something else puts it away.
    _tween.Kill();
}
