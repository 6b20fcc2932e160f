#pragma once

#include "engine/core/Component.h"

// Keeps a world-space widget turned like the main camera, so it always faces the screen.
class LookAtMainCamera : public engine::Component {
protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Face();
};
