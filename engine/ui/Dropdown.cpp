/*
 * Keeps the chosen index and builds the list afresh each time it opens. Set is the one path that
 * changes the value: it clamps, updates the caption, then notifies. Show places a blocker and the
 * list under the root canvas, outside the drop-down's own branch, so their click actions hold a
 * Ref back to it and test it before calling Choose or Hide.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The click of a part of the open list: an item, or the blocker around the list.
class DropdownListClick final : public Component, public IPointerClickHandler {
public:
    explicit DropdownListClick(std::function<void()> action) : _action(std::move(action)) {}
    void OnPointerClick(PointerEventData& eventData) override {
        (void)eventData;
        if (_action) _action();
    }

private:
    std::function<void()> _action;
};

GameObject* MakePart(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetParent(parent, false);
    RectTransform::Ensure(*object);
    return object;
}

}  // namespace

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Options can be edited without touching the value, so an index past the end shows an empty
    // caption.
    const DropdownOption* shown =
        _value >= 0 && _value < int(options.size()) ? &options[std::size_t(_value)] : nullptr;
    if (Text* caption = captionText.Get()) caption->SetText(shown ? shown->text : std::string());
    if (Image* image = captionImage.Get()) {
        image->sprite = shown ? shown->image : nullptr;
        image->SetEnabled(image->sprite != nullptr);
    }
}

void Dropdown::Set(int value, bool notify) {
    // With three options 7 becomes 2 and -1 becomes 0. No options is handled apart, because the
    // upper bound would be -1 and std::clamp needs it no lower than the lower one.
    const int clamped = options.empty() ? 0 : std::clamp(value, 0, int(options.size()) - 1);
    if (clamped == _value) return;
    _value = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::Choose(int index) {
    // Listeners run while the list is still open; picking the current item notifies nobody but
    // still closes it.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable()) return;
    Canvas* canvas = GetRectTransform()->GetCanvas();
    if (!canvas) {
        Log::Warning("ui", "Dropdown on '" + Name() + "' has no canvas above it; its list cannot open");
        return;
    }
    canvas = canvas->RootCanvas();
    Transform* canvasTransform = canvas->GetTransform();
    RectTransform* canvasRect = canvas->GetRectTransform();

    // The drop-down's corners in the canvas's own space, where the list is laid out.
    const std::array<Vector3, 4> corners = GetRectTransform()->WorldCorners();
    // Taking out the canvas's scale lets these lengths mix with itemHeight: 320 pixels at scale 2
    // are 160 units.
    const Vector3 lowerLeft = canvasTransform->InverseTransformPoint(corners[0]);
    const Vector3 upperLeft = canvasTransform->InverseTransformPoint(corners[1]);
    const Vector3 lowerRight = canvasTransform->InverseTransformPoint(corners[3]);
    // A distance between corners, not a difference in x, so a rotated drop-down keeps its full
    // width.
    const float width = glm::length(Vector2(lowerRight - lowerLeft));
    const float rowHeight = itemHeight > 0.0f ? itemHeight : glm::length(Vector2(upperLeft - lowerLeft));
    const float height = rowHeight * float(options.size());
    // With the canvas bottom at -300 and the lower edge at -200, four rows of 30 would reach -320,
    // so the list opens above.
    const bool roomBelow = lowerLeft.y - height >= canvasRect->Rect().y;

    Ref<Dropdown> self(this);
    // Made before the list, so it is drawn and hit beneath it.
    GameObject* blocker = MakePart("Blocker", canvasTransform);
    auto* blockerRect = blocker->GetComponent<RectTransform>();
    blockerRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    blockerRect->SetSizeDelta({0.0f, 0.0f});
    // Raycasts find only graphics, so the blocker needs an image even though it is invisible.
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<DropdownListClick>([self] {
        if (self) self->Hide();
    });

    GameObject* list = MakePart("Dropdown List", canvasTransform);
    auto* listRect = list->GetComponent<RectTransform>();
    // Anchored at the canvas's pivot, which is the origin of the canvas's space.
    listRect->SetAnchors(canvasRect->Pivot(), canvasRect->Pivot());
    // Opening down, the list hangs by its top left corner; opening up, it stands on its bottom
    // left.
    listRect->SetPivot({0.0f, roomBelow ? 1.0f : 0.0f});
    listRect->SetSizeDelta({width, height});
    listRect->SetAnchoredPosition(roomBelow ? Vector2(lowerLeft) : Vector2(upperLeft));
    list->AddComponent<Image>()->color = listColor;

    const Text* caption = captionText.Get();
    // Options are copied into the items here; edits made while the list is open show at the next
    // opening.
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* item =
            MakePart("Item " + std::to_string(i) + ": " + options[i].text, list->GetTransform());
        auto* itemRect = item->GetComponent<RectTransform>();
        itemRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        itemRect->SetPivot({0.5f, 1.0f});
        itemRect->SetSizeDelta({0.0f, rowHeight});
        // Offsets run down from the list's top: with rows of 30, item 2 starts at -60.
        itemRect->SetAnchoredPosition({0.0f, -rowHeight * float(i)});
        auto* background = item->AddComponent<Image>();
        background->color = itemColor;
        background->sprite = options[i].image;
        const int index = int(i);
        item->AddComponent<DropdownListClick>([self, index] {
            if (self) self->Choose(index);
        });

        GameObject* label = MakePart("Item Label", item->GetTransform());
        auto* labelRect = label->GetComponent<RectTransform>();
        labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        labelRect->SetSizeDelta({0.0f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->SetText(options[i].text);
        text->alignment = TextAnchor::MiddleLeft;
        text->raycastTarget = false;
        if (caption) {
            text->font = caption->font;
            text->fontSize = caption->fontSize;
            text->color = caption->color;
        }
    }
    _blocker = blocker;
    _list = list;
}

void Dropdown::Hide() {
    // Switched off at once, so no later pointer sample of this frame reaches the list.
    for (Ref<GameObject>* part : {&_list, &_blocker}) {
        if (GameObject* object = part->Get()) {
            object->SetActive(false);
            Destroy(object);
        }
        // IsExpanded turns false now, without waiting for the object to be destroyed.
        part->Reset();
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The parts sit under the root canvas and would stay on screen if the drop-down alone were
    // switched off.
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine
