#pragma once

#include "engine/core/Component.h"

// A treasure-chest area that can raise the character's grade. GradeUp switches its volume off
// and hides the chest; the stage does not place one at present.
class PlayerGradeUpArea : public engine::Component {
public:
    engine::GameObject* TreasureChest = nullptr;

    void GradeUp();

protected:
    void Start() override;

private:
    engine::Collider* _collider = nullptr;
};
