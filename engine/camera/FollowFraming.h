#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class VirtualCamera;

// Frames the follow target of the virtual camera on its object: a little ahead of where the
// target walks, and with the view kept inside a band of the world's x where it can be (so a view
// as wide as the band stays put sideways and only the target's walks along z move it).
//
// It adds its share to the virtual camera's follow offset on the ground (x and z) after every
// Update and takes the previous share back first; the height of the offset is left to others
// (a zoom may raise it). Switched off, it takes its share back.
class FollowFraming : public Component {
public:
    // The lead: the target's ground speed times `leadTime`, at most `maxLead` long, eased in and
    // out by a critically damped spring of `leadSmoothTime` seconds, so a stop or a turn glides.
    float leadTime = 0.5f;
    float maxLead = 3.0f;
    float leadSmoothTime = 0.45f;
    // The band of x the view keeps inside (min > max: no band). A view wider than the band is
    // centred on it. Either way the target stays `edgeMargin` inside the view's sides.
    float boundsMinX = 1.0f;
    float boundsMaxX = -1.0f;
    float edgeMargin = 2.0f;

    // The lead now, on the ground (y is 0).
    Vector3 Lead() const { return _lead; }
    // What it adds to the follow offset now (y is 0).
    Vector3 Share() const { return _share; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Half the view's width at the follow target, in world units.
    float HalfWidth(const VirtualCamera& camera, const Vector3& offset) const;

    Vector3 _lead{0.0f};
    Vector3 _leadVelocity{0.0f};
    Vector3 _share{0.0f};
    Vector3 _lastTarget{0.0f};
    bool _hasLast = false;
};

}  // namespace engine
