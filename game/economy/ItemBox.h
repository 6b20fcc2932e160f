#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A box-shaped item whose contents show only where they can be seen: on the top box of a stack
// column and on the last box of a stack.
class ItemBox : public engine::Component {
public:
    std::vector<engine::GameObject*> boxContents;

    bool IsShowingBoxContents() const { return _isShowingBoxContents; }
    void ShowBoxContents() {
        if (_isShowingBoxContents) return;
        _isShowingBoxContents = true;
        for (engine::GameObject* content : boxContents) {
            if (content) content->SetActive(true);
        }
    }
    void HideBoxContents() {
        if (!_isShowingBoxContents) return;
        _isShowingBoxContents = false;
        for (engine::GameObject* content : boxContents) {
            if (content) content->SetActive(false);
        }
    }

private:
    bool _isShowingBoxContents = true;
};
