#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class WorldMapArrow;

// The map of the states cleared so far: every cleared state in its "cleared" look (the last one
// a little see-through, under the stamp), the next state highlighted with the arrow pointing at
// it and its name printed. Inactive while closed.
class WorldMapPanel : public engine::Component {
public:
    static constexpr float kLastClearedAlpha = 0.7f;

    // --- set by the scene ---
    WorldMapArrow* arrow = nullptr;
    engine::Text* nextStateNameText = nullptr;
    // One element per state, in the order of UnitedStates. Each holds child images, among them
    // one named "Clear" and one named "Next"; the element itself carries no image.
    std::vector<engine::RectTransform*> states;
    engine::Image* stampImage = nullptr;
    // The map, scaled down to the panel's width when it is wider.
    engine::RectTransform* fitWidthContainer = nullptr;

    // Opens the map with the states up to `clearedStateIndex` cleared; the next-stage button then
    // runs `onClickNextButton`. The index must be a place in `states` (else an out-of-range
    // error naming "clearedStateIndex", before anything changes). Opening an open panel warns
    // and goes on.
    void Open(int clearedStateIndex, std::function<void()> onClickNextButton);
    // The next-stage button's action.
    void OnClickNextStageButton();

private:
    // Shows only the element's images of that name.
    void ShowOnly(engine::RectTransform& state, const char* imageName);
    // The alpha the scene gave a "Clear" image, before the map made it see-through.
    float DesignAlpha(const engine::Image& image);
    void AdjustWidth();

    std::function<void()> _onClickNextButton;
    std::unordered_map<const engine::Image*, float> _designAlpha;
    // The container's scale before any fitting, which every fit starts from.
    std::optional<engine::Vector3> _unfittedScale;
};
