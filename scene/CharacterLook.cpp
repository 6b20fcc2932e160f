#include "scene/CharacterLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/player/HumanAnimation.h"
#include "scene/StageLooks.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Where the limbs hang from, on a person 1.7 m tall standing on its origin and facing +z.
constexpr Vector3 kShoulderL{-0.34f, 1.08f, 0.0f};
constexpr Vector3 kShoulderR{0.34f, 1.08f, 0.0f};
constexpr Vector3 kHipL{-0.13f, 0.52f, 0.0f};
constexpr Vector3 kHipR{0.13f, 0.52f, 0.0f};

// The walk: swing of the legs and arms at full stride (degrees), the bob of the body (metres)
// and the steps per second, which grow with the speed. Guests walk at "Speed" 1; the
// character's speed is its steering speed and an assistant's its agent's, a few metres a second.
constexpr float kLegSwing = 34.0f;
constexpr float kArmSwing = 28.0f;
constexpr float kBob = 0.05f;
constexpr float kFullStrideSpeed = 1.0f;
constexpr float kCadenceAtRest = 1.4f;
constexpr float kCadencePerSpeed = 0.3f;
constexpr float kCadenceSpeedCap = 6.0f;
// Below this speed the person stands.
constexpr float kStandingSpeed = 0.05f;
// How fast a pose blends towards the next one: 1 - e^(-rate t) of the way after t seconds.
constexpr float kBlendRate = 12.0f;
// A lying body is this thick: its back rests this far above the mattress.
constexpr float kHalfBodyDepth = 0.2f;
// A sleeper stands on the middle of its bed, facing the foot end, before it lies back: its feet
// then go this far (times its size) towards the foot end, so the head rests on the pillow and
// the whole body is on the mattress.
constexpr float kLyingShift = 0.7f;

float Wave(float time, float hertz) {
    return std::sin(time * hertz * kTwoPi);
}

// Arms and legs held out to the sides: negative z swings the left limb out, positive the right.
void Spread(engine::Vector3& left, engine::Vector3& right, float degrees) {
    left.z -= degrees;
    right.z += degrees;
}

CharacterLook::PoseState Lerp(const CharacterLook::PoseState& a, const CharacterLook::PoseState& b, float t) {
    CharacterLook::PoseState out;
    out.bodyOffset = a.bodyOffset + (b.bodyOffset - a.bodyOffset) * t;
    out.bodyEuler = a.bodyEuler + (b.bodyEuler - a.bodyEuler) * t;
    out.armL = a.armL + (b.armL - a.armL) * t;
    out.armR = a.armR + (b.armR - a.armR) * t;
    out.legL = a.legL + (b.legL - a.legL) * t;
    out.legR = a.legR + (b.legR - a.legR) * t;
    return out;
}

engine::Quaternion BodyRotation(const Vector3& euler) {
    return engine::AngleAxis(euler.x, engine::Vec3::right) *
           engine::AngleAxis(-euler.z, engine::Vec3::forward) * engine::AngleAxis(euler.y, engine::Vec3::up);
}

// A limb: an unscaled pivot at the joint, with its parts hanging below it.
GameObject* AddLimb(GameObject& model, std::string name, const Vector3& joint) {
    return AddChild(model, std::move(name), joint);
}

}  // namespace

