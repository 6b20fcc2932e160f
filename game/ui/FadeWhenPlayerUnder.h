#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Material;
class RectTransform;
class Renderer;
}  // namespace engine

// Fades a balloon over a place while the character is behind it on the screen, so the player
// never loses sight of them under a bed's or an area's balloon, and brings it back once they
// have walked on. The character's outline on the screen (feet to head, through the main
// camera's own projection, whatever its tilt or lens) is held against the screen rectangles
// of the balloon's shown parts.
//
// Two kinds of balloon: one on a canvas fades through its canvas group (`group`, with `areas`
// its parts that count); one built of meshes (`meshes`, a bed's wanted item) has its shown
// renderers' bounds count, and while it is faded each renderer draws a transparent copy of its
// materials (made the first time it fades) instead of its shared ones, which come back once it
// is in full again.
class FadeWhenPlayerUnder : public engine::Component {
public:
    // The character's height and half width in metres, as the screen sees them.
    static constexpr float kPlayerHeight = 1.8f;
    static constexpr float kPlayerHalfWidth = 0.35f;

    engine::CanvasGroup* group = nullptr;
    std::vector<engine::RectTransform*> areas;
    engine::GameObject* meshes = nullptr;
    // The alpha while the character is under it, and how fast it gets there and back.
    float fadedAlpha = 0.3f;
    float fadePerSecond = 4.0f;

    // Whether the character was found under a shown part on the last frame.
    bool PlayerUnder() const { return _under; }
    // The balloon's alpha now (1: in full).
    float Alpha() const { return _alpha; }

protected:
    void LateUpdate() override;

private:
    struct Faded {
        engine::Ref<engine::Renderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> shared;
        std::vector<std::shared_ptr<engine::Material>> copies;
    };

    bool FindPlayerUnder();
    void ShowMeshesAt(float alpha);

    engine::Ref<engine::GameObject> _player;
    std::vector<Faded> _faded;
    bool _collected = false;
    bool _meshesFaded = false;
    bool _under = false;
    float _alpha = 1.0f;
};
