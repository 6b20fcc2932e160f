#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The money text that rises and fades where money was collected, on a world-space canvas.
// It rises and fades at a steady rate per second of game time (gone after 1 2/3 s, whatever the
// frame rate) and never switches itself off: retiring a used one is up to its template.
class AddMoneyEffect : public engine::Component {
public:
    // Units and alpha per second: at 60 frames a second, 0.05 units and 0.01 alpha a frame.
    static constexpr float kRisePerSecond = 3.0f;
    static constexpr float kFadePerSecond = 0.6f;

    engine::Text* moneyText = nullptr;

    // Places the effect at `pos` (world) and shows `text`.
    void SetInit(const engine::Vector3& pos, const std::string& text);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::RectTransform* Rect();

    engine::RectTransform* _rectTf = nullptr;
};
