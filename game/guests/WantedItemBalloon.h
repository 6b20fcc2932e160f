#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class Bed;

// The cue over a dirty bed: a small balloon that shows the item the bed wants, as a miniature of
// the carried item itself (same shape, same colour), so a player sees at a glance what to fetch.
// It sits on the bed's object and watches the bed: while the bed is dirty the balloon shows the
// wanted item's icon, facing the screen and gently bobbing; a redrawn wanted item swaps the
// icon; a clean bed shrinks the balloon away. A locked bed's object is inactive, and the
// balloon inside it with it.
class WantedItemBalloon : public engine::Component {
public:
    // How far the balloon rises and sinks, and how long one bob takes.
    static constexpr float kBobHeight = 0.08f;
    static constexpr float kBobSeconds = 1.6f;
    static constexpr float kShowSeconds = 0.15f;
    static constexpr float kHideSeconds = 0.1f;
    // The "not this" shake: how long, how far out to each side, and how many times back and forth.
    static constexpr float kRefuseSeconds = 0.5f;
    static constexpr float kRefuseDistance = 0.25f;
    static constexpr int kRefuseSwings = 3;
    static constexpr float kRefuseRollDegrees = 12.0f;

    // --- set in the template ---
    // The bed watched; the bed on the same object when none is set.
    Bed* bed = nullptr;
    // What appears and disappears: the balloon with its icons, turned to the screen.
    engine::GameObject* balloon = nullptr;
    // One icon per field-item index; exactly the wanted one is active while the balloon shows.
    std::vector<engine::GameObject*> icons;

    // Shows the icon of field item `itemIndex`; an index without an icon is an out-of-range
    // error naming "itemIndex".
    void Show(int itemIndex);
    // Puts the icon away at once and shrinks the balloon away.
    void Hide();
    // The field-item index shown, -1 while hidden.
    int ShownIndex() const { return _shownIndex; }
    // The character brought items and none of them is the wanted one: the balloon shakes its head
    // once -- side to side across the screen, rocking, dying away. A shake under way starts over;
    // a hidden balloon does nothing.
    void Refuse();
    bool IsRefusing() const { return _refuseTime >= 0.0f; }
    // Shakes since the stage began.
    int Refusals() const { return _refusals; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // The index the bed asks for now: its wanted item while dirty, -1 while clean.
    int WantedIndex() const;
    void Face();

    int _shownIndex = -1;
    float _refuseTime = -1.0f;
    int _refusals = 0;
    engine::Vector3 _restPosition{0.0f};
    engine::Ref<engine::Camera> _camera;
};
