#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects vertices and triangles, and turns every triangle to face the way its vertices'
// normals point, so each shape below only has to say where things are.
class Builder {
public:
    std::uint32_t Add(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        _positions.push_back(position);
        _normals.push_back(normal);
        _uv.push_back(uv);
        return static_cast<std::uint32_t>(_positions.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3& pa = _positions[a];
        const Vector3& pb = _positions[b];
        const Vector3& pc = _positions[c];
        // Where a ring closes on a pole two corners meet; that sliver would draw nothing.
        if (pa == pb || pb == pc || pa == pc) return;
        const Vector3 face = glm::cross(pb - pa, pc - pa);
        if (glm::dot(face, _normals[a] + _normals[b] + _normals[c]) < 0.0f) std::swap(b, c);
        _indices.insert(_indices.end(), {a, b, c});
    }

    // a b c d around a quad.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(_positions));
        mesh->SetNormals(std::move(_normals));
        mesh->SetUv(std::move(_uv));
        mesh->SetTriangles(std::move(_indices));
        mesh->RecalculateTangents();
        mesh->RecalculateBounds();
        return mesh;
    }

private:
    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<std::uint32_t> _indices;
};

// Where a point of a face ends up, and its normal.
using Shape =
    std::function<void(const Vector3& point, const Vector3& faceNormal, Vector3& position, Vector3& normal)>;

// One face of a box-like shape: a grid over the face plane at `offset` along `normal`, its
// columns at `across` and rows at `along` (ascending, in metres from the face's centre). The
// image's right and up are those of someone outside the face looking at it.
void Face(Builder& builder, const Vector3& normal, float offset, const std::vector<float>& across,
          const std::vector<float>& along, const Shape& shape) {
    const Vector3 up = std::abs(normal.y) > 0.5f ? Vec3::forward : Vec3::up;
    const Vector3 right = glm::cross(normal, up);
    const float width = across.back() - across.front();
    const float height = along.back() - along.front();
    const std::size_t columns = across.size();
    std::vector<std::uint32_t> ids;
    ids.reserve(columns * along.size());
    for (float v : along) {
        for (float u : across) {
            const Vector3 point = normal * offset + right * u + up * v;
            Vector3 position, vertexNormal;
            shape(point, normal, position, vertexNormal);
            const Vector2 uv((u - across.front()) / width, (v - along.front()) / height);
            ids.push_back(builder.Add(position, vertexNormal, uv));
        }
    }
    for (std::size_t row = 0; row + 1 < along.size(); ++row) {
        for (std::size_t column = 0; column + 1 < columns; ++column) {
            const std::size_t i = row * columns + column;
            builder.Quad(ids[i], ids[i + 1], ids[i + 1 + columns], ids[i + columns]);
        }
    }
}

std::vector<float> Even(float half, int steps) {
    std::vector<float> values;
    for (int i = 0; i <= steps; ++i) values.push_back(i == steps ? half : -half + 2.0f * half * i / steps);
    return values;
}

// The six faces; `tables[axis]` gives the grid positions along that axis of the box.
void BoxFaces(Builder& builder, const Vector3& half, const std::vector<float> (&tables)[3],
              const Shape& shape) {
    const Vector3 normals[6] = {Vec3::right, Vec3::left, Vec3::up, Vec3::down, Vec3::forward, Vec3::back};
    for (const Vector3& normal : normals) {
        const int axis = normal.x != 0.0f ? 0 : (normal.y != 0.0f ? 1 : 2);
        const Vector3 up = axis == 1 ? Vec3::forward : Vec3::up;
        const Vector3 right = glm::cross(normal, up);
        const int acrossAxis = right.x != 0.0f ? 0 : (right.y != 0.0f ? 1 : 2);
        const int alongAxis = up.x != 0.0f ? 0 : (up.y != 0.0f ? 1 : 2);
        Face(builder, normal, half[axis], tables[acrossAxis], tables[alongAxis], shape);
    }
}

// A profile turned about the Y axis: rows from the bottom up, each with a radius, a height and
// the profile's normal (outwards, up).
struct ProfileRow {
    float radius;
    float y;
    Vector2 normal;
};

