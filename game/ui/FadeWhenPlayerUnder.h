#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

// Fades a balloon over a place while the character is behind it on the screen, so the player
// never loses sight of them under a bed's or an area's balloon, and brings it back once they
// have walked on. The character's outline on the screen (feet to head, through the main
// camera's own projection, whatever its tilt or lens) is held against the screen rectangles
// of the balloon's shown parts.
class FadeWhenPlayerUnder : public engine::Component {
public:
    // The character's height and half width in metres, as the screen sees them.
    static constexpr float kPlayerHeight = 1.8f;
    static constexpr float kPlayerHalfWidth = 0.35f;

    // What fades (its alpha is set every frame), and the parts that count: only those shown.
    engine::CanvasGroup* group = nullptr;
    std::vector<engine::RectTransform*> areas;
    // The alpha while the character is under it, and how fast it gets there and back.
    float fadedAlpha = 0.3f;
    float fadePerSecond = 4.0f;

    // Whether the character was found under a shown part on the last frame.
    bool PlayerUnder() const { return _under; }

protected:
    void LateUpdate() override;

private:
    bool FindPlayerUnder();

    engine::Ref<engine::GameObject> _player;
    bool _under = false;
};
