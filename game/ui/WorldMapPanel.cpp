#include "game/ui/WorldMapPanel.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UnitedStates.h"
#include "game/ui/WorldMapArrow.h"

namespace {

// Where the rectangle stands in the world, with its layout brought up to date first (the
// screen may have changed size since it was last laid out).
engine::Vector3 WorldPositionOf(const engine::RectTransform& rect) {
    (void)rect.Rect();
    return rect.GetTransform()->Position();
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void WorldMapPanel::Open(int clearedStateIndex, std::function<void()> onClickNextButton) {
    const int n = static_cast<int>(states.size());
    // The stamp goes on the cleared state, so it has to be one of the map's.
    if (clearedStateIndex < 0 || clearedStateIndex >= n) {
        throw engine::ArgumentOutOfRangeException(
            "clearedStateIndex", std::to_string(clearedStateIndex) + " of " + std::to_string(n) + " states");
    }
    if (GetGameObject()->ActiveSelf()) {
        engine::Log::Warning("ui", "すでに開かれている WorldMapPanel をさらに Open しました");
    }
    GetGameObject()->SetActive(true);
    _onClickNextButton = std::move(onClickNextButton);

    const int c = clearedStateIndex;
    for (engine::RectTransform* state : states) {
        if (state) state->GetGameObject()->SetActive(false);
    }
    for (int i = 0; i <= c && i < n; ++i) {
        engine::RectTransform* state = states[static_cast<std::size_t>(i)];
        if (!state) continue;
        state->GetGameObject()->SetActive(true);
        ShowOnly(*state, "Clear");
        // The state just cleared is see-through under its stamp; the others as designed.
        for (engine::Image* image : state->GetGameObject()->GetComponentsInChildren<engine::Image>()) {
            if (image->GetGameObject()->Name() != "Clear") continue;
            const float alpha = DesignAlpha(*image);
            image->color.a = i == c ? kLastClearedAlpha : alpha;
        }
    }
    const int m = c + 1;
    engine::RectTransform* next = m < n ? states[static_cast<std::size_t>(m)] : nullptr;
    if (next) {
        next->GetGameObject()->SetActive(true);
        ShowOnly(*next, "Next");
    }
    engine::RectTransform* cleared = states[static_cast<std::size_t>(c)];
    if (arrow) {
        if (cleared && next) {
            arrow->Show(WorldPositionOf(*cleared), WorldPositionOf(*next));
        } else {
            // Past the last state there is nowhere to point.
            arrow->GetGameObject()->SetActive(false);
        }
    }
    if (nextStateNameText) {
        const int named = std::clamp(m, 0, UnitedStates::Count() - 1);
        nextStateNameText->SetText(UpperCase(UnitedStates::Get(named).name));
    }
    if (stampImage && cleared) stampImage->GetTransform()->SetPosition(WorldPositionOf(*cleared));
    AdjustWidth();
}

void WorldMapPanel::OnClickNextStageButton() {
    if (_onClickNextButton) _onClickNextButton();
}

// Inactive images count too: a state shown as the next one on an earlier opening has its
// "Clear" image switched off, and must get it back once it is cleared.
void WorldMapPanel::ShowOnly(engine::RectTransform& state, const char* imageName) {
    for (engine::Image* image : state.GetGameObject()->GetComponentsInChildren<engine::Image>(true)) {
        engine::GameObject* object = image->GetGameObject();
        object->SetActive(object->Name() == imageName);
    }
}

float WorldMapPanel::DesignAlpha(const engine::Image& image) {
    return _designAlpha.try_emplace(&image, image.color.a).first->second;
}

void WorldMapPanel::AdjustWidth() {
    if (!fitWidthContainer) return;
    const engine::RectTransform* own = GetGameObject()->GetComponent<engine::RectTransform>();
    if (!own) return;
    const float panelWidth = own->Rect().width;
    const float mapWidth = fitWidthContainer->Rect().width;
    engine::Transform* container = fitWidthContainer->GetTransform();
    if (!_unfittedScale) _unfittedScale = container->LocalScale();
    const float fit = mapWidth > 0.0f ? std::min(1.0f, panelWidth / mapWidth) : 1.0f;
    container->SetLocalScale(*_unfittedScale * fit);
}
