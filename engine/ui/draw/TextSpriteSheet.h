#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// Names the TextSpriteAsset that the labels at and below this object take their <sprite=N>
// pictures from (put it on a canvas to serve every label on it).
class TextSpriteSheet final : public Component {
public:
    std::string assetName;
};

}  // namespace engine
