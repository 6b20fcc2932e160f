/*
 * Each frame derives the sold amount as the goal total less what remains, and calls Show only when
 * the pair differs from the one last drawn. Both remembered values start at -1, which no computed
 * pair can equal, so the first frame that has a Game draws.
 */
#include "game/ui/SalesGoalBar.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/ui/PlayerStockPanel.h"

std::string SalesGoalBar::Caption(int sold, int goal) {
    return "$" + PlayerStockPanel::FormatMoney(sold) + " / $" + PlayerStockPanel::FormatMoney(goal);
}

void SalesGoalBar::Update() {
    if (!_gameScript) {
        engine::GameObject* controller = engine::GameObject::FindWithTag("GameController");
        _gameScript = controller ? controller->GetComponent<Game>() : nullptr;
        if (!_gameScript) return;
    }
    int goal = 0;
    for (const auto& [index, count] : _gameScript->GetSalesGoal()) goal += std::max(0, count);
    int remaining = 0;
    if (goal > 0) {
        for (const auto& [type, count] : _gameScript->AggregateRemainingRequiredItemCounts())
            remaining += count;
    }
    // Goal 250 with 100 remaining gives 150. Negative goal counts were summed as 0, so the clamp's
    // upper bound is never below its lower one.
    const int sold = std::clamp(goal - remaining, 0, goal);
    if (sold != _shownSold || goal != _shownGoal) Show(sold, goal);
}

void SalesGoalBar::Show(int sold, int goal) {
    _shownSold = sold;
    _shownGoal = goal;
    const bool shown = goal > 0;
    if (label) {
        label->GetGameObject()->SetActive(shown);
        if (shown) label->SetText("<b>" + Caption(sold, goal) + "</b>");
    }
    if (fill) {
        fill->GetGameObject()->SetActive(shown && sold > 0);
        // A zero goal takes the 0 branch, which avoids dividing by it.
        const float share = shown ? static_cast<float>(sold) / static_cast<float>(goal) : 0.0f;
        fill->SetAnchorMax(engine::Vector2(share, 1.0f));
    }
}
