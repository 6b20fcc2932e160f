#include "game/economy/SalesGoalBalloon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/SmoothScaler.h"

void SalesGoalBalloon::Show(int count) {
    if (count < 1) {
        GetGameObject()->SetActive(false);
        return;
    }
    GetGameObject()->SetActive(true);
    for (engine::Image* body : balloons) body->GetGameObject()->SetActive(false);
    for (ItemCountRow* row : itemCountRows) row->Hide();
    // More rows than bodies is the caller's mistake: it throws here instead of reading past the list.
    balloons.at(static_cast<std::size_t>(count) - 1)->GetGameObject()->SetActive(true);
}

void SalesGoalBalloon::UpdateRequiredCounts(const ItemCountList& remains) {
    for (std::size_t i = 0; i < remains.size(); ++i) {
        itemCountRows.at(i)->Show(remains[i].first, remains[i].second);
    }
}

void SalesGoalBalloon::Hide() {
    GetGameObject()->SetActive(false);
}
