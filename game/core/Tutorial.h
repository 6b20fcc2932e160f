#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Store {
class PermanentStore;
}
class CustomerMove;
class Game;

// The first stage's lesson. A pointer moves from target to target and the camera visits each
// one: the shelf of the item the first bed wants, the first bed, the cashier's first payment,
// the second bed and at last the next area to buy. It walks its steps 1 to 6 in order, checked
// every frame, and records in the saved progress that the stage's lesson is done. A first stage
// that already shows progress (two beds bought, say) skips it. When it is done, and at the start
// of later stages while VIP guests are still off, it arms the guest spawner's VIP introduction.
class Tutorial : public engine::Component {
public:
    // The pointer over the current target; hidden between targets.
    engine::GameObject* Instruction1 = nullptr;
    // The start panel's object: the lesson begins once it is closed.
    engine::GameObject* gameStartPanel = nullptr;
    // Shows with the first payment at the cashier and hides when the player collects it.
    engine::GameObject* firstMoney = nullptr;

    // What tells that the stage has progressed: the first beds, the second area's first reveal
    // and the selling point. Built one second after the first stage starts.
    const std::vector<engine::GameObject*>& skipCheckObjList() const { return _skipCheckObjList; }
    void SetSkipCheckObjList(std::vector<engine::GameObject*> list) { _skipCheckObjList = std::move(list); }

protected:
    void Start() override;
    void Update() override;

private:
    // Enables the lesson on a fresh first stage, or marks it done when the stage has progressed.
    void SkipCheck();
    void StepUpdate(bool withFocus);
    void Finish();
    void ShowPointerAt(engine::Transform* target);
    void HidePointer();
    void Focus(engine::Transform* target, bool withFocus);
    // The place in the field-item lists of the item the first bed wants.
    int WantedFieldItemIndex() const;
    engine::Transform* BedTransform(std::size_t index) const;
    int CountActive() const;
    void SetStageFlag();

    std::vector<engine::GameObject*> _skipCheckObjList;
    Game* _gameScript = nullptr;
    CustomerMove* _customerMoveScript = nullptr;
    Store::PermanentStore* _store = nullptr;
    int _step = 0;
    // The field item the pointer sent the player for at step 1.
    int _fieldItemIndex = 0;
};
