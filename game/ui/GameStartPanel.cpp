#include "game/ui/GameStartPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void GameStartPanel::Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal,
                          std::function<void()> onClose) {
    (void)stageIndex;
    (void)salesGoal;
    if (GetGameObject()->ActiveSelf()) {
        engine::Log::Warning("ui", "すでに開かれている GameStartPanel をさらに Open しました");
    }
    GetGameObject()->SetActive(true);
    _onClose = std::move(onClose);
}

void GameStartPanel::OnDisable() {
    // A panel taken down with its scene was not closed by the player: what the callback would
    // switch on is going too.
    if (GetGameObject()->IsPendingDestroy()) return;
    GetGameObject()->SetActive(false);
    if (_onClose) _onClose();
}
