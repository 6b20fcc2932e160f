#pragma once

#include <functional>

#include "engine/core/Component.h"

// The upgrade shop's panel; inactive while closed.
class GameShopPanel : public engine::Component {
public:
    // Opens the panel; `onClose` runs when it closes. Opening an open panel warns and goes on.
    void Open(std::function<void()> onClose);
    // Closes the panel and calls the callback given to Open.
    void Close();

private:
    std::function<void()> _onClose;
};
