/*
 * Tracks the toggles that registered and lets one stay on. Toggles call in as they come and go or
 * switch on, and the group answers through their Set. Destroyed ones are skipped when reading and
 * dropped on the next registration change.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& ref : _toggles) {
        if (Toggle* toggle = ref.Get()) out.push_back(toggle);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* toggle : Toggles()) {
        if (toggle->IsOn()) out.push_back(toggle);
    }
    return out;
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        const std::vector<Toggle*> all = Toggles();
        if (!allowSwitchOff && !all.empty()) all.front()->SetIsOn(true);
        return;
    }
    // With several on, the earliest registered wins: B and C on leaves B.
    NotifyToggleOn(on.front(), true);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(_toggles, [](const Ref<Toggle>& ref) { return !ref; });
    for (const Ref<Toggle>& ref : _toggles) {
        if (ref == toggle) return;
    }
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& ref) { return !ref || ref == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Toggles() returns a copy, so a listener that registers or unregisters a toggle does not
    // alter the list being walked.
    for (Toggle* other : Toggles()) {
        if (other != toggle) other->Set(false, notify);
    }
}

}  // namespace engine
