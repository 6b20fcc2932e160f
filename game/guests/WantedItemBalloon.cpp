/*
 * Compares the item the bed wants with the icon on display each frame, and calls Show or Hide only
 * when they differ. While an icon is up, LateUpdate rebuilds the balloon's pose from scratch in a
 * fixed order: face the camera, bob around the rest position, then add the shake if Refuse started
 * one. Scale belongs to the tweens in Show and Hide, which is why each stops the earlier tween
 * first.
 */
#include "game/guests/WantedItemBalloon.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/ItemTypeExtension.h"
#include "game/guests/Bed.h"

namespace {

constexpr float kHiddenScale = 0.01f;

}  // namespace

void WantedItemBalloon::Start() {
    if (!bed) bed = GetComponent<Bed>();
    if (balloon) {
        _restPosition = balloon->GetTransform()->LocalPosition();
        balloon->SetActive(false);
    }
    for (engine::GameObject* icon : icons) {
        if (icon) icon->SetActive(false);
    }
}

int WantedItemBalloon::WantedIndex() const {
    if (!bed || bed->IsBlank()) return -1;
    return ItemTypeExtension::GetFieldItemIndex(bed->TargetItemType());
}

void WantedItemBalloon::LateUpdate() {
    // The wanted item is redrawn after the bed is made dirty, by whoever dirtied it: the bed is
    // watched rather than told.
    const int wanted = WantedIndex();
    if (wanted != _shownIndex) {
        if (wanted < 0) {
            Hide();
        } else {
            Show(wanted);
        }
    }
    // After Hide the index is already -1, so the balloon shrinks in place without bobbing or
    // turning.
    if (_shownIndex < 0 || !balloon) return;
    Face();
    engine::Transform* transform = balloon->GetTransform();
    const float phase = engine::Time::GameTime() * 2.0f * std::numbers::pi_v<float> / kBobSeconds;
    // Set from the rest position, not added to the current one. This also wipes out last frame's
    // shake offset, as Face does for the roll, so the shake below can be added without piling up.
    // At 0.4 s the phase is a quarter turn and the balloon is 0.08 up.
    transform->SetLocalPosition(_restPosition + engine::Vector3(0.0f, kBobHeight * std::sin(phase), 0.0f));
    if (_refuseTime < 0.0f) return;
    _refuseTime += engine::Time::DeltaTime();
    if (_refuseTime >= kRefuseSeconds) {
        // Any negative time means no shake. This frame's pose is already the plain one, so nothing
        // is left to undo.
        _refuseTime = -1.0f;
        return;
    }
    // Across the screen: the balloon faces the camera, so its own right is the screen's.
    const float share = _refuseTime / kRefuseSeconds;
    // Three full swings under a squared fade. At share 1/12 the sine is 1 and the fade about 0.84,
    // giving 0.21 sideways and about 10 degrees of roll.
    const float swing =
        std::sin(2.0f * std::numbers::pi_v<float> * kRefuseSwings * share) * (1.0f - share) * (1.0f - share);
    transform->SetPosition(transform->Position() + transform->Right() * (kRefuseDistance * swing));
    transform->SetRotation(transform->Rotation() *
                           engine::AngleAxis(-kRefuseRollDegrees * swing, engine::Vector3(0.0f, 0.0f, 1.0f)));
}

void WantedItemBalloon::Refuse() {
    if (_shownIndex < 0 || !balloon) return;
    _refuseTime = 0.0f;
    ++_refusals;
}

void WantedItemBalloon::Face() {
    // Looked up again only when the reference is empty, for instance after the camera is gone.
    if (!_camera) _camera = engine::Camera::Main();
    if (_camera) balloon->GetTransform()->SetRotation(_camera->GetTransform()->Rotation());
}

void WantedItemBalloon::Show(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(icons.size())) {
        throw engine::ArgumentOutOfRangeException(
            "itemIndex", "no balloon icon for field item " + std::to_string(itemIndex) + " (there are " +
                             std::to_string(icons.size()) + ")");
    }
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (icons[i]) icons[i]->SetActive(static_cast<int>(i) == itemIndex);
    }
    // Must be read before the index is overwritten, as it picks the starting scale below.
    const bool appearing = _shownIndex < 0;
    _shownIndex = itemIndex;
    if (!balloon) return;
    engine::Transform* transform = balloon->GetTransform();
    // A shrink begun by Hide may still be running, and its end would switch the balloon off again.
    engine::Tweens::Kill(transform);
    balloon->SetActive(true);
    Face();
    // A new balloon pops up; a swapped icon pops a little in a balloon already there.
    transform->SetLocalScale(engine::Vec3::one * (appearing ? kHiddenScale : 0.7f));
    engine::Tweens::Scale(transform, engine::Vec3::one, kShowSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetLink(balloon);
}

void WantedItemBalloon::Hide() {
    for (engine::GameObject* icon : icons) {
        if (icon) icon->SetActive(false);
    }
    // Reset at once, not when the shrink ends, so a new wish arriving meanwhile counts as a fresh
    // appearance.
    _shownIndex = -1;
    _refuseTime = -1.0f;
    if (!balloon || !balloon->ActiveSelf()) return;
    engine::Transform* transform = balloon->GetTransform();
    engine::Ref<engine::GameObject> target(balloon);
    engine::Tweens::Kill(transform);
    engine::Tweens::Scale(transform, engine::Vec3::one * kHiddenScale, kHideSeconds)
        .SetLink(balloon)
        .OnComplete([target] {
            if (!target) return;
            target->SetActive(false);
            target->GetTransform()->SetLocalScale(engine::Vec3::one);
        });
}
