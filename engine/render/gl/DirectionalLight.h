#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

// The sun of a scene: it shines along its object's forward. The drawer uses the first one that
// is switched on (else its own look settings); there is one light in our look, never more.
class DirectionalLight : public Component {
public:
    Color color{1.0f, 0.95f, 0.88f, 1.0f};
    float intensity = 0.52f;
    // The sky-to-ground ambient that goes with this sun: what a face turned to the sky and one
    // turned to the ground get besides the sunlight (blended by how far the face looks up).
    // Off, the drawer's look settings give it.
    bool ambient = false;
    Color skyColor{0.56f, 0.56f, 0.60f, 1.0f};
    Color groundColor{0.40f, 0.36f, 0.34f, 1.0f};

    // The first enabled light on an active object, or none.
    static DirectionalLight* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
