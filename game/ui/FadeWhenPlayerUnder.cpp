/*
 * Projects the player and the balloon's parts into screen boxes once a frame, and moves a single
 * alpha toward its faded or full value depending on whether they overlap. LateUpdate gathers the
 * mesh renderers first, because FindPlayerUnder tests those same entries. The alpha then goes to
 * the canvas group and, through ShowMeshesAt, to the material copies. Only the alpha carries over
 * as fade progress, so a player who steps out midway reverses the fade from where it stands.
 */
#include "game/ui/FadeWhenPlayerUnder.h"

#include <algorithm>
#include <array>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

// A box on the screen grown point by point; `seen` stays true while every point is in front of
// the camera.
struct ScreenBox {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool empty = true;
    bool seen = true;

    void Add(const engine::Camera& camera, const engine::Vector3& world) {
        const engine::Vector3 at = camera.WorldToScreenPoint(world);
        // One point behind the camera rules out the whole box, since its projected x and y can't
        // be trusted; Overlaps then answers false.
        if (at.z <= 0.0f) seen = false;
        // The first point sets both limits; otherwise the box would stretch to the screen's
        // origin.
        minX = empty ? at.x : std::min(minX, at.x);
        maxX = empty ? at.x : std::max(maxX, at.x);
        minY = empty ? at.y : std::min(minY, at.y);
        maxY = empty ? at.y : std::max(maxY, at.y);
        empty = false;
    }
    bool Overlaps(const ScreenBox& other) const {
        // The comparisons are strict, so boxes that merely share an edge don't overlap.
        return !empty && !other.empty && seen && other.seen && minX < other.maxX && maxX > other.minX &&
               minY < other.maxY && maxY > other.minY;
    }
};

}  // namespace

bool FadeWhenPlayerUnder::FindPlayerUnder() {
    // The player is kept between frames and looked up again once it is gone or inactive.
    if (!_player || !_player->ActiveInHierarchy()) {
        _player = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("Player"));
        if (!_player) return false;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vector3 feet = _player->GetTransform()->Position();
    const engine::Vector3 up(0.0f, kPlayerHeight, 0.0f);
    // Laid along the camera's right, so the outline keeps its full 0.7 m width whichever way the
    // camera turns.
    const engine::Vector3 side = camera->GetTransform()->Right() * kPlayerHalfWidth;
    ScreenBox player;
    for (const engine::Vector3& corner : {feet - side, feet + side, feet + up - side, feet + up + side}) {
        player.Add(*camera, corner);
    }
    // A part's corners through the same camera (a balloon's canvas has no camera of its own).
    for (const engine::RectTransform* area : areas) {
        if (!area || !area->GetGameObject()->ActiveInHierarchy()) continue;
        ScreenBox shown;
        for (const engine::Vector3& corner : area->WorldCorners()) shown.Add(*camera, corner);
        if (shown.Overlaps(player)) return true;
    }
    for (const Faded& faded : _faded) {
        const engine::Renderer* renderer = faded.renderer.Get();
        if (!renderer || !renderer->IsActiveAndEnabled()) continue;
        const engine::Bounds bounds = renderer->WorldBounds();
        const engine::Vector3 low = bounds.Min(), high = bounds.Max();
        ScreenBox shown;
        for (int i = 0; i < 8; ++i) {
            // The low three bits of i pick high or low for x, y and z: i = 5 gives high x, low y,
            // high z.
            shown.Add(*camera, {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
        }
        if (shown.Overlaps(player)) return true;
    }
    return false;
}

void FadeWhenPlayerUnder::ShowMeshesAt(float alpha) {
    const bool fade = alpha < 1.0f;
    for (Faded& faded : _faded) {
        engine::Renderer* renderer = faded.renderer.Get();
        if (!renderer) continue;
        // Copies are made once and reused by later fades. Null materials keep a null entry so that
        // both lists match slot by slot.
        if (fade && faded.copies.empty()) {
            faded.shared = renderer->sharedMaterials;
            for (const auto& material : faded.shared) {
                auto copy = material ? std::make_shared<engine::Material>(*material) : nullptr;
                if (copy) {
                    copy->name += " (Faded)";
                    copy->SetTransparent(true);
                }
                faded.copies.push_back(std::move(copy));
            }
        }
        if (fade) {
            for (std::size_t i = 0; i < faded.copies.size(); ++i) {
                if (!faded.copies[i] || !faded.shared[i]) continue;
                // Starts from the shared material's alpha, not the copy's, so the fade doesn't
                // compound: 0.5 at alpha 0.3 gives 0.15 every time.
                engine::Color color = faded.shared[i]->GetColor();
                color.a *= alpha;
                faded.copies[i]->SetColor(color);
            }
            // Swapped only on the frame the fade begins; after that, changing the copies' colour
            // is enough. The flag is updated after the loop so that every renderer sees the same
            // previous state.
            if (!_meshesFaded) renderer->sharedMaterials = faded.copies;
        } else if (_meshesFaded) {
            renderer->sharedMaterials = faded.shared;
        }
    }
    _meshesFaded = fade;
}

void FadeWhenPlayerUnder::LateUpdate() {
    if (meshes && !_collected) {
        _collected = true;
        for (engine::Renderer* renderer : meshes->GetComponentsInChildren<engine::Renderer>(true)) {
            _faded.push_back({engine::Ref<engine::Renderer>(renderer), {}, {}});
        }
    }
    _under = FindPlayerUnder();
    const float target = _under ? fadedAlpha : 1.0f;
    const float step = fadePerSecond * engine::Time::DeltaTime();
    // The min and max stop it overshooting: with a step of 0.4 and a target of 0.3, alpha goes 1,
    // 0.6, 0.3.
    _alpha = _alpha < target ? std::min(target, _alpha + step) : std::max(target, _alpha - step);
    if (group) group->alpha = _alpha;
    // The flag lets one more call through when alpha is back at 1, which puts the shared materials
    // back; after that, meshes are left alone.
    if (!_faded.empty() && (_meshesFaded || _alpha < 1.0f)) ShowMeshesAt(_alpha);
}
