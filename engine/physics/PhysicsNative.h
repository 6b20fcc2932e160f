#pragma once

// Bullet-side state of the physics components. Private to engine/physics: only its .cpp files
// include this header, so the rest of the game never sees Bullet.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// A placement as the hierarchy gives it: position, rotation and the product of the scales.
struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};

    friend bool operator==(const Pose&, const Pose&) = default;
};

// The pose of `transform` relative to `ancestor` (none: the world), composed from the local
// values. Computed the same way every time, so an unchanged hierarchy gives an identical pose.
Pose PoseRelativeTo(const Transform& transform, const Transform* ancestor);

// What a world pose was composed from: each Transform up the hierarchy with its local values.
struct PoseLink {
    const Transform* transform = nullptr;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
};
struct PoseCache {
    std::vector<PoseLink> links;
    Pose pose;
    bool valid = false;
};

// PoseRelativeTo(transform, nullptr), composed again only when a local value up the hierarchy
// differs, bit for bit, from what the cache saw (most colliders stand still).
Pose CachedWorldPose(const Transform& transform, PoseCache& cache);

// A collider's Bullet shape and whatever the shape points into (a mesh's vertex arrays).
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
};

enum class ColliderRole { None, CompoundChild, Static };

struct ColliderNative {
    std::unique_ptr<ColliderShape> shape;
    Vector3 builtScale{0.0f};
    std::uint64_t builtSourceVersion = 0;

    // Every live collider has one of these in the query world: trigger contacts and the
    // queries look at colliders one by one, whatever body they belong to.
    btCollisionObject queryObject;
    bool inQueryWorld = false;
    // Moves on with every change of the query object's shape or placement.
    std::uint64_t placementVersion = 0;
    // A solid collider without a body stands in the dynamics world as a static object.
    btCollisionObject staticObject;
    bool inDynamicsWorld = false;

    ColliderRole role = ColliderRole::None;
    Rigidbody* body = nullptr;         // the body it belongs to, as of the last sync
    Rigidbody* bodyAbove = nullptr;    // the nearest registered body up the hierarchy,
    std::uint64_t bodyAboveEpoch = 0;  // as of this hierarchy epoch of the world
    int layer = -1;
    bool trigger = false;
    bool parked = false;  // its object is being destroyed: out of both worlds meanwhile
    bool dirty = true;    // must be put into the worlds afresh at the next sync
    Pose pose;            // world pose of the object at the last sync
    bool poseValid = false;
    PoseCache poseCache;
    bool warnedDynamicMesh = false;
};

struct CompoundChild {
    Collider* collider = nullptr;
    btCollisionShape* shape = nullptr;
    btTransform local;

    friend bool operator==(const CompoundChild& a, const CompoundChild& b) {
        return a.collider == b.collider && a.shape == b.shape && a.local == b.local;
    }
};

struct RigidbodyNative {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;  // the shape of a body without solid colliders
    std::vector<CompoundChild> children;
    std::vector<CompoundChild> pendingChildren;  // gathered during a sync
    bool inWorld = false;
    bool kinematic = false;
    bool parked = false;
    bool dirty = true;
    int layer = -1;
    float mass = -1.0f;  // the mass the Bullet body was given
    Pose current;        // world pose of the object as this sync found it
    Pose pose;           // world pose of the object at the last sync or write-back
    bool poseValid = false;
    // Where the frozen axes are held, taken before each step.
    btVector3 heldPosition{0, 0, 0};
    btQuaternion heldRotation{0, 0, 0, 1};
};

}  // namespace engine