std::shared_ptr<const CharacterLook::Palette> CharacterLook::Palette::Make(const StageLooks& looks) {
    auto palette = std::make_shared<Palette>();
    const auto shoes = FlatMaterial("Shoes", {0.22f, 0.18f, 0.17f});

    Scheme& player = palette->player;
    player.shirt = looks.playerShirt;
    player.trousers = FlatMaterial("PlayerTrousers", {0.24f, 0.30f, 0.46f});
    player.skin = looks.skin;
    player.hair = looks.hair;
    player.shoes = shoes;
    player.backpack = looks.backpack;

    // The staff wear the motel's green uniform, trousers, cap and backpack in darker greens, so
    // that they never pass for the character (orange and blue) or a guest; their stack stands on
    // the backpack as the character's does.
    Scheme& assistant = palette->assistant;
    assistant.shirt = looks.assistantShirt;
    assistant.trousers = FlatMaterial("AssistantTrousers", {0.10f, 0.30f, 0.20f});
    assistant.skin = looks.skin;
    assistant.hair = looks.hair;
    assistant.shoes = shoes;
    assistant.headwear = Headwear::Cap;
    assistant.headwearColor = FlatMaterial("AssistantCap", {0.08f, 0.42f, 0.26f});
    assistant.backpack = FlatMaterial("AssistantBackpack", {0.16f, 0.24f, 0.18f});

    // Three guests that read apart at a glance: shirt, trousers and hair all differ.
    const engine::Color guestTrousers[] = {
        {0.30f, 0.30f, 0.34f}, {0.62f, 0.55f, 0.42f}, {0.26f, 0.36f, 0.30f}};
    const engine::Color guestHair[] = {{0.86f, 0.70f, 0.38f}, {0.14f, 0.12f, 0.12f}, {0.58f, 0.28f, 0.16f}};
    for (std::size_t i = 0; i < looks.guestShirts.size(); ++i) {
        const std::string index = std::to_string(i + 1);
        Scheme guest;
        guest.shirt = looks.guestShirts[i];
        guest.trousers = FlatMaterial("GuestTrousers" + index, guestTrousers[i % std::size(guestTrousers)]);
        guest.skin = looks.skin;
        guest.hair = FlatMaterial("GuestHair" + index, guestHair[i % std::size(guestHair)]);
        guest.shoes = shoes;
        palette->guests.push_back(guest);
    }

    // The VIP stands out: a little taller, in a deep violet suit with a gold tie and a top hat
    // with a gold band.
    Scheme& vip = palette->vip;
    vip.shirt = FlatMaterial("VipSuitJacket", {0.26f, 0.16f, 0.42f});
    vip.trousers = FlatMaterial("VipSuitTrousers", {0.20f, 0.13f, 0.32f});
    vip.skin = looks.skin;
    vip.hair = looks.hair;
    vip.shoes = FlatMaterial("VipShoes", {0.08f, 0.07f, 0.08f});
    vip.accent = FlatMaterial("VipGold", {1.0f, 0.80f, 0.22f});
    vip.headwear = Headwear::TopHat;
    vip.headwearColor = looks.vipHat;
    vip.size = 1.1f;
    return palette;
}

