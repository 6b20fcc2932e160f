#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Action.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch (a check box): a click flips it. Its `graphic` (the check mark) is shown
// while it is on. In a group, switching one on switches the others off, and unless the group
// allows it the last one on cannot be switched off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Action<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool IsOn() const { return _isOn; }
    // Runs onValueChanged when the state really changes.
    void SetIsOn(bool isOn) { Set(isOn, true); }
    void SetIsOnWithoutNotify(bool isOn) { Set(isOn, false); }

    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The check mark follows a graphic set after the toggle woke.
    void LateUpdate() override;

private:
    friend class ToggleGroup;

    void Set(bool isOn, bool notify);
    void ShowMark();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

}  // namespace engine
