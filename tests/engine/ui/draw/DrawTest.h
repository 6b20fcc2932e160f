#pragma once

// The drawing tests' fixture: the interface tests' engine and canvases with the interface drawer
// installed, a frame run and the 2D layer recorded, and ways to read the recorded list by what
// a person would look for: the pieces of one colour, their box, their area, the order colours
// were drawn in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/FontCache.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/draw/InterfaceDrawer.h"
#include "tests/engine/ui/UiTest.h"

namespace test {

// One triangle of the recorded list and the batch it is in.
struct DrawnTriangle {
    engine::Vertex2D v[3];
    const engine::Batch2D* batch = nullptr;
};

inline std::vector<DrawnTriangle> Triangles(const engine::DrawList2D& list) {
    std::vector<DrawnTriangle> out;
    for (const engine::Batch2D& batch : list.batches) {
        for (std::uint32_t i = 0; i + 2 < batch.indexCount; i += 3) {
            DrawnTriangle t;
            for (int k = 0; k < 3; ++k) t.v[k] = list.vertices[list.indices[batch.firstIndex + i + k]];
            t.batch = &batch;
            out.push_back(t);
        }
    }
    return out;
}

inline engine::PixelRect BoundsOf(const std::vector<DrawnTriangle>& triangles) {
    if (triangles.empty()) return {};
    engine::Vector2 low = triangles[0].v[0].position;
    engine::Vector2 high = low;
    for (const DrawnTriangle& t : triangles) {
        for (const engine::Vertex2D& v : t.v) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

inline float AreaOf(const std::vector<DrawnTriangle>& triangles) {
    float area = 0.0f;
    for (const DrawnTriangle& t : triangles) {
        const engine::Vector2 a = t.v[1].position - t.v[0].position;
        const engine::Vector2 b = t.v[2].position - t.v[0].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

inline bool SameRgb(const engine::Color32& a, const engine::Color32& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class DrawTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        drawer = &engine::InterfaceDrawer::Get();
    }

    engine::Layer2D& Layer() { return engine::Layer2D::Get(); }

    // A frame, then what the layer would put on screen.
    const engine::DrawList2D& Draw() {
        RunFrames(1);
        return Layer().Record();
    }

    // Text needs the default font; a machine without it skips with the reason.
    bool FontsMissing() { return !Layer().Fonts().Available(); }

    // The triangles whose vertices have this colour's red, green and blue.
    static std::vector<DrawnTriangle> OfColor(const engine::DrawList2D& list, const engine::Color32& color) {
        std::vector<DrawnTriangle> out;
        for (const DrawnTriangle& t : Triangles(list)) {
            if (SameRgb(t.v[0].color, color)) out.push_back(t);
        }
        return out;
    }
    static std::vector<DrawnTriangle> OfTexture(const engine::DrawList2D& list,
                                                const std::shared_ptr<engine::Texture>& texture) {
        std::vector<DrawnTriangle> out;
        for (const DrawnTriangle& t : Triangles(list)) {
            if (t.batch->texture == texture) out.push_back(t);
        }
        return out;
    }
    // Quads are drawn as two triangles one after the other: their boxes, in drawing order.
    static std::vector<engine::PixelRect> QuadBoxes(const std::vector<DrawnTriangle>& triangles) {
        std::vector<engine::PixelRect> out;
        for (std::size_t i = 0; i + 1 < triangles.size(); i += 2) {
            out.push_back(BoundsOf({triangles[i], triangles[i + 1]}));
        }
        return out;
    }
    // The colours in the order they were drawn, each run of one colour once.
    static std::vector<engine::Color32> ColorOrder(const engine::DrawList2D& list) {
        std::vector<engine::Color32> out;
        for (const DrawnTriangle& t : Triangles(list)) {
            if (out.empty() || !SameRgb(out.back(), t.v[0].color)) out.push_back(t.v[0].color);
        }
        return out;
    }

    // A plain image (no sprite) of one colour on a rectangle placed as UiTest::Place does.
    engine::Image* Block(const std::string& name, engine::Component* parent, float x, float y, float width,
                         float height, const engine::Color& color) {
        auto* image =
            Place(name, parent, x, y, width, height)->GetGameObject()->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    // A texture of its own size, so a test can tell its batches apart.
    static std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name, int width, int height) {
        auto texture = std::make_shared<engine::Texture>(name, width, height);
        return std::make_shared<engine::Sprite>(name, texture);
    }

    engine::InterfaceDrawer* drawer = nullptr;
};

// Colours that are exact in 8 bits, to tell the drawn pieces apart.
namespace colors {
inline constexpr engine::Color kRed{1, 0, 0};
inline constexpr engine::Color kGreen{0, 1, 0};
inline constexpr engine::Color kBlue{0, 0, 1};
inline constexpr engine::Color kYellow{1, 1, 0};
inline constexpr engine::Color kCyan{0, 1, 1};
inline constexpr engine::Color kMagenta{1, 0, 1};
inline constexpr engine::Color32 kRed32{255, 0, 0};
inline constexpr engine::Color32 kGreen32{0, 255, 0};
inline constexpr engine::Color32 kBlue32{0, 0, 255};
inline constexpr engine::Color32 kYellow32{255, 255, 0};
inline constexpr engine::Color32 kCyan32{0, 255, 255};
inline constexpr engine::Color32 kMagenta32{255, 0, 255};
inline constexpr engine::Color32 kWhite32{255, 255, 255};
}  // namespace colors

}  // namespace test
