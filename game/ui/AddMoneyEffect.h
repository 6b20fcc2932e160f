#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The money text that rises and fades where money was collected, on a world-space canvas.
// It moves and fades by a fixed amount every frame (gone after 100 frames) and never switches
// itself off: retiring a used one is up to its template.
class AddMoneyEffect : public engine::Component {
public:
    static constexpr float kRisePerFrame = 0.05f;
    static constexpr float kFadePerFrame = 0.01f;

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
