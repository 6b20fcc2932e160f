#pragma once

#include <memory>
#include <vector>

#include "engine/anim/PoseDriver.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace scene {

struct StageLooks;

// The people of the motel: a low-poly human put together from the stage's unit shapes (body,
// head with hair, eyes and nose, two arms and two legs on shoulder and hip pivots), with an
// Animator that carries every parameter HumanAnimation sets and a pose driver that moves the
// limbs from them. Twenty guests on screen stay cheap: the driver writes five transforms per
// person and frame (the model and the four limb pivots).
class CharacterLook {
public:
    enum class Headwear { None, Cap, TopHat };

    // The colours of one kind of person.
    struct Scheme {
        std::shared_ptr<engine::Material> shirt;  // the "Body" part: the scene tells looks apart by it
        std::shared_ptr<engine::Material> trousers;
        std::shared_ptr<engine::Material> skin;
        std::shared_ptr<engine::Material> hair;
        std::shared_ptr<engine::Material> shoes;
        // A gold touch (tie, hat band): only the VIP has one.
        std::shared_ptr<engine::Material> accent;
        Headwear headwear = Headwear::None;
        std::shared_ptr<engine::Material> headwearColor;
        // A carrier's backpack (the character's, an assistant's); none for guests.
        std::shared_ptr<engine::Material> backpack;
        // Uniform scale of the whole person (the VIP stands a little taller).
        float size = 1.0f;
    };

    // The schemes of a stage, made once per scene load with the stage's looks and shared by
    // every copy.
    struct Palette {
        static std::shared_ptr<const Palette> Make(const StageLooks& looks);

        Scheme player;
        Scheme assistant;
        std::vector<Scheme> guests;  // one per normal guest look
        Scheme vip;
    };

    // The child "Model" of `parent`, a person standing on the parent's origin facing +z, about
    // 1.7 m tall (times the scheme's size): HumanAnimation wired to the model's Animator, the
    // parts named as above, a "Backpack" part (HumanAnimation's backpack) when the scheme has
    // one. Returns the model.
    static engine::GameObject* Build(engine::GameObject& parent, const StageLooks& looks,
                                     const Scheme& scheme);

    // Height of a bed's mattress top above the sleeper's origin: a sleeping person lies there.
    static constexpr float LyingHeight = 0.6f;

    // The limbs' angles and the whole body's offset and turn: what the driver writes.
    struct PoseState {
        engine::Vector3 bodyOffset{0.0f};
        // Degrees: x pitches forward, y turns about the body's own long axis (applied first), z tips
        // it over to its right.
        engine::Vector3 bodyEuler{0.0f};
        engine::Vector3 armL{0.0f}, armR{0.0f}, legL{0.0f}, legR{0.0f};
    };

    // Moves the model and its limb pivots from the animator's parameters: a walk with bob and
    // swing that follow "Speed", arms held forward while carrying, climbing, jumping, three
    // falls by "Stumble Num", lying asleep in the pose of "Sleeping Num", the angry guest, the
    // waiting, angry and tipping VIP. Changes of pose blend in over a fraction of a second.
    class Pose final : public engine::PoseDriver {
    public:
        Pose(engine::Transform& model, engine::Transform& armL, engine::Transform& armR,
             engine::Transform& legL, engine::Transform& legR);

        void Apply(engine::Animator& animator, float deltaTime) override;

    private:
        PoseState Target(engine::Animator& animator) const;

        engine::Ref<engine::Transform> _model, _armL, _armR, _legL, _legR;
        engine::Vector3 _restPosition;
        engine::Quaternion _restRotation;
        float _size = 1.0f;  // the person's scale: a taller one lies further along its bed
        PoseState _held;     // the blended, non-swinging part of the pose
        float _walkWeight = 0.0f;
        float _swingWeight = 0.0f;  // how freely the arms swing: less while carrying or busy
        float _walkPhase = 0.0f;
        float _climbPhase = 0.0f;
        float _time = 0.0f;
    };
};

}  // namespace scene
