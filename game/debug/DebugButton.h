#pragma once

#include "engine/core/Component.h"

class Menu;

// The small button of development builds that opens and closes the debug menu. A build without
// the development flag deactivates it before its first frame, so neither it nor the menu shows.
class DebugButton : public engine::Component {
public:
    // --- set by the scene ---
    Menu* menu = nullptr;

    // Bound to the button.
    void OnClick();

protected:
    void Start() override;
};