void Lathe(Builder& builder, const std::vector<ProfileRow>& rows, int segments) {
    std::vector<float> cosines(static_cast<std::size_t>(segments) + 1);
    std::vector<float> sines(cosines.size());
    for (int k = 0; k < segments; ++k) {
        const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
        cosines[static_cast<std::size_t>(k)] = std::cos(angle);
        sines[static_cast<std::size_t>(k)] = std::sin(angle);
    }
    // The seam column repeats the first exactly, so the shape closes.
    cosines.back() = cosines.front();
    sines.back() = sines.front();

    const std::size_t columns = cosines.size();
    const float bottom = rows.front().y;
    const float height = rows.back().y - bottom;
    std::vector<std::uint32_t> ids;
    for (const ProfileRow& row : rows) {
        for (std::size_t k = 0; k < columns; ++k) {
            const Vector3 position(row.radius * cosines[k], row.y, row.radius * sines[k]);
            const Vector3 normal(row.normal.x * cosines[k], row.normal.y, row.normal.x * sines[k]);
            const Vector2 uv(static_cast<float>(k) / static_cast<float>(segments),
                             height > 0.0f ? (row.y - bottom) / height : 0.0f);
            ids.push_back(builder.Add(position, Normalized(normal), uv));
        }
    }
    for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
        for (std::size_t k = 0; k + 1 < columns; ++k) {
            const std::size_t i = row * columns + k;
            builder.Quad(ids[i], ids[i + 1], ids[i + 1 + columns], ids[i + columns]);
        }
    }
}

// Rows of a half circle of `radius` from the bottom pole (angle -90) to the top (+90), in
// `steps` steps, its centre lifted by `lowerLift` below the equator and `upperLift` above.
void HalfCircleRows(std::vector<ProfileRow>& rows, float radius, int stepsPerHalf, float lowerLift,
                    float upperLift) {
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i <= stepsPerHalf; ++i) {
            const float angle =
                (static_cast<float>(half * stepsPerHalf + i) / stepsPerHalf - 1.0f) * 0.5f * kPi;
            const bool pole = (half == 0 && i == 0) || (half == 1 && i == stepsPerHalf);
            const float c = pole ? 0.0f : std::cos(angle);
            const float s = pole ? (half == 0 ? -1.0f : 1.0f) : std::sin(angle);
            const float lift = half == 0 ? -lowerLift : upperLift;
            // Without a straight part in between, the equator is one row, not two.
            if (half == 1 && i == 0 && lowerLift == 0.0f && upperLift == 0.0f) continue;
            rows.push_back({radius * c, lift + radius * s, Vector2(c, s)});
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh::Cube(const Vector3& size) {
    const Vector3 half = glm::abs(size) * 0.5f;
    Builder builder;
    const std::vector<float> tables[3] = {{-half.x, half.x}, {-half.y, half.y}, {-half.z, half.z}};
    BoxFaces(builder, half, tables,
             [](const Vector3& point, const Vector3& faceNormal, Vector3& position, Vector3& normal) {
                 position = point;
                 normal = faceNormal;
             });
    return builder.Finish("Cube");
}

std::shared_ptr<Mesh> PrimitiveMesh::RoundedBox(const Vector3& size, float radius, int segments) {
    const Vector3 half = glm::abs(size) * 0.5f;
    radius = std::min(radius, std::min(half.x, std::min(half.y, half.z)));
    if (radius <= 0.0f) {
        auto cube = Cube(size);
        cube->name = "RoundedBox";
        return cube;
    }
    segments = std::max(segments, 1);
    const Vector3 inner = half - Vector3(radius);

    // Grid lines along each axis: the flat middle as one span, then the rounding in equal turns
    // of angle (a face reaches 45 degrees round its edge; the neighbour face does the rest).
    std::vector<float> tables[3];
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<float> upper;
        for (int k = 0; k < segments; ++k) {
            upper.push_back(inner[axis] + radius * std::tan(0.25f * kPi * static_cast<float>(k) / segments));
        }
        upper.push_back(half[axis]);
        if (inner[axis] <= 0.0f) upper.front() = 0.0f;
        auto& table = tables[axis];
        for (auto it = upper.rbegin(); it != upper.rend(); ++it) table.push_back(-*it);
        // A side no longer than the rounding has no flat middle: both halves meet at 0.
        table.insert(table.end(), upper.begin() + (inner[axis] <= 0.0f ? 1 : 0), upper.end());
    }

    Builder builder;
    BoxFaces(builder, half, tables,
             [&](const Vector3& point, const Vector3&, Vector3& position, Vector3& normal) {
                 const Vector3 core = glm::clamp(point, -inner, inner);
                 normal = Normalized(point - core);
                 position = core + normal * radius;
             });
    auto mesh = builder.Finish("RoundedBox");
    mesh->SetLowDetail(BevelledBox(size, radius), radius);
    return mesh;
}

