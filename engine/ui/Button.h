#pragma once

#include "engine/ui/Action.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that runs its onClick listeners when it is clicked (pressed and released over it)
// while it is active, enabled and interactable. A button that is not interactable still takes
// the click, so nothing under it gets it either.
class Button : public Selectable, public IPointerClickHandler {
public:
    Action<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
