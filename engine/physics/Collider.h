#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderNative;
struct ColliderShape;

// The shape of an object for the physics: solid, or a trigger volume that reports contacts
// (OnTriggerEnter / Stay / Exit) instead of pushing. The collider's tag and layer are those of
// its object; its switch is the component's Enabled(). The object's Transform places it, with
// its scale, every physics step; a collider on an object with a Rigidbody, or below one,
// belongs to that body and moves with it.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    // Takes effect at the next physics step.
    void SetIsTrigger(bool isTrigger);

    // The nearest Rigidbody on this object or above it, if it is switched on; else none.
    Rigidbody* AttachedRigidbody() const;

    // The world-space box around the collider as its object stands now. A collider that is
    // switched off, or on an inactive object, has an empty box at its object's position.
    Bounds GetBounds() const;

    // How much the surface holds a body sliding over it (0: ice). Two surfaces in contact rub
    // with the product of their frictions. A body made of several colliders rubs with the
    // friction of its first solid one.
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    // How much of a hit bounces back (0: none, 1: all); combined as a product too.
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // Colliders are told apart and ordered by when they were made; trigger contacts of one step
    // are delivered in this order.
    std::uint64_t CreationIndex() const { return _creationIndex; }

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A shape parameter changed: the shape is rebuilt at the next physics step.
    void MarkShapeDirty() { _shapeDirty = true; }
    // The shape in the object's own frame with `lossyScale` applied, centred on LocalCenter().
    virtual std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossyScale) const = 0;
    virtual Vector3 LocalCenter() const { return Vec3::zero; }
    // Changes when the source of the shape changes behind the collider's back (a mesh edited).
    virtual std::uint64_t ShapeSourceVersion() const { return 0; }
    // May the shape be part of a moving (non-kinematic) body? Concave meshes may not.
    virtual bool SupportsDynamicBody() const { return true; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;

    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;
    bool _shapeDirty = true;
    std::uint64_t _creationIndex;
    PhysicsWorld* _world = nullptr;  // set while registered
    std::unique_ptr<ColliderNative> _native;
};

}  // namespace engine
