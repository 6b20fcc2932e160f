#pragma once

// The HUD's money counter sized for the screen it is on: a dark pill at the top left of the safe
// area (the middle of the top edge on a wide screen) with a gold coin and the money in bold white digits with
// a dark rim. The digits (a "0" as drawn) stand a share of the screen's height, more in landscape than in
// portrait, and the pill hugs them; when the money grows too wide for the room left of the settings button
// the digits shrink until it fits, so a long sum never runs under the coin or the button. The bar under the
// counter follows its height.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace scene {

class MoneyCounterFit final : public engine::Component {
public:
    // The height of the digits as drawn, as a share of the screen's height.
    float portraitDigitHeight = 0.062f;
    float landscapeDigitHeight = 0.078f;
    // Canvas units kept clear at the safe area's top and left, and between the counter and
    // the settings button (or, without one, the safe area's right edge).
    float margin = 16.0f;
    float clearance = 16.0f;

    engine::RectTransform* coin = nullptr;
    engine::Text* money = nullptr;
    // The settings button the counter stays left of; optional.
    engine::RectTransform* keepLeftOf = nullptr;
    // Kept just under the counter, left-aligned with it (the goal bar); optional.
    engine::RectTransform* below = nullptr;

    // Lays the counter out now for the current screen and text (LateUpdate does it when
    // either changed).
    void Fit();

protected:
    void LateUpdate() override;

private:
    // A "0"'s drawn height per pixel of font size, measured once.
    float DigitRatio();

    float _digitRatio = 0.0f;
    int _width = 0, _height = 0;
    float _scale = 0.0f;
    std::uint64_t _version = ~std::uint64_t(0);
    float _parentWidth = -1.0f;
};

}  // namespace scene