GameObject* CharacterLook::Build(GameObject& parent, const StageLooks& looks, const Scheme& scheme) {
    GameObject* model = AddChild(parent, "Model");
    model->GetTransform()->SetLocalScale(Vector3(scheme.size));
    auto* animation = model->AddComponent<HumanAnimation>();
    auto* animator = model->AddComponent<engine::Animator>();
    HumanAnimation::AddParameters(*animator);
    animation->controller = animator;

    AddPart(*model, "Body", looks.capsule, scheme.shirt, Vector3(0.0f, 0.84f, 0.0f),
            Vector3(0.56f, 0.3f, 0.4f));
    AddPart(*model, "Head", looks.sphere, scheme.skin, Vector3(0.0f, 1.38f, 0.0f), Vector3(0.5f));
    AddPart(*model, "Hair", looks.sphere, scheme.hair, Vector3(0.0f, 1.5f, -0.04f),
            Vector3(0.52f, 0.3f, 0.52f));
    AddPart(*model, "Nose", looks.sphere, scheme.skin, Vector3(0.0f, 1.36f, 0.25f), Vector3(0.09f));
    for (const float side : {-1.0f, 1.0f}) {
        AddPart(*model, side < 0.0f ? "EyeL" : "EyeR", looks.sphere, looks.hair,
                Vector3(0.09f * side, 1.43f, 0.22f), Vector3(0.07f, 0.09f, 0.05f));
    }

    GameObject* armL = AddLimb(*model, "ArmL", kShoulderL);
    GameObject* armR = AddLimb(*model, "ArmR", kShoulderR);
    for (GameObject* arm : {armL, armR}) {
        AddPart(*arm, "Arm", looks.capsule, scheme.shirt, Vector3(0.0f, -0.22f, 0.0f),
                Vector3(0.16f, 0.22f, 0.16f));
        AddPart(*arm, "Hand", looks.sphere, scheme.skin, Vector3(0.0f, -0.46f, 0.0f), Vector3(0.14f));
    }
    GameObject* legL = AddLimb(*model, "LegL", kHipL);
    GameObject* legR = AddLimb(*model, "LegR", kHipR);
    for (GameObject* leg : {legL, legR}) {
        AddPart(*leg, "Leg", looks.capsule, scheme.trousers, Vector3(0.0f, -0.24f, 0.0f),
                Vector3(0.2f, 0.24f, 0.2f));
        AddPart(*leg, "Shoe", looks.roundedCube, scheme.shoes, Vector3(0.0f, -0.47f, 0.05f),
                Vector3(0.18f, 0.1f, 0.28f));
    }

    if (scheme.accent) {
        AddPart(*model, "Tie", looks.cube, scheme.accent, Vector3(0.0f, 0.94f, 0.2f),
                Vector3(0.08f, 0.3f, 0.03f));
    }
    switch (scheme.headwear) {
        case Headwear::None:
            break;
        case Headwear::Cap:
            AddPart(*model, "Cap", looks.cylinder, scheme.headwearColor, Vector3(0.0f, 1.62f, 0.0f),
                    Vector3(0.52f, 0.12f, 0.52f));
            AddPart(*model, "CapPeak", looks.cube, scheme.headwearColor, Vector3(0.0f, 1.59f, 0.28f),
                    Vector3(0.36f, 0.03f, 0.2f));
            break;
        case Headwear::TopHat:
            AddPart(*model, "HatBrim", looks.cylinder, scheme.headwearColor, Vector3(0.0f, 1.66f, 0.0f),
                    Vector3(0.64f, 0.03f, 0.64f));
            AddPart(*model, "Hat", looks.cylinder, scheme.headwearColor, Vector3(0.0f, 1.86f, 0.0f),
                    Vector3(0.4f, 0.38f, 0.4f));
            if (scheme.accent) {
                AddPart(*model, "HatBand", looks.cylinder, scheme.accent, Vector3(0.0f, 1.72f, 0.0f),
                        Vector3(0.42f, 0.07f, 0.42f));
            }
            break;
    }
    if (scheme.backpack) {
        animation->backpackModel = AddPart(*model, "Backpack", looks.roundedCube, scheme.backpack,
                                           Vector3(0.0f, 0.88f, -0.3f), Vector3(0.5f, 0.56f, 0.24f));
    }

    animator->SetPoseDriver(std::make_shared<Pose>(*model->GetTransform(), *armL->GetTransform(),
                                                   *armR->GetTransform(), *legL->GetTransform(),
                                                   *legR->GetTransform()));
    return model;
}

CharacterLook::Pose::Pose(engine::Transform& model, engine::Transform& armL, engine::Transform& armR,
                          engine::Transform& legL, engine::Transform& legR)
    : _model(&model),
      _armL(&armL),
      _armR(&armR),
      _legL(&legL),
      _legR(&legR),
      _restPosition(model.LocalPosition()),
      _restRotation(model.LocalRotation()),
      _size(model.LocalScale().y) {}

