/*
 * Flips a switch and keeps it in step with its group and its mark. Clicks and both setters end in
 * Set, which may refuse to switch off the last one on. The group in turn calls Set on the other
 * toggles.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::Group() const {
    return _group.Get();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    // An inactive toggle only remembers its group here; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (_isOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) {
        group->RegisterToggle(this);
        if (_isOn) group->NotifyToggleOn(this, true);
    }
    ShowMark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowMark();
}

void Toggle::Set(bool isOn, bool notify) {
    if (isOn == _isOn) return;
    ToggleGroup* group = _group.Get();
    const bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The last toggle on in a group that must keep one on stays on.
    if (grouped && !isOn && !group->allowSwitchOff && !group->_forceOff) {
        bool anotherOn = false;
        for (Toggle* other : group->ActiveToggles()) anotherOn = anotherOn || other != this;
        if (!anotherOn) return;
    }
    // The state must change before the group is told: the others, on their way off, look for
    // another toggle that is on and would refuse if this one still read off.
    _isOn = isOn;
    ShowMark();
    if (grouped && isOn) group->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::ShowMark() {
    if (Graphic* mark = graphic.Get()) mark->CrossFadeAlpha(_isOn ? 1.0f : 0.0f);
}

}  // namespace engine
