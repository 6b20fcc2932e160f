#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// A hired worker that fetches field items and cleans beds by itself. It sits in the finished
// model of its assistant slot; the stage set-up numbers it and tells it where the items are.
class Assistant : public engine::Component {
public:
    // Where the assistant fetches its items.
    engine::Transform* itemServerTransform = nullptr;

    int AssistantIndex() const { return _assistantIndex; }
    void SetAssistantIndex(int index) { _assistantIndex = index; }

private:
    int _assistantIndex = 0;
};