// The held part of the pose the parameters ask for, without the walk's swing. One state wins,
// in this order: asleep, fallen, climbing, jumping, then the guests' moods, then what the
// hands do.
CharacterLook::PoseState CharacterLook::Pose::Target(engine::Animator& animator) const {
    PoseState pose;
    const float t = _time;
    if (animator.GetBool(HumanAnimation::IsSleepingHash)) {
        // Lying on the bed with the head towards the sleeper's back (the headboard).
        pose.bodyOffset = Vector3(0.0f, LyingHeight + kHalfBodyDepth * _size, kLyingShift * _size);
        pose.bodyEuler.x = -90.0f;
        switch (animator.GetInteger(HumanAnimation::SleepingNumHash)) {
            case 2:  // curled up on the side
                pose.bodyEuler.y = 85.0f;
                pose.legL.x = pose.legR.x = -60.0f;
                pose.armL.x = pose.armR.x = -70.0f;
                break;
            case 3:  // face down, arms under the pillow
                pose.bodyEuler.y = 180.0f;
                pose.armL.x = pose.armR.x = -165.0f;
                Spread(pose.legL, pose.legR, 8.0f);
                break;
            default:  // on the back, arms beside the body
                Spread(pose.armL, pose.armR, 12.0f);
                break;
        }
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsStumbleHash)) {
        switch (animator.GetInteger(HumanAnimation::StumbleNumHash)) {
            case 2:  // knocked back onto the seat, propped on the hands
                pose.bodyOffset = Vector3(0.0f, -0.36f, 0.0f);
                pose.bodyEuler.x = -35.0f;
                pose.legL.x = pose.legR.x = -85.0f;
                pose.armL.x = pose.armR.x = 35.0f;
                Spread(pose.armL, pose.armR, 20.0f);
                break;
            case 3:  // spun off to the side and toppled over
                pose.bodyOffset = Vector3(0.0f, 0.2f, 0.0f);
                pose.bodyEuler.z = 75.0f;
                pose.bodyEuler.y = 30.0f;
                pose.armL.z = -70.0f;
                pose.armR.z = 120.0f;
                Spread(pose.legL, pose.legR, 15.0f);
                break;
            default:  // flat on the face, arms flung ahead
                pose.bodyOffset = Vector3(0.0f, 0.25f, 0.0f);
                pose.bodyEuler.x = 80.0f;
                pose.armL.x = pose.armR.x = -160.0f;
                pose.legL.x = pose.legR.x = 15.0f;
                break;
        }
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsClimbHash)) {
        const float reach = 25.0f * std::sin(_climbPhase);
        pose.bodyEuler.x = 8.0f;
        pose.armL.x = -150.0f + reach;
        pose.armR.x = -150.0f - reach;
        pose.legL.x = -35.0f - reach;
        pose.legR.x = -35.0f + reach;
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsJumpHash)) {
        pose.bodyEuler.x = 5.0f;
        pose.armL.x = pose.armR.x = -150.0f;
        Spread(pose.armL, pose.armR, 25.0f);
        pose.legL.x = -50.0f;
        pose.legR.x = -20.0f;
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsVipAngryHash)) {
        // Stamping and waving both arms.
        const float flail = 25.0f * Wave(t, 1.4f);
        pose.bodyEuler.x = 10.0f;
        pose.bodyEuler.y = 10.0f * Wave(t, 3.0f);
        pose.bodyOffset.y = 0.04f * std::fabs(Wave(t, 2.0f));
        pose.armL.x = -135.0f + flail;
        pose.armR.x = -135.0f - flail;
        Spread(pose.armL, pose.armR, 30.0f);
        pose.legL.x = -20.0f * std::max(0.0f, Wave(t, 2.0f));
        pose.legR.x = -20.0f * std::max(0.0f, -Wave(t, 2.0f));
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsAngryHash)) {
        // Fists up and shaking, hopping with rage.
        const float shake = 15.0f * Wave(t, 4.0f);
        pose.bodyEuler.y = 8.0f * Wave(t, 2.5f);
        pose.bodyOffset.y = 0.05f * std::fabs(Wave(t, 1.6f));
        pose.armL.x = -150.0f + shake;
        pose.armR.x = -150.0f - shake;
        Spread(pose.armL, pose.armR, 15.0f);
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsTipHash)) {
        // A little bow, the right hand held out with the tip.
        pose.bodyEuler.x = 12.0f;
        pose.armR.x = -95.0f;
        pose.armR.z = 10.0f * Wave(t, 1.0f);
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsVipIdleHash)) {
        // Hands on the hips, looking about and tapping a foot.
        pose.bodyEuler.y = 6.0f * Wave(t, 0.4f);
        pose.armL.x = pose.armR.x = -10.0f;
        Spread(pose.armL, pose.armR, 40.0f);
        pose.legR.x = -12.0f * std::max(0.0f, Wave(t, 1.2f));
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsShakingTreeHash)) {
        pose.armL.x = pose.armR.x = -140.0f + 12.0f * Wave(t, 2.5f);
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsMowingHash) || animator.GetBool(HumanAnimation::IsSowingHash)) {
        pose.armL.x = pose.armR.x = -45.0f;
        return pose;
    }
    if (animator.GetBool(HumanAnimation::IsItemHash)) {
        // Both arms forward under the load, a little in towards each other.
        pose.armL.x = pose.armR.x = -80.0f;
        Spread(pose.armL, pose.armR, -6.0f);
    }
    return pose;
}

