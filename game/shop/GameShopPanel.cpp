#include "game/shop/GameShopPanel.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void GameShopPanel::Open(std::function<void()> onClose) {
    if (GetGameObject()->ActiveSelf()) engine::Log::Warning("shop", "すでに開かれている GameShopPanel をさらに Open しました");
    GetGameObject()->SetActive(true);
    _onClose = std::move(onClose);
}

void GameShopPanel::Close() {
    GetGameObject()->SetActive(false);
    if (_onClose) _onClose();
}
