#pragma once

#include "engine/core/Component.h"

// Scales a panel by its height against the height it was designed for, so its spacing fits
// taller and shorter screens. With keepChildrenScale its direct children keep their apparent
// size and only the spacing between them scales.
class PanelScaler : public engine::Component {
public:
    float originalHeight = 1920.0f;
    bool keepChildrenScale = false;

protected:
    void Start() override;
};
