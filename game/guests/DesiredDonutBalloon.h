#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Sprite;
class SpriteRenderer;
}  // namespace engine

// A small balloon over a guest's head that shows a wanted item. It always faces the screen.
class DesiredDonutBalloon : public engine::Component {
public:
    engine::SpriteRenderer* renderer = nullptr;
    // One picture per item index.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    // Shows the picture of item `donutIndex`; an index without a picture is an out-of-range
    // error naming "donutIndex".
    void Show(int donutIndex);
    // Shrinks the balloon away, then switches it off at its normal size.
    void Hide();

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::Camera> _camera;
};