std::shared_ptr<Mesh> PrimitiveMesh::BevelledBox(const Vector3& size, float radius) {
    const Vector3 half = glm::abs(size) * 0.5f;
    radius = std::min(radius, std::min(half.x, std::min(half.y, half.z)));
    if (radius <= 0.0f) {
        auto cube = Cube(size);
        cube->name = "BevelledBox";
        return cube;
    }
    // Each cut touches the rounding halfway round it and meets the faces a little beyond where
    // the rounding starts (by tan 22.5 degrees of the radius), so the outline stays where the
    // rounded box's is.
    const Vector3 flat = half - Vector3(radius * (1.0f - std::tan(0.125f * kPi)));
    // Where a cut meets the face along `normal` (a unit axis), towards the signs in `side` on the
    // other two axes, with that face's uv (as Face lays it out).
    const auto faceCorner = [&](const Vector3& normal, const Vector3& side, Vector2& uv) {
        const int axis = normal.x != 0.0f ? 0 : (normal.y != 0.0f ? 1 : 2);
        Vector3 position = side * flat;
        position[axis] = normal[axis] * half[axis];
        const Vector3 up = axis == 1 ? Vec3::forward : Vec3::up;
        const Vector3 right = glm::cross(normal, up);
        const float u = glm::dot(position, right), v = glm::dot(position, up);
        const float width = glm::dot(glm::abs(right), half), height = glm::dot(glm::abs(up), half);
        uv = Vector2(0.5f + 0.5f * u / width, 0.5f + 0.5f * v / height);
        return position;
    };
    const Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
    Builder builder;
    const auto add = [&](const Vector3& face, const Vector3& side, const Vector3& normal) {
        Vector2 uv;
        const Vector3 position = faceCorner(face, side, uv);
        return builder.Add(position, normal, uv);
    };
    // By a strip's axis, the signs of its two faces and the end: its corner on the first face.
    std::uint32_t stripEnds[3][2][2][2];
    const auto index = [](float sign) { return sign > 0.0f ? 0 : 1; };
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3& a = axes[(axis + 1) % 3];
        const Vector3& b = axes[(axis + 2) % 3];
        for (float sign : {1.0f, -1.0f}) {
            // The flat face.
            const Vector3 normal = axes[axis] * sign;
            builder.Quad(add(normal, a + b, normal), add(normal, a - b, normal), add(normal, -a - b, normal),
                         add(normal, -a + b, normal));
            // The strips along this axis's four edges: from one face's flat part to the other's.
            const Vector3 across = sign * a, along = axes[axis];
            for (float turn : {1.0f, -1.0f}) {
                const Vector3 other = turn * b;
                const Vector3 bevel = Normalized(across + other);
                std::uint32_t(&ends)[2] = stripEnds[axis][index(sign)][index(turn)];
                ends[0] = add(across, other + along, bevel);
                ends[1] = add(across, other - along, bevel);
                builder.Quad(ends[0], ends[1], add(other, across - along, bevel),
                             add(other, across + along, bevel));
            }
        }
    }
    // The corners: one triangle between the three faces, each corner shared with a strip (so
    // the three strips' normals shade it).
    for (float x : {1.0f, -1.0f}) {
        for (float y : {1.0f, -1.0f}) {
            for (float z : {1.0f, -1.0f}) {
                const Vector3 side(x, y, z);
                std::uint32_t ids[3];
                for (int face = 0; face < 3; ++face) {
                    const int axis = (face + 2) % 3;  // the strip from this face round to the next
                    ids[face] =
                        stripEnds[axis][index(side[face])][index(side[(face + 1) % 3])][index(side[axis])];
                }
                builder.Triangle(ids[0], ids[1], ids[2]);
            }
        }
    }
    return builder.Finish("BevelledBox");
}

