#include "engine/core/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    // The new half-size is the old one through the absolute rotation-and-scale part: the box's
    // corners then need not be visited one by one.
    Bounds out;
    out.center = Vector3(matrix * Vector4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::abs(matrix[0][row]) * extents.x + std::abs(matrix[1][row]) * extents.y +
                           std::abs(matrix[2][row]) * extents.z;
    }
    return out;
}

}  // namespace engine