void CharacterLook::Pose::Apply(engine::Animator& animator, float deltaTime) {
    engine::Transform* model = _model.Get();
    engine::Transform* armL = _armL.Get();
    engine::Transform* armR = _armR.Get();
    engine::Transform* legL = _legL.Get();
    engine::Transform* legR = _legR.Get();
    if (!model || !armL || !armR || !legL || !legR) return;

    const float dt = std::max(deltaTime, 0.0f);
    _time += dt;
    const float speed = std::max(animator.GetFloat(HumanAnimation::SpeedHash), 0.0f);
    const float multiplier = animator.GetFloat(HumanAnimation::WalkingSpeedMultiplierHash);
    const bool busy =
        animator.GetBool(HumanAnimation::IsSleepingHash) || animator.GetBool(HumanAnimation::IsStumbleHash) ||
        animator.GetBool(HumanAnimation::IsClimbHash) || animator.GetBool(HumanAnimation::IsJumpHash);
    const PoseState target = Target(animator);
    // Any state that holds the arms lets them swing only a little with the steps.
    const bool armsHeld = target.armL != Vector3(0.0f) || target.armR != Vector3(0.0f);

    const float blend = 1.0f - std::exp(-kBlendRate * dt);
    const float walkTarget = busy || speed < kStandingSpeed ? 0.0f : std::min(speed / kFullStrideSpeed, 1.0f);
    _walkWeight += (walkTarget - _walkWeight) * blend;
    _swingWeight += ((armsHeld ? 0.15f : 1.0f) - _swingWeight) * blend;
    _held = Lerp(_held, target, blend);

    // Steps quicken with the speed; the multiplier scales them when the model is given one.
    const float cadence = (kCadenceAtRest + kCadencePerSpeed * std::min(speed, kCadenceSpeedCap)) *
                          (multiplier > 0.0f ? multiplier : 1.0f);
    if (walkTarget > 0.0f || _walkWeight > 0.01f)
        _walkPhase = std::fmod(_walkPhase + dt * cadence * kTwoPi, kTwoPi);
    const float climbSpeed = animator.GetFloat(HumanAnimation::ClimbSpeedHash);
    _climbPhase = std::fmod(_climbPhase + dt * std::fabs(climbSpeed) * 1.5f * kTwoPi, kTwoPi);

    PoseState pose = _held;
    const float swing = std::sin(_walkPhase);
    const float legSwing = kLegSwing * _walkWeight * swing;
    const float armSwing = kArmSwing * _walkWeight * _swingWeight * swing;
    pose.legL.x += legSwing;
    pose.legR.x -= legSwing;
    pose.armL.x -= armSwing;
    pose.armR.x += armSwing;
    // Highest twice a stride, when the legs pass each other.
    pose.bodyOffset.y += kBob * _walkWeight * (0.5f + 0.5f * std::cos(2.0f * _walkPhase));

    model->SetLocalPosition(_restPosition + _restRotation * pose.bodyOffset);
    model->SetLocalRotation(_restRotation * BodyRotation(pose.bodyEuler));
    armL->SetLocalRotation(engine::Euler(pose.armL));
    armR->SetLocalRotation(engine::Euler(pose.armR));
    legL->SetLocalRotation(engine::Euler(pose.legL));
    legR->SetLocalRotation(engine::Euler(pose.legR));
}

}  // namespace scene
