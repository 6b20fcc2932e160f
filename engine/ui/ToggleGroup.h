#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

// Toggles of which at most one is on (exactly one unless allowSwitchOff). Toggles belong to
// it while they are active and enabled. When it starts with none on and may not, the first
// one is switched on.
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    // At most one on; one on unless allowSwitchOff.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // `toggle` came on: the others go off.
    void NotifyToggleOn(Toggle* toggle, bool notify);

    std::vector<Ref<Toggle>> _toggles;
    bool _forceOff = false;
};

}  // namespace engine
