#include "game/ui/WorldMapArrow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/Helper.h"

namespace {

using engine::Vector3;

// Turned by 90 degrees about the screen normal: (x, y) to (-y, x).
Vector3 QuarterTurn(const Vector3& v) {
    return engine::AngleAxis(90.0f, engine::Vec3::forward) * v;
}

// The spherical interpolation of two vectors: the direction turns evenly by angle from `a` to
// `b` while the length goes evenly from the one to the other.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = engine::Clamp01(t);
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    if (lengthA < 1e-6f || lengthB < 1e-6f) return a + (b - a) * t;
    const Vector3 unitA = a / lengthA;
    const Vector3 unitB = b / lengthB;
    const float cosine = std::clamp(glm::dot(unitA, unitB), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = lengthA + (lengthB - lengthA) * t;
    if (angle < 1e-5f) return unitA * length;
    Vector3 direction;
    if (std::sin(angle) < 1e-5f) {
        // Opposite directions: turn about an axis across `a`, in the screen plane when we can.
        Vector3 axis = glm::cross(unitA, engine::Vec3::forward);
        if (engine::SqrMagnitude(axis) < 1e-8f) axis = glm::cross(unitA, engine::Vec3::right);
        direction = engine::AngleAxis(glm::degrees(angle * t), axis) * unitA;
    } else {
        direction = (std::sin((1.0f - t) * angle) * unitA + std::sin(t * angle) * unitB) / std::sin(angle);
    }
    return engine::Normalized(direction) * length;
}

struct Dash {
    Vector3 position;
    Vector3 up;  // along the arc, the way the arrow goes
};

std::vector<Dash> LayOut(const Vector3& from, const Vector3& to, int count) {
    std::vector<Dash> dashes;
    if (count <= 0) return dashes;
    const Vector3 chord = to - from;
    const float distance = glm::length(chord);
    // The centre stands off the chord's middle by half its length, so the arc is a quarter
    // circle bowed to the chord's right.
    const Vector3 across = QuarterTurn(engine::Normalized(chord));
    const Vector3 centre = from + chord * 0.5f + across * (distance * 0.5f);
    dashes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Short of 1 at the last dash, so the head stops before the target.
        const float t = static_cast<float>(i + 1) / (static_cast<float>(count) + 1.5f);
        const Vector3 v = Slerp(from - centre, to - centre, t);
        dashes.push_back({centre + v, QuarterTurn(engine::Normalized(v))});
    }
    return dashes;
}

}  // namespace

void WorldMapArrow::Show(const Vector3& from, const Vector3& to) {
    GetGameObject()->SetActive(true);
    const std::vector<Dash> dashes = LayOut(from, to, static_cast<int>(arrowImages.size()));
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        engine::Image* image = arrowImages[i];
        if (!image) continue;
        engine::Transform* transform = image->GetTransform();
        transform->SetPosition(dashes[i].position);
        // Facing the screen as before, its up along the arc.
        transform->SetRotation(engine::LookRotation(engine::Vec3::forward, dashes[i].up));
    }
}

void WorldMapArrow::OnEnable() {
    PlayBlinkMotion();
}

void WorldMapArrow::PlayBlinkMotion() {
    PlayBlinkMotionOnce(kBlinkInterval, [this] { PlayBlinkMotion(); });
}

void WorldMapArrow::PlayBlinkMotionOnce(float interval, std::function<void()> onComplete) {
    for (engine::Image* image : arrowImages) {
        if (image) image->GetGameObject()->SetActive(false);
    }
    const int count = static_cast<int>(arrowImages.size());
    for (int i = 0; i < count; ++i) {
        Helper::DelayCall(*this, static_cast<float>(i + 1) * interval, [this, i] {
            const auto at = static_cast<std::size_t>(i);
            if (at < arrowImages.size() && arrowImages[at]) arrowImages[at]->GetGameObject()->SetActive(true);
        });
    }
    Helper::DelayCall(*this, static_cast<float>(count + 1) * interval, std::move(onComplete));
}
