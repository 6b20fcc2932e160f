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

    // The shop's assistant upgrades, for every assistant at once.
    void UpdateMoveSpeedGrade(int grade) { _moveSpeedGrade = grade; }
    void UpdateMaxStockGrade(int grade) { _maxStockGrade = grade; }
    void UpdateStockTimeGrade(int grade) { _stockTimeGrade = grade; }
    int MoveSpeedGrade() const { return _moveSpeedGrade; }
    int MaxStockGrade() const { return _maxStockGrade; }
    int StockTimeGrade() const { return _stockTimeGrade; }

private:
    int _assistantIndex = 0;
    int _moveSpeedGrade = 0;
    int _maxStockGrade = 0;
    int _stockTimeGrade = 0;
};
