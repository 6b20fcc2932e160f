#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// A box-shaped item whose contents show only where they can be seen: a carrier shows them on
// the top box of a stack column and on the last box of its stack, hides them on the others, and
// a box taken out of a stack shows them again. A new box shows its contents.
class ItemBox : public engine::Component {
public:
    std::vector<engine::GameObject*> boxContents;

    bool IsShowingBoxContents() const { return _isShowingBoxContents; }
    void ShowBoxContents();
    void HideBoxContents();

private:
    bool _isShowingBoxContents = true;
};
