/*
 * Keeps two Bullet worlds in line with the scene: a dynamics world, where bodies move against
 * solid colliders, and a query world, which holds the live colliders for casts, overlap tests and
 * trigger contacts. A physics step copies the scene into Bullet, simulates once, writes the moved
 * bodies back to their transforms and then delivers trigger events. Casts and overlap tests run
 * the same copying first with a zero time step, so they see the scene as it is now. Registering
 * only marks a component dirty, and Bullet hears of it at the next sync. Both component lists stay
 * in creation order, which the lookups and the order of events rely on.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Folds local poses upwards from the transform, stopping before the ancestor. A null ancestor, or
// one that is not above the transform, lets the walk reach the root and so gives the world pose.
// For example, a child at x = 1 under an unrotated parent at x = 5 with scale 2 ends at 2 * 1 + 5
// = 7. Scale is kept as three factors multiplied per axis, so no shear is carried.
Pose PoseRelativeTo(const Transform& transform, const Transform* ancestor) {
    Pose pose;
    if (&transform == ancestor) return pose;
    pose.position = transform.LocalPosition();
    pose.rotation = transform.LocalRotation();
    pose.scale = transform.LocalScale();
    for (const Transform* at = transform.Parent(); at && at != ancestor; at = at->Parent()) {
        const Quaternion rotation = at->LocalRotation();
        const Vector3 scale = at->LocalScale();
        pose.position = rotation * (scale * pose.position) + at->LocalPosition();
        // Normalised at each level so that rounding errors do not pile up down a deep hierarchy.
        pose.rotation = glm::normalize(rotation * pose.rotation);
        pose.scale = scale * pose.scale;
    }
    return pose;
}

// The cache holds one link for each transform from this one to the root, with the local values
// last seen. The stored pose is reused only if the whole chain matches; otherwise the links and
// the pose are rebuilt together. The comparison is by bits, so a change from 0.0 to -0.0 counts as
// a change, while an unchanged NaN does not force a rebuild.
Pose CachedWorldPose(const Transform& transform, PoseCache& cache) {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::size_t depth = 0;
    bool unchanged = cache.valid;
    for (const Transform* at = &transform; at && unchanged; at = at->Parent(), ++depth) {
        // The chain is now longer than the cached one, as after the root was given a parent.
        if (depth >= cache.links.size()) {
            unchanged = false;
            break;
        }
        const PoseLink& link = cache.links[depth];
        unchanged = link.transform == at && same(link.position, at->LocalPosition()) &&
                    same(link.rotation, at->LocalRotation()) && same(link.scale, at->LocalScale());
    }
    // The depth test catches a chain that became shorter: with three links cached and the object
    // now at the root, the loop ends after one matching link, and 1 != 3 forces the rebuild.
    if (unchanged && depth == cache.links.size()) return cache.pose;
    cache.links.clear();
    for (const Transform* at = &transform; at; at = at->Parent()) {
        cache.links.push_back({at, at->LocalPosition(), at->LocalRotation(), at->LocalScale()});
    }
    cache.pose = PoseRelativeTo(transform, nullptr);
    cache.valid = true;
    return cache.pose;
}

namespace {

// Two colliders' contact, named by their creation indexes (first < second), so that sorting
// the pairs gives the order of delivery.
struct PairKey {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// Gives the same key whichever way round the pair comes: indexes 7 and 3 yield {3, 7} in both
// orders. The contact lists depend on this to recognise a pair from one step to the next.
PairKey KeyOf(const Collider& a, const Collider& b) {
    const auto x = a.CreationIndex();
    const auto y = b.CreationIndex();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// Only for objects whose user pointer is a Collider, namely the static and the query objects set
// up in SyncCollider. A btRigidBody here carries its Rigidbody instead, so it must not be passed
// in. An object without a user pointer, such as the probe of OverlapSphere, gives null.
Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

// Layers index a table of 32 rows and are used as shift counts on 32-bit values, so anything
// outside 0 to 31 has to be stopped before it gets there.
void CheckLayer(int layer, const char* argument) {
    if (layer < 0 || layer > 31) {
        throw ArgumentOutOfRangeException(argument,
                                          "physics layers are 0 to 31, got " + std::to_string(layer));
    }
}

// Builds a per-axis multiplier, 0 for a frozen axis and 1 for a free one. The same vector serves
// as Bullet's linear or angular factor and as a mask on velocities, so freezing only y gives (1,
// 0, 1).
btVector3 AxisFactors(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
    return {HasConstraints(constraints, x) ? 0.0f : 1.0f, HasConstraints(constraints, y) ? 0.0f : 1.0f,
            HasConstraints(constraints, z) ? 0.0f : 1.0f};
}

btVector3 LinearFactors(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return AxisFactors(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ);
}

btVector3 AngularFactors(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return AxisFactors(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ);
}

// Bullet damps by v *= (1 - d)^dt; our drag divides by (1 + drag * dt) each step.
float DampingFor(float drag, float dt) {
    // Also keeps the division by dt below away from zero.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.5, 1.5^-2 is about
    // 0.444, so d is about 0.556; Bullet then applies 0.444^0.5 = 0.667, which is 1 / 1.5.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Placement of a collider's shape: its object's pose moved to the collider's centre.
btTransform ShapePlacement(const Pose& pose, const Vector3& center) {
    // A Bullet transform has no scale, so the centre offset is scaled here, before it is rotated;
    // the shape itself is built at the same scale. A centre at y = 1 on an unrotated object at y =
    // 3 with scale 2 lands at y = 5.
    return btTransform(ToBullet(pose.rotation),
                       ToBullet(pose.position + pose.rotation * (center * pose.scale)));
}

// Reduces a narrow-phase test of one pair to yes or no. Bullet may report points that are still a
// small gap apart, so only a distance of zero or less counts as touching.
struct TouchTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0.0f) touching = true;
        return 0.0f;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorldImpl {
    // Only pairs that can make a trigger contact enter the query world's pair list: at least
    // one trigger, at least one body, not both of the same body, layers that collide.
    struct TriggerPairFilter : btOverlapFilterCallback {
        PhysicsWorldImpl* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            const Collider* a = ColliderOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
            const Collider* b = ColliderOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
            return a && b && world->CanTouch(*a->_native, *b->_native);
        }
    };

    // Solid pairs: layers that collide, and at least one side that moves under the physics
    // (fixed and kinematic things never push each other, so their pairs are not even looked at).
    struct SolidPairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            // A filter callback replaces Bullet's own group and mask test, so the test is repeated
            // here. Both sides must accept each other.
            if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
                (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
                return false;
            }
            const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
            return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
        }
    };

    explicit PhysicsWorldImpl(PhysicsWorld& owner) : owner(owner) {
        // All bits set: at the start each layer collides with all layers, itself included.
        collides.fill(0xFFFFFFFFu);
        dynamics.setGravity(ToBullet(gravity));
        // Push bodies out of whatever they sank into without adding that push to their velocity:
        // otherwise a body that hits a wall drifts back from it for good.
        dynamics.getSolverInfo().m_splitImpulse = 1;
        // Bullet splits the impulse only for contacts at least as deep as this threshold. Zero
        // makes shallow penetrations take the split path too.
        dynamics.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        dynamics.getPairCache()->setOverlapFilterCallback(&solidFilter);
        // Only moving things need their boxes refreshed each step: the fixed colliders sleep,
        // and we move a fixed collider's box ourselves when it is moved.
        dynamics.setForceUpdateAllAabbs(false);
        // The filter asks this world about layers and bodies, so it needs the pointer before the
        // first collider is added.
        filter.world = this;
        query.getPairCache()->setOverlapFilterCallback(&filter);
    }

    // A negative layer collides with nothing, and is turned away before it can become an index or
    // a shift count. The upper limit of 31 is left to the caller.
    bool Collides(int a, int b) const { return a >= 0 && b >= 0 && ((collides[a] >> b) & 1u) != 0; }

    // Judges by the trigger flag, layer and body recorded at the last sync, not by the components'
    // present values, so the answer fits what the query world holds. The order of the arguments
    // does not matter, because the layer table is kept symmetric.
    bool CanTouch(const ColliderNative& a, const ColliderNative& b) const {
        if (!a.trigger && !b.trigger) return false;
        if (!a.body && !b.body) return false;
        if (a.body && a.body == b.body) return false;
        return Collides(a.layer, b.layer);
    }

    // What a query may report: a collider on a layer of the mask, triggers only when asked for.
    static bool QueryAccepts(const btBroadphaseProxy* proxy, std::uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
        const Collider* collider = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!collider) return false;
        const ColliderNative& n = *collider->_native;
        // Bit n of the mask stands for layer n: a mask of 5 (binary 101) lets through layers 0 and
        // 2.
        if (n.layer < 0 || ((layerMask >> n.layer) & 1u) == 0) return false;
        return !n.trigger || triggers == QueryTriggerInteraction::Collide;
    }

    // Binary search, which relies on the list staying in creation order. Null means the collider
    // is no longer registered; this is how a contact kept as a pair of indexes outlives its
    // colliders without a dangling pointer.
    Collider* Lookup(std::uint64_t creationIndex) const {
        auto it = std::lower_bound(
            colliders.begin(), colliders.end(), creationIndex,
            [](const Collider* c, std::uint64_t index) { return c->CreationIndex() < index; });
        return it != colliders.end() && (*it)->CreationIndex() == creationIndex ? *it : nullptr;
    }

    // Still taking part: registered here, switched on, on an active object not being destroyed.
    bool Live(const Collider* collider) const {
        // Parking happens only during a sync, so the pending-destroy state is asked for directly
        // as well; that catches an object a callback destroyed since then.
        return collider && collider->_world == &owner && !collider->_native->parked &&
               collider->IsActiveAndEnabled() && !collider->GetGameObject()->IsPendingDestroy();
    }

    // The nearest registered body at or above the collider's object (none if that one is
    // parked). Kept per collider until the hierarchy or the set of bodies changes.
    Rigidbody* BodyAbove(const Collider& collider) {
        ColliderNative& n = *collider._native;
        // The stored answer holds as long as the epoch stands still, which saves the walk up the
        // hierarchy on most syncs. Whatever changes parents or the set of bodies must therefore
        // move the epoch on.
        if (n.bodyAboveEpoch != hierarchyEpoch) {
            n.bodyAbove = nullptr;
            // Starts at the collider's own object, so a body beside the collider wins over one
            // further up.
            for (const Transform* at = collider.GetTransform(); at; at = at->Parent()) {
                auto it = bodyOf.find(at->GetGameObject());
                if (it != bodyOf.end()) {
                    n.bodyAbove = it->second;
                    break;
                }
            }
            n.bodyAboveEpoch = hierarchyEpoch;
        }
        // Parking does not move the epoch on, so it is tested at each call instead of being part
        // of the stored answer.
        return n.bodyAbove && !n.bodyAbove->_native->parked ? n.bodyAbove : nullptr;
    }

    // Forgets the collider's contacts, so the next step finds nothing to end and sends no Exit for
    // them. Erasing keeps the remaining pairs sorted, as the binary searches in
    // DeliverTriggerContacts need.
    void DropOverlaps(const Collider& collider) {
        const auto index = collider.CreationIndex();
        std::erase_if(overlaps,
                      [index](const PairKey& key) { return key.first == index || key.second == index; });
    }

    // --- Bullet membership ---

    void RemoveFromQuery(ColliderNative& n) {
        // The flag mirrors whether Bullet holds the object, so removal can be repeated and is
        // skipped for something never added. The two removals below work the same way.
        if (!n.inQueryWorld) return;
        query.removeCollisionObject(&n.queryObject);
        n.inQueryWorld = false;
    }

    void RemoveStatic(ColliderNative& n) {
        if (!n.inDynamicsWorld) return;
        dynamics.removeCollisionObject(&n.staticObject);
        n.inDynamicsWorld = false;
    }

    void RemoveBody(RigidbodyNative& n) {
        if (!n.inWorld) return;
        dynamics.removeRigidBody(n.body.get());
        n.inWorld = false;
    }

    // Bullet sorts a body into static, kinematic or moving when it is added, by its flags and
    // mass; so both are set first, every time.
    void AddBody(Rigidbody& body) {
        // The body must be out of the world when this is called; callers go through RemoveBody
        // first.
        RigidbodyNative& n = *body._native;
        btRigidBody& rb = *n.body;
        int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (n.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        if (n.kinematic) {
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            // Without child shapes there is nothing to take an inertia from, so the body turns
            // like a solid sphere of radius 1, whose inertia is 2/5 of its mass: mass 10 gives 4
            // about each axis.
            if (n.compound) {
                n.compound->calculateLocalInertia(body._mass, inertia);
            } else {
                inertia.setValue(0.4f * body._mass, 0.4f * body._mass, 0.4f * body._mass);
            }
            rb.setMassProps(body._mass, inertia);
        }
        rb.updateInertiaTensor();
        // Remembered so that SyncBodyMotion can tell when the component's mass has changed since
        // the body was added.
        n.mass = body._mass;
        const int layer = std::max(n.layer, 0);
        // The group is the single bit of the body's layer and the mask is that layer's row of the
        // table. Bullet copies both at this moment, so a later change of layer or table needs the
        // body taken out and added again.
        dynamics.addRigidBody(&rb, static_cast<int>(1u << layer), static_cast<int>(collides[layer]));
        // Bodies never fall asleep: the game sets velocities every step and expects them used.
        rb.forceActivationState(DISABLE_DEACTIVATION);
        n.inWorld = true;
    }

    // Gives the body the compound of its current children (or the empty shape).
    void RebuildCompound(Rigidbody& body) {
        RigidbodyNative& n = *body._native;
        const bool wasInWorld = n.inWorld;
        // Taken out before its shape changes, because the world keeps a box and contacts that were
        // worked out from the old shape.
        RemoveBody(n);
        std::unique_ptr<btCompoundShape> compound;
        if (!n.children.empty()) {
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n.children.size()));
            for (const CompoundChild& child : n.children) compound->addChildShape(child.local, child.shape);
            // The body is pointed at the new compound while the old one is still alive; the move
            // into n.compound below frees the old one.
            n.body->setCollisionShape(compound.get());
        } else {
            n.body->setCollisionShape(&n.empty);
        }
        n.compound = std::move(compound);
        // A body has one friction and one bounciness, taken from its first child. Children arrive
        // in collider creation order, so the oldest solid collider decides for the whole body.
        const Collider* first = n.children.empty() ? nullptr : n.children.front().collider;
        n.body->setFriction(first ? first->Friction() : 0.6f);
        n.body->setRestitution(first ? first->Bounciness() : 0.0f);
        if (wasInWorld) AddBody(body);
    }

    // --- bringing Bullet in line with the scene ---

    void Sync(float dt) {
        // Read and cleared in one go: whichever sync comes first, from a step or from a query,
        // re-adds everything with the new layer table.
        const bool matrixChanged = std::exchange(this->matrixChanged, false);
        movedWithBodies.clear();
        // The order of the three passes matters. The first works out each body's pose and empties
        // its list of pending children, the second reads that pose and fills the list, and the
        // third compares the list with the compound in use.
        for (Rigidbody* body : bodies) SyncBodyMembership(*body, matrixChanged);
        for (Collider* collider : colliders) SyncCollider(*collider, matrixChanged);
        for (Rigidbody* body : bodies) SyncBodyMotion(*body, dt);
        // Only now, after the motion pass has replaced compounds whose children changed, may the
        // old shapes go.
        retiredShapes.clear();
    }

    void SyncBodyMembership(Rigidbody& body, bool matrixChanged) {
        RigidbodyNative& n = *body._native;
        GameObject& object = *body.GetGameObject();
        if (object.IsPendingDestroy()) {
            // A parked body stays registered but out of Bullet, and BodyAbove no longer offers it
            // to colliders.
            if (!n.parked) {
                RemoveBody(n);
                n.parked = true;
            }
            return;
        }
        // The object is no longer being destroyed: dirty sends the body through the full re-add
        // below.
        if (n.parked) {
            n.parked = false;
            n.dirty = true;
        }
        if (!n.body) {
            // Mass and inertia here are placeholders that AddBody overwrites. There is no motion
            // state, so poses are passed by setting and reading the world transform directly.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &n.empty, btVector3(1, 1, 1));
            n.body = std::make_unique<btRigidBody>(info);
            n.body->setUserPointer(&body);
            n.dirty = true;
        }
        // World pose of this sync; SyncCollider uses its scale to place children, and
        // SyncBodyMotion compares it with the previous one.
        n.current = PoseRelativeTo(*body.GetTransform(), nullptr);
        const int layer = object.Layer();
        // Bullet fixes a body's kind, group and mask when it is added, so a change in any of these
        // means removing and adding it again.
        if (n.dirty || matrixChanged || layer != n.layer || body._isKinematic != n.kinematic) {
            RemoveBody(n);
            n.kinematic = body._isKinematic;
            n.layer = layer;
            // Makes SyncBodyMotion place the body from its transform instead of keeping the pose
            // Bullet had.
            n.poseValid = false;
            n.dirty = false;
            AddBody(body);
        }
        // Refilled from scratch by the colliders in the next pass, so a collider that left the
        // body drops out by not reporting.
        n.pendingChildren.clear();
    }

    void SyncCollider(Collider& collider, bool matrixChanged) {
        ColliderNative& n = *collider._native;
        GameObject& object = *collider.GetGameObject();
        if (object.IsPendingDestroy()) {
            // Leaves the world at once; its contacts end without an Exit.
            if (!n.parked) {
                RemoveFromQuery(n);
                RemoveStatic(n);
                n.parked = true;
                n.role = ColliderRole::None;
                DropOverlaps(collider);
            }
            return;
        }
        if (n.parked) {
            n.parked = false;
            n.dirty = true;
        }

        const Transform& transform = *collider.GetTransform();
        const Pose pose = CachedWorldPose(transform, n.poseCache);
        bool reshaped = false;
        // Shapes are built at a given world scale, so a new scale needs a new shape, while a
        // change of position or rotation does not.
        if (!n.shape || collider._shapeDirty || n.builtScale != pose.scale ||
            n.builtSourceVersion != collider.ShapeSourceVersion()) {
            // Both worlds let go of the object first, since they hold boxes and contacts worked
            // out from the old shape; it is added back further down.
            RemoveFromQuery(n);
            RemoveStatic(n);
            // A body's compound may still point at the old shape until it is rebuilt below.
            if (n.shape) retiredShapes.push_back(std::move(n.shape));
            n.shape = collider.BuildShape(pose.scale);
            n.builtScale = pose.scale;
            n.builtSourceVersion = collider.ShapeSourceVersion();
            collider._shapeDirty = false;
            n.queryObject.setCollisionShape(n.shape->shape.get());
            // A new version makes the touch result remembered from the last step count as stale.
            ++n.placementVersion;
            n.staticObject.setCollisionShape(n.shape->shape.get());
            reshaped = true;
        }

        Rigidbody* body = BodyAbove(collider);
        const bool trigger = collider._isTrigger;
        const int layer = object.Layer();
        // Triggers never enter the dynamics world, so they push nothing. A solid collider becomes
        // part of the body above it, or a static object if there is none.
        ColliderRole role = trigger ? ColliderRole::None
                            : body  ? ColliderRole::CompoundChild
                                    : ColliderRole::Static;
        if (role == ColliderRole::CompoundChild && !body->_isKinematic && !collider.SupportsDynamicBody()) {
            // One warning per collider, since this point is reached at each sync.
            if (!n.warnedDynamicMesh) {
                Log::Warning("physics",
                             "the mesh collider on '" + object.Name() +
                                 "' cannot move with a non-kinematic body; it is left out of the body");
                n.warnedDynamicMesh = true;
            }
            role = ColliderRole::None;
        }
        // Things Bullet or the pair filter took in when the object was added; a change in one of
        // them needs a re-add, while a plain move only needs a new transform and box.
        const bool membershipChanged = n.dirty || reshaped || matrixChanged || trigger != n.trigger ||
                                       layer != n.layer || body != n.body;
        const bool moved = !n.poseValid || pose != n.pose;
        const bool placed = membershipChanged || moved || !n.inQueryWorld ||
                            (role == ColliderRole::Static && !n.inDynamicsWorld);
        // The placement is worked out only if one of the branches below will use it; otherwise the
        // default transform is never read.
        const btTransform placement = placed ? ShapePlacement(pose, collider.LocalCenter()) : btTransform();

        // The dynamics world: a solid collider without a body stands there as a static object.
        if (role == ColliderRole::Static) {
            if (membershipChanged || !n.inDynamicsWorld) {
                RemoveStatic(n);
                n.staticObject.setWorldTransform(placement);
                n.staticObject.setFriction(collider._friction);
                n.staticObject.setRestitution(collider._bounciness);
                n.staticObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                // Asleep, so the world leaves its box alone; we move it ourselves when it moves.
                n.staticObject.forceActivationState(ISLAND_SLEEPING);
                n.staticObject.setUserPointer(&collider);
                dynamics.addCollisionObject(&n.staticObject, static_cast<int>(1u << layer),
                                            static_cast<int>(collides[layer]));
                // Its box with the contact margin, as every later update makes it.
                dynamics.updateSingleAabb(&n.staticObject);
                n.inDynamicsWorld = true;
            } else if (moved) {
                n.staticObject.setWorldTransform(placement);
                dynamics.updateSingleAabb(&n.staticObject);
            }
        } else {
            // A collider that became a trigger or joined a body must not stay behind as a static
            // obstacle.
            RemoveStatic(n);
        }
        if (role == ColliderRole::CompoundChild) {
            RigidbodyNative& b = *body->_native;
            // The relative pose leaves out the body's own scale, so the position is multiplied by
            // it below, while the centre takes the full world scale. With body scale 2, a child at
            // x = 1 of scale 1 and a centre at x = 0.5, the shape sits at 2 * 1 + 0.5 * 2 = 3 from
            // the body.
            const Pose relative = PoseRelativeTo(transform, body->GetTransform());
            CompoundChild child;
            child.collider = &collider;
            child.shape = n.shape->shape.get();
            child.local = btTransform(ToBullet(relative.rotation),
                                      ToBullet(b.current.scale * relative.position +
                                               relative.rotation * (collider.LocalCenter() * pose.scale)));
            b.pendingChildren.push_back(child);
        }

        // The query world holds every live collider.
        if (membershipChanged || !n.inQueryWorld) {
            // The pair filter is asked when a pair of boxes forms, and it reads the trigger flag,
            // layer and body. So these are written while the collider is out of the world, before
            // addCollisionObject can form new pairs.
            RemoveFromQuery(n);
            n.trigger = trigger;
            n.layer = layer;
            n.body = body;
            n.queryObject.setWorldTransform(placement);
            n.queryObject.setUserPointer(&collider);
            query.addCollisionObject(&n.queryObject);
            ++n.placementVersion;
            n.inQueryWorld = true;
        } else if (moved) {
            n.queryObject.setWorldTransform(placement);
            query.updateSingleAabb(&n.queryObject);
            ++n.placementVersion;
        }
        n.role = role;
        n.pose = pose;
        n.poseValid = true;
        n.dirty = false;
        // Colliders whose body may move in this step: WriteBack has to place them again. A
        // kinematic body without a target stays put, so its colliders are left out.
        if (body && (!body->_isKinematic || body->_targetPosition || body->_targetRotation)) {
            movedWithBodies.push_back(&collider);
        }
    }

    void SyncBodyMotion(Rigidbody& body, float dt) {
        RigidbodyNative& n = *body._native;
        if (n.parked || !n.body) return;
        btRigidBody& rb = *n.body;

        // Rebuilding takes the body out of the world and back, so it is done only when the list of
        // children really differs.
        if (n.pendingChildren != n.children) {
            n.children = n.pendingChildren;
            RebuildCompound(body);
        }
        // A rebuild just above has already recorded the new mass through AddBody, so this does not
        // add the body twice.
        if (n.mass != body._mass) {
            RemoveBody(n);
            AddBody(body);
        }

        const btVector3 linear = LinearFactors(body._constraints);
        const btVector3 angular = AngularFactors(body._constraints);
        rb.setLinearFactor(linear);
        rb.setAngularFactor(angular);
        // With this flag the world does not overwrite the gravity set on the next line, which
        // differs from body to body.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(body._useGravity && !n.kinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
        // A sync made for a query passes zero and leaves the damping of the last step in place.
        if (dt > 0.0f) rb.setDamping(DampingFor(body._drag, dt), DampingFor(body._angularDrag, dt));

        const Pose& pose = n.current;
        if (n.kinematic) {
            const btTransform target(ToBullet(body._targetRotation.value_or(pose.rotation)),
                                     ToBullet(body._targetPosition.value_or(pose.position)));
            // Bullet derives a kinematic body's velocity from the gap between its interpolation
            // transform and this one. Normally only this one is set, so that the velocity carries
            // over to the bodies it pushes.
            rb.setWorldTransform(target);
            // A kinematic body that just arrived does not sweep from wherever it was before.
            if (!n.poseValid) rb.setInterpolationWorldTransform(target);
        } else {
            // If the scene has not touched the body since the last write-back, Bullet's own
            // transform stands, and rounding from the trip through the hierarchy is not fed back.
            // Otherwise position and rotation are chosen separately: a requested target first,
            // then Bullet's value if the scene's is unchanged, then the scene's. Moving only the
            // position thus keeps Bullet's exact rotation.
            if (body._targetPosition || body._targetRotation || !n.poseValid || pose != n.pose) {
                const btTransform& now = rb.getWorldTransform();
                const btTransform target(
                    body._targetRotation                                ? ToBullet(*body._targetRotation)
                    : (n.poseValid && pose.rotation == n.pose.rotation) ? now.getRotation()
                                                                        : ToBullet(pose.rotation),
                    body._targetPosition                                ? ToBullet(*body._targetPosition)
                    : (n.poseValid && pose.position == n.pose.position) ? now.getOrigin()
                                                                        : ToBullet(pose.position));
                rb.setWorldTransform(target);
                rb.setInterpolationWorldTransform(target);
            }
            // The component's velocity is the one that counts, so what the game wrote since the
            // last step takes effect here. Multiplying by the factors clears the frozen axes.
            rb.setLinearVelocity(ToBullet(body._velocity) * linear);
            rb.setAngularVelocity(ToBullet(body._angularVelocity) * angular);
        }
        n.pose = pose;
        n.poseValid = true;
    }

    // --- after the step ---

    void WriteBack() {
        for (Rigidbody* body : bodies) {
            RigidbodyNative& n = *body->_native;
            if (n.parked || !n.inWorld) continue;
            btRigidBody& rb = *n.body;
            Transform& transform = *body->GetTransform();
            if (n.kinematic) {
                body->_velocity = FromBullet(rb.getLinearVelocity());
                body->_angularVelocity = FromBullet(rb.getAngularVelocity());
                // Without a target the transform leads and Bullet follows, so there is nothing to
                // write back.
                if (body->_targetPosition || body->_targetRotation) {
                    const btTransform& placed = rb.getWorldTransform();
                    transform.SetPositionAndRotation(FromBullet(placed.getOrigin()),
                                                     FromBullet(placed.getRotation()));
                    // Read back through the hierarchy rather than copied from Bullet, because
                    // turning a world pose into local values and back can round. The next sync
                    // compares against exactly what it will compute, and so does not take this
                    // write for a move by the game.
                    n.pose = PoseRelativeTo(transform, nullptr);
                }
            } else {
                btTransform placed = rb.getWorldTransform();
                btVector3 velocity = rb.getLinearVelocity();
                btVector3 spin = rb.getAngularVelocity();
                // Frozen axes hold exactly where they were, whatever the solver made of them.
                const btVector3 linear = LinearFactors(body->_constraints);
                btVector3 origin = placed.getOrigin();
                for (int axis = 0; axis < 3; ++axis) {
                    if (linear[axis] == 0.0f) {
                        // The held position was taken in PhysicsStep, just before the simulation.
                        origin[axis] = n.heldPosition[axis];
                        velocity[axis] = 0.0f;
                    }
                }
                placed.setOrigin(origin);
                const btVector3 angular = AngularFactors(body->_constraints);
                // The rotation is put back only when all three axes are frozen. With one or two
                // frozen, the spin about those is cleared and the rotation Bullet reached is kept.
                if (angular.isZero()) {
                    placed.setRotation(n.heldRotation);
                    spin.setZero();
                } else {
                    spin *= angular;
                }
                // The corrected state goes back into Bullet as well, or the next step would start
                // from the uncorrected one.
                rb.setWorldTransform(placed);
                rb.setInterpolationWorldTransform(placed);
                rb.setLinearVelocity(velocity);
                rb.setAngularVelocity(spin);
                body->_velocity = FromBullet(velocity);
                body->_angularVelocity = FromBullet(spin);
                transform.SetPositionAndRotation(FromBullet(placed.getOrigin()),
                                                 FromBullet(placed.getRotation()));
                n.pose = PoseRelativeTo(transform, nullptr);
            }
            // A target lasts for one step; the game has to ask again to keep a body moving this
            // way.
            body->_targetPosition.reset();
            body->_targetRotation.reset();
        }
        // The colliders that rode along with the bodies are found where they are now.
        for (Collider* collider : movedWithBodies) {
            ColliderNative& c = *collider->_native;
            if (collider->_world != &owner || c.parked || !c.inQueryWorld) continue;
            // Done after all bodies have been written, since a collider's world pose depends on
            // the transforms above it. Storing the pose also keeps the next sync from treating
            // this ride as a move.
            c.pose = CachedWorldPose(*collider->GetTransform(), c.poseCache);
            const btTransform placement = ShapePlacement(c.pose, collider->LocalCenter());
            // A body at rest keeps its place to the bit: its box and its contacts stand.
            if (std::memcmp(&placement, &c.queryObject.getWorldTransform(), sizeof placement) == 0) continue;
            c.queryObject.setWorldTransform(placement);
            query.updateSingleAabb(&c.queryObject);
            ++c.placementVersion;
        }
    }

    // --- trigger contacts ---

    void DeliverTriggerContacts() {
        // WriteBack has just moved boxes, so the candidate pairs are brought up to date before
        // they are read.
        query.getBroadphase()->calculateOverlappingPairs(query.getDispatcher());
        std::vector<PairKey>& now = touching;
        now.clear();
        btBroadphasePairArray& pairs = query.getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* objectA = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* objectB = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            Collider* a = ColliderOf(objectA);
            Collider* b = ColliderOf(objectB);
            if (!a || !b || !CanTouch(*a->_native, *b->_native)) continue;
            // Overlapping boxes are only a hint; the shapes themselves must touch. Two colliders
            // that stayed as they were since the last step touch as they did then.
            const PairKey key = KeyOf(*a, *b);
            const Collider& first = a->CreationIndex() < b->CreationIndex() ? *a : *b;
            const Collider& second = &first == a ? *b : *a;
            // The versions are stored in key order, not in the order Bullet lists the two proxies,
            // so they can be compared across steps. If the last step saw versions 4 and 9 and they
            // are still 4 and 9, its answer is reused; 4 and 10 means a new shape test.
            TestedPair tested{key, first._native->placementVersion, second._native->placementVersion, false};
            const auto known =
                std::lower_bound(testedBefore.begin(), testedBefore.end(), key,
                                 [](const TestedPair& pair, const PairKey& k) { return pair.key < k; });
            if (known != testedBefore.end() && known->key == key &&
                known->firstVersion == tested.firstVersion && known->secondVersion == tested.secondVersion) {
                tested.touching = known->touching;
            } else {
                TouchTest touch;
                query.contactPairTest(objectA, objectB, touch);
                tested.touching = touch.touching;
            }
            testedNow.push_back(tested);
            if (tested.touching) now.push_back(key);
        }
        // The next step searches this list by key, so it has to be sorted. Swapping the two
        // vectors keeps their memory for reuse.
        std::sort(testedNow.begin(), testedNow.end(),
                  [](const TestedPair& x, const TestedPair& y) { return x.key < y.key; });
        testedBefore.swap(testedNow);
        testedNow.clear();
        // The set difference and the binary searches below need sorted lists without repeats.
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());

        // From here on `overlaps` is the new state; a collider switched off or destroyed by a
        // callback takes its pairs out of it at once.
        before.swap(overlaps);
        overlaps.assign(now.begin(), now.end());

        ended.clear();
        // Pairs that touched before and no longer do. With {1,2} and {1,3} before, and {1,3} and
        // {1,4} now, {1,2} gets Exit, {1,3} gets Stay and {1,4} gets Enter.
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(ended));
        // Exits first: leaving one bridge piece for the next must end on the new one.
        for (const PairKey& key : ended) Deliver(key, TriggerPhase::Exit);
        // Walks `now`, which callbacks do not alter, and checks each pair against `overlaps`,
        // which they may shrink through DropOverlaps.
        for (const PairKey& key : now) {
            if (!std::binary_search(overlaps.begin(), overlaps.end(), key)) continue;  // ended by a callback
            const bool stays = std::binary_search(before.begin(), before.end(), key);
            Deliver(key, stays ? TriggerPhase::Stay : TriggerPhase::Enter);
        }
    }

    // One event of one pair: to the first collider's object (and its body's object, if that is
    // another one), then to the second's, each told of the other collider. Stops as soon as a
    // callback takes either side out of play.
    void Deliver(const PairKey& key, TriggerPhase phase) {
        // The colliders are looked up afresh for each event, because an earlier callback may have
        // unregistered one of them.
        Collider* a = Lookup(key.first);
        Collider* b = Lookup(key.second);
        if (!Live(a) || !Live(b)) return;
        Engine& engine = a->GetGameObject()->GetEngine();
        auto deliverTo = [&](Collider& self, Collider& other) {
            GameObject* own = self.GetGameObject();
            Rigidbody* body = self._native->body;
            GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
            // If the body sits on the collider's own object, the second target is null and that
            // object hears the event once.
            for (GameObject* target : {own, bodyObject == own ? nullptr : bodyObject}) {
                if (!target) continue;
                // Checked again before each target, since the callback just run may have switched
                // off or destroyed either side.
                if (!Live(&self) || !Live(&other)) return false;
                engine.DispatchTrigger(*target, phase, other);
            }
            return Live(&self) && Live(&other);
        };
        if (deliverTo(*a, *b)) deliverTo(*b, *a);
    }

    PhysicsWorld& owner;
    // Moves on whenever an object changes parent or a body comes or goes.
    std::uint64_t hierarchyEpoch = 1;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Bit b of row a says whether layers a and b collide. Each change is made in both rows, so the
    // table reads the same either way round.
    std::array<std::uint32_t, 32> collides{};
    // Set when the table changes; the next sync consumes it and adds everything again with new
    // masks.
    bool matrixChanged = false;

    // The declaration order matters: the worlds keep pointers to the configuration, dispatchers,
    // broadphases and solver, so these must be built before them. Members are destroyed in reverse
    // order, so the worlds go first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dynamicsDispatcher{&configuration};
    btDbvtBroadphase dynamicsBroadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dynamicsDispatcher, &dynamicsBroadphase, &solver, &configuration};
    btCollisionDispatcher queryDispatcher{&configuration};
    btDbvtBroadphase queryBroadphase;
    btCollisionWorld query{&queryDispatcher, &queryBroadphase, &configuration};
    TriggerPairFilter filter;
    SolidPairFilter solidFilter;

    std::vector<Collider*> colliders;  // registered, by creation index
    std::vector<Rigidbody*> bodies;    // registered, by creation index
    // At most one body per object, which Register enforces; BodyAbove searches it on the way up
    // the hierarchy.
    std::unordered_map<const GameObject*, Rigidbody*> bodyOf;
    std::vector<PairKey> overlaps;  // the trigger contacts of the last step, sorted
    // Kept from step to step so that a step allocates nothing.
    std::vector<PairKey> touching, before, ended;
    // The shape tests of the last step's candidate pairs, sorted, with the placements they saw.
    struct TestedPair {
        PairKey key;
        std::uint64_t firstVersion = 0;
        std::uint64_t secondVersion = 0;
        bool touching = false;
    };
    std::vector<TestedPair> testedBefore, testedNow;
    // Filled anew by each sync and read by WriteBack in the same step.
    std::vector<Collider*> movedWithBodies;
    // Owns shapes replaced during a sync until the compounds that point at them have been rebuilt.
    std::vector<std::unique_ptr<ColliderShape>> retiredShapes;
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<PhysicsWorldImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // The engine takes its objects down before its subsystems, so normally nothing is left; but
    // never leave Bullet pointing into components, nor components pointing at a dead world.
    for (Collider* collider : std::vector<Collider*>(_impl->colliders)) Unregister(*collider);
    for (Rigidbody* body : std::vector<Rigidbody*>(_impl->bodies)) Unregister(*body);
}

// Creates the world on first use, whereas Find only looks and returns null when there is no engine
// or no physics world yet.
PhysicsWorld& PhysicsWorld::Get() {
    Engine& engine = Engine::Current();
    if (auto* world = engine.FindSubsystem<PhysicsWorld>()) return *world;
    return engine.AddSubsystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
    PhysicsWorldImpl& w = *_impl;
    w.Sync(fixedDeltaTime);
    for (Rigidbody* body : w.bodies) {
        RigidbodyNative& n = *body->_native;
        if (!n.inWorld) continue;
        // Taken after the sync, so a pose the game has just set or asked for is the one that
        // frozen axes hold.
        n.heldPosition = n.body->getWorldTransform().getOrigin();
        n.heldRotation = n.body->getWorldTransform().getRotation();
    }
    // Exactly one step of the fixed length: no sub-steps, no interpolation.
    w.dynamics.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    w.WriteBack();
    w.DeliverTriggerContacts();
}

// Colliders search for their body again at the next sync, since the one above them may now be a
// different one.
void PhysicsWorld::OnParentChanged(GameObject&) {
    ++_impl->hierarchyEpoch;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    auto& collides = _impl->collides;
    // Both rows are changed to keep the table symmetric: ignoring layers 2 and 5 clears bit 5 of
    // row 2 and bit 2 of row 5. The call also works for a layer against itself.
    const auto bit1 = 1u << layer1;
    const auto bit2 = 1u << layer2;
    if (ignore) {
        collides[layer1] &= ~bit2;
        collides[layer2] &= ~bit1;
    } else {
        collides[layer1] |= bit2;
        collides[layer2] |= bit1;
    }
    // Takes effect in Bullet at the next sync. Trigger contacts between layers now ignored end
    // with an Exit in the next step.
    _impl->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    // Reads the table itself, so a change shows here at once, before any sync has run.
    return !_impl->Collides(layer1, layer2);
}

Vector3 PhysicsWorld::Gravity() const {
    return _impl->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    // Bodies are flagged to ignore the world's gravity, so they pick up this stored value in
    // SyncBodyMotion at the next sync.
    _impl->gravity = gravity;
    _impl->dynamics.setGravity(ToBullet(gravity));
}

namespace {

bool QueryAccepts(const btBroadphaseProxy* proxy, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorldImpl::QueryAccepts(proxy, layerMask, triggers);
}

// Keeps the nearest hit, as its base class does, but decides by layer mask and trigger setting
// instead of Bullet's collision groups.
struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, std::uint32_t mask, QueryTriggerInteraction triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(proxy, mask, triggers);
    }
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
};

// Gathers the colliders that touch the probe. A collider is added once per contact point, so the
// list may hold repeats, which OverlapSphere removes.
struct SphereQuery : btCollisionWorld::ContactResultCallback {
    SphereQuery(const btCollisionObject* probe, std::uint32_t mask, QueryTriggerInteraction triggers)
        : probe(probe), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        // Bullet may hand over the two objects in either order, so the one that is not the probe
        // is picked.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (Collider* collider = ColliderOf(other)) found.push_back(collider);
        return 0.0f;
    }
    const btCollisionObject* probe;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    std::vector<Collider*> found;
};

// The counterpart of RayQuery for a moving convex shape.
struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const btVector3& from, const btVector3& to, std::uint32_t mask,
               QueryTriggerInteraction triggers)
        : ClosestConvexResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(proxy, mask, triggers);
    }
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
};

// Bullet's rays need an end; nothing on a stage lies this far away.
constexpr float kLongestRay = 1.0e5f;

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction and a
    // distance of zero or less.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    // Moves made since the last step have to be visible to the ray; a zero time step simulates
    // nothing.
    _impl->Sync(0.0f);
    // Callers may pass an infinite distance; the cap keeps the end point finite.
    const float reach = std::min(maxDistance, kLongestRay);
    const Vector3 unit = direction / length;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * reach);
    RayQuery ray(from, to, layerMask, triggers);
    _impl->query.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    if (hit) {
        hit->collider = ColliderOf(ray.m_collisionObject);
        hit->point = FromBullet(ray.m_hitPointWorld);
        hit->normal = Normalized(FromBullet(ray.m_hitNormalWorld));
        // The fraction runs from 0 to 1 along the shortened ray, so 0.25 of a reach of 40 is 10.
        // The length of the caller's direction plays no part, as it was divided out. On a miss
        // `hit` is left as it was.
        hit->distance = ray.m_closestHitFraction * reach;
    }
    return true;
}

// Shared by SphereCast and CapsuleCast. The rotation is the same at both ends, so the shape slides
// along the direction without turning.
bool PhysicsWorld::Sweep(const btConvexShape& shape, const Vector3& origin, const Quaternion& rotation,
                         const Vector3& direction, RaycastHit* hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    _impl->Sync(0.0f);
    const float reach = std::min(maxDistance, kLongestRay);
    const Vector3 unit = direction / length;
    const btTransform from(ToBullet(rotation), ToBullet(origin));
    const btTransform to(ToBullet(rotation), ToBullet(origin + unit * reach));
    SweepQuery sweep(from.getOrigin(), to.getOrigin(), layerMask, triggers);
    _impl->query.convexSweepTest(&shape, from, to, sweep);
    if (!sweep.hasHit()) return false;
    if (hit) {
        hit->collider = ColliderOf(sweep.m_hitCollisionObject);
        hit->point = FromBullet(sweep.m_hitPointWorld);
        hit->normal = Normalized(FromBullet(sweep.m_hitNormalWorld));
        // How far the shape travels before it touches, not how far away the contact point lies: a
        // sphere of radius 1 sent at a wall 10 units away reports about 9.
        hit->distance = sweep.m_closestHitFraction * reach;
    }
    return true;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    const btSphereShape sphere(std::max(0.0f, radius));
    return Sweep(sphere, origin, QuaternionIdentity(), direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                               const Vector3& direction, RaycastHit* hit, float maxDistance,
                               std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    const Vector3 axis = point2 - point1;
    const float span = glm::length(axis);
    // Ends this close give no usable direction for the axis, and the capsule is in effect a
    // sphere.
    if (!(span > 1e-6f)) return SphereCast(point1, radius, direction, hit, maxDistance, layerMask, triggers);
    // Bullet's capsule stands along its own y axis: turn it onto the line between the ends.
    const btCapsuleShape capsule(std::max(0.0f, radius), span);
    // The given points are the centres of the two round ends, and btCapsuleShape takes the
    // distance between them as its height.
    const Vector3 unit = axis / span;
    const float along = glm::dot(Vec3::up, unit);
    Quaternion rotation = QuaternionIdentity();
    // Straight down: the cross product with up vanishes and gives no axis to turn about, so a half
    // turn about the right axis is used. Close to straight up it vanishes as well, and no turn is
    // needed.
    if (along < -0.9999f) {
        rotation = AngleAxis(180.0f, Vec3::right);
    } else if (along < 0.9999f) {
        // For an axis along +x the dot product is 0, which gives 90 degrees about -z, and that
        // takes +y onto +x.
        rotation = AngleAxis(glm::degrees(std::acos(along)), glm::cross(Vec3::up, unit));
    }
    // Bullet's capsule has its origin halfway between its ends, so the sweep starts from the
    // midpoint.
    return Sweep(capsule, (point1 + point2) * 0.5f, rotation, direction, hit, maxDistance, layerMask,
                 triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    _impl->Sync(0.0f);
    btSphereShape sphere(std::max(0.0f, radius));
    // The probe is never added to the world; it exists only for this test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    SphereQuery query(&probe, layerMask, triggers);
    _impl->query.contactTest(&probe, query);
    auto& found = query.found;
    // Sorting by creation index gives the same order for the same set of colliders and brings
    // repeats together, which std::unique needs.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->CreationIndex() < b->CreationIndex(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::Register(Collider& collider) {
    // Registering twice does nothing, so the list never holds a collider two times.
    if (collider._world == this) return;
    PhysicsWorldImpl& w = *_impl;
    collider._world = this;
    ColliderNative& n = *collider._native;
    n.dirty = true;
    n.parked = false;
    // A pose left from an earlier membership must not make the next sync believe that nothing has
    // moved.
    n.poseValid = false;
    n.role = ColliderRole::None;
    n.body = nullptr;
    // Inserted at its place by creation index, the order that Lookup searches by.
    auto at = std::upper_bound(
        w.colliders.begin(), w.colliders.end(), &collider,
        [](const Collider* a, const Collider* b) { return a->CreationIndex() < b->CreationIndex(); });
    w.colliders.insert(at, &collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider._world != this) return;
    PhysicsWorldImpl& w = *_impl;
    ColliderNative& n = *collider._native;
    w.RemoveFromQuery(n);
    w.RemoveStatic(n);
    // A body must not keep a shape that may go with the collider.
    for (Rigidbody* body : w.bodies) {
        auto& children = body->_native->children;
        const auto before = children.size();
        std::erase_if(children, [&](const CompoundChild& child) { return child.collider == &collider; });
        // Rebuilt at once, not at the next sync, since the compound holds a plain pointer to the
        // collider's shape.
        if (children.size() != before) w.RebuildCompound(*body);
    }
    std::erase(w.colliders, &collider);
    // WriteBack must not come across a collider that has left.
    std::erase(w.movedWithBodies, &collider);
    w.DropOverlaps(collider);
    n.role = ColliderRole::None;
    n.body = nullptr;
    collider._world = nullptr;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body._world == this) return;
    PhysicsWorldImpl& w = *_impl;
    GameObject* object = body.GetGameObject();
    // The refused body keeps its world unset, so a later Unregister of it returns at once and
    // leaves the first body's entry alone.
    if (w.bodyOf.count(object)) {
        Log::Error("physics", "'" + object->Name() + "' already has a Rigidbody; the second one is ignored");
        return;
    }
    body._world = this;
    // Colliders at or below this object may now belong to this body, so stored answers from
    // BodyAbove have to lapse.
    ++w.hierarchyEpoch;
    body._native->dirty = true;
    body._native->parked = false;
    body._native->poseValid = false;
    w.bodyOf[object] = &body;
    auto at = std::upper_bound(
        w.bodies.begin(), w.bodies.end(), &body,
        [](const Rigidbody* a, const Rigidbody* b) { return a->_creationIndex < b->_creationIndex; });
    w.bodies.insert(at, &body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body._world != this) return;
    PhysicsWorldImpl& w = *_impl;
    RigidbodyNative& n = *body._native;
    // Out of the dynamics world first, before the compound it collides with is freed.
    w.RemoveBody(n);
    n.children.clear();
    n.pendingChildren.clear();
    n.compound.reset();
    if (n.body) n.body->setCollisionShape(&n.empty);
    // Its colliders become static ones (or leave the world with their objects) at the next sync.
    for (Collider* collider : w.colliders) {
        ColliderNative& c = *collider->_native;
        if (c.body != &body) continue;
        // Cleared at once, because contact delivery reads this pointer before any further sync.
        c.body = nullptr;
        c.dirty = true;
    }
    // Searched by value, so the body's object does not have to be asked for here.
    for (auto it = w.bodyOf.begin(); it != w.bodyOf.end(); ++it) {
        if (it->second == &body) {
            w.bodyOf.erase(it);
            break;
        }
    }
    std::erase(w.bodies, &body);
    // Colliders may still remember this body from their last search; the new epoch makes them look
    // again before using it.
    ++w.hierarchyEpoch;
    body._world = nullptr;
}

}  // namespace engine
