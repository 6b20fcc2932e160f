#include "game/ui/FadeWhenPlayerUnder.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

bool FadeWhenPlayerUnder::FindPlayerUnder() {
    if (!_player || !_player->ActiveInHierarchy()) {
        _player = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("Player"));
        if (!_player) return false;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vector3 feet = _player->GetTransform()->Position();
    const engine::Vector3 up(0.0f, kPlayerHeight, 0.0f);
    const engine::Vector3 side = camera->GetTransform()->Right() * kPlayerHalfWidth;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool first = true;
    for (const engine::Vector3& corner : {feet - side, feet + side, feet + up - side, feet + up + side}) {
        const engine::Vector3 at = camera->WorldToScreenPoint(corner);
        if (at.z <= 0.0f) return false;  // behind the camera
        minX = first ? at.x : std::min(minX, at.x);
        maxX = first ? at.x : std::max(maxX, at.x);
        minY = first ? at.y : std::min(minY, at.y);
        maxY = first ? at.y : std::max(maxY, at.y);
        first = false;
    }
    // A part's corners through the same camera (a balloon's canvas has no camera of its own).
    for (const engine::RectTransform* area : areas) {
        if (!area || !area->GetGameObject()->ActiveInHierarchy()) continue;
        float lowX = 0.0f, lowY = 0.0f, highX = 0.0f, highY = 0.0f;
        bool firstCorner = true, seen = true;
        for (const engine::Vector3& corner : area->WorldCorners()) {
            const engine::Vector3 at = camera->WorldToScreenPoint(corner);
            if (at.z <= 0.0f) seen = false;
            lowX = firstCorner ? at.x : std::min(lowX, at.x);
            highX = firstCorner ? at.x : std::max(highX, at.x);
            lowY = firstCorner ? at.y : std::min(lowY, at.y);
            highY = firstCorner ? at.y : std::max(highY, at.y);
            firstCorner = false;
        }
        if (seen && minX < highX && maxX > lowX && minY < highY && maxY > lowY) return true;
    }
    return false;
}

void FadeWhenPlayerUnder::LateUpdate() {
    if (!group) return;
    _under = FindPlayerUnder();
    const float target = _under ? fadedAlpha : 1.0f;
    const float step = fadePerSecond * engine::Time::DeltaTime();
    group->alpha =
        group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
}
