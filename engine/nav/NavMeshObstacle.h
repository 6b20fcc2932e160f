#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshSystem;

// A body that moves by other means (a character driven by input and physics) and that the
// crowd's agents steer around like one of their own: it stands in the crowd where its object
// stands, moving at the speed its object was seen to move over the last frame. It takes no
// floor from the navigation mesh and is not moved by the crowd.
//
// It joins the crowd when enabled and while its object is within the search distance of the
// mesh, and leaves it when disabled or destroyed.
class NavMeshObstacle : public Component {
public:
    NavMeshObstacle() = default;
    ~NavMeshObstacle() override;

    // The body agents keep clear of, round its object's position. Negative values are bad data:
    // logged, and 0 is used.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    // How fast its object moved over the ground in the last frame (y is 0); a jump farther than
    // a walker goes in a frame counts as standing still.
    Vector3 Velocity() const { return _velocity; }
    // Standing in the crowd, seen by the agents.
    bool IsInCrowd() const { return _crowdIndex >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    float _radius = 0.4f;
    float _height = 1.8f;

    // Kept by the navigation subsystem.
    NavMeshSystem* _system = nullptr;  // while enabled
    int _crowdIndex = -1;
    bool _seen = false;  // _lastPosition holds where the object was in the last frame
    Vector3 _lastPosition{0.0f};
    Vector3 _velocity{0.0f};
};

}  // namespace engine