std::shared_ptr<Mesh> PrimitiveMesh::Cylinder(float radius, float height, int segments) {
    radius = std::abs(radius);
    const float half = std::abs(height) * 0.5f;
    segments = std::max(segments, 3);
    Builder builder;
    Lathe(builder, {{radius, -half, Vector2(1.0f, 0.0f)}, {radius, half, Vector2(1.0f, 0.0f)}}, segments);
    // The caps: a fan from the centre with normals straight up or down, sharing the rim's
    // positions (not its normals, so the edge stays sharp).
    for (float y : {-half, half}) {
        const Vector3 normal(0.0f, y < 0.0f ? -1.0f : 1.0f, 0.0f);
        const std::uint32_t centre = builder.Add(Vector3(0.0f, y, 0.0f), normal, Vector2(0.5f));
        std::vector<std::uint32_t> rim;
        for (int k = 0; k < segments; ++k) {
            const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            rim.push_back(builder.Add(Vector3(radius * c, y, radius * s), normal,
                                      Vector2(0.5f + 0.5f * c, 0.5f + 0.5f * s)));
        }
        for (std::size_t k = 0; k < rim.size(); ++k)
            builder.Triangle(centre, rim[k], rim[(k + 1) % rim.size()]);
    }
    return builder.Finish("Cylinder");
}

std::shared_ptr<Mesh> PrimitiveMesh::Sphere(float radius, int segments, int rings) {
    radius = std::abs(radius);
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfileRow> rows;
    for (int i = 0; i <= rings; ++i) {
        const float angle = (static_cast<float>(i) / rings - 0.5f) * kPi;
        const bool pole = i == 0 || i == rings;
        const float c = pole ? 0.0f : std::cos(angle);
        const float s = pole ? (i == 0 ? -1.0f : 1.0f) : std::sin(angle);
        rows.push_back({radius * c, radius * s, Vector2(c, s)});
    }
    Builder builder;
    Lathe(builder, rows, segments);
    return builder.Finish("Sphere");
}

std::shared_ptr<Mesh> PrimitiveMesh::Capsule(float radius, float height, int segments, int rings) {
    radius = std::abs(radius);
    const float straight = std::max(std::abs(height) * 0.5f - radius, 0.0f);
    std::vector<ProfileRow> rows;
    HalfCircleRows(rows, radius, std::max(rings, 1), straight, straight);
    Builder builder;
    Lathe(builder, rows, std::max(segments, 3));
    return builder.Finish("Capsule");
}

std::shared_ptr<Mesh> PrimitiveMesh::Plane(const Vector2& size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    const Vector2 half = glm::abs(size) * 0.5f;
    Builder builder;
    Face(builder, Vec3::up, 0.0f, Even(half.x, subdivisions), Even(half.y, subdivisions),
         [](const Vector3& point, const Vector3& faceNormal, Vector3& position, Vector3& normal) {
             position = point;
             normal = faceNormal;
         });
    return builder.Finish("Plane");
}

std::shared_ptr<Mesh> PrimitiveMesh::Quad(const Vector2& size) {
    const Vector2 half = glm::abs(size) * 0.5f;
    Builder builder;
    Face(builder, Vec3::back, 0.0f, {-half.x, half.x}, {-half.y, half.y},
         [](const Vector3& point, const Vector3& faceNormal, Vector3& position, Vector3& normal) {
             position = point;
             normal = faceNormal;
         });
    return builder.Finish("Quad");
}

}  // namespace engine
