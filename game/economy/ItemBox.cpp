/*
 * Switches a box's contents on or off as a group, with a flag that lets repeated calls return
 * early.
 */
#include "game/economy/ItemBox.h"

#include "engine/core/GameObject.h"

void ItemBox::ShowBoxContents() {
    // The flag starts true, so a first call on a new box changes nothing.
    if (_isShowingBoxContents) return;
    _isShowingBoxContents = true;
    for (engine::GameObject* content : boxContents) {
        if (content) content->SetActive(true);
    }
}

void ItemBox::HideBoxContents() {
    if (!_isShowingBoxContents) return;
    _isShowingBoxContents = false;
    for (engine::GameObject* content : boxContents) {
        if (content) content->SetActive(false);
    }
}
