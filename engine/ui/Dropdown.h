#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Action.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;
class Image;
class Sprite;
class Text;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

// A choice among options: the caption shows the chosen one; a click opens a list of the
// options below the drop-down (above it when there is no room below), and a click on an item
// chooses it and closes the list, a click anywhere else only closes it. The value is the
// chosen option's index, clamped to the options; onValueChanged runs when it really changes.
//
// The list is made when it opens, as the last children of the root canvas: a full-canvas
// "Blocker" that catches the click outside, then "Dropdown List" with one "Item N" per option
// (an image with a text child in the caption's font), each itemHeight high.
class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    std::vector<DropdownOption> options;
    Action<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    // Height of one item of the open list; 0 takes the drop-down's own height.
    float itemHeight = 0.0f;
    Color listColor = Color::White();
    Color itemColor = Color::White();

    int Value() const { return _value; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void AddOptions(const std::vector<std::string>& texts);
    // Shows the chosen option on the caption (after the options were changed by hand).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // The open list's object, or none.
    GameObject* ListObject() const { return _list.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    // A caption a builder wired after the drop-down woke shows the value.
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void Choose(int index);

    int _value = 0;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

}  // namespace engine
