#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

// The world map's curved arrow: a row of dashes on a quarter circle from one state to the
// next, lit one after another from the start to the head, over and over.
class WorldMapArrow : public engine::Component {
public:
    static constexpr float kBlinkInterval = 0.2f;

    // --- set by the scene: the dashes from the arrow's start to its head ---
    std::vector<engine::Image*> arrowImages;

    // Shows the arrow and lays its dashes on the arc from `from` to `to` (world positions), each
    // turned to point along the arc.
    void Show(const engine::Vector3& from, const engine::Vector3& to);

protected:
    void OnEnable() override;

private:
    void PlayBlinkMotion();
    // Hides every dash, then lights dash i after (i + 1) x interval and calls `onComplete` one
    // interval after the last.
    void PlayBlinkMotionOnce(float interval, std::function<void()> onComplete);
};
