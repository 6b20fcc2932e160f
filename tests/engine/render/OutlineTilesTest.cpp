// Where the outline pass looks: the tiles marked around the boxes of opaque things in view, the
// thin things marked along their edges alone, and the frame cut into rectangles of tiles alike.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/render/OutlineTiles.h"

namespace {

using engine::Bounds;
using engine::OutlineTiles;
using engine::Vector3;
using ::testing::UnorderedElementsAreArray;
using Rect = OutlineTiles::Rect;

// A 160 x 160 frame (10 x 10 tiles) seen through an identity view-projection: world x and y in
// [-1, 1] fill the frame, so a box can be given in pixels.
constexpr int kFrame = 160;

Bounds PixelBox(float x0, float y0, float x1, float y1, float depth, int width = kFrame,
                int height = kFrame) {
    const auto world = [](float pixel, int size) { return pixel / (0.5f * float(size)) - 1.0f; };
    Bounds box;
    box.SetMinMax(Vector3(world(x0, width), world(y0, height), -0.5f * depth),
                  Vector3(world(x1, width), world(y1, height), 0.5f * depth));
    return box;
}

OutlineTiles::View FaceOn(bool orthographic) {
    OutlineTiles::View view;
    view.orthographic = orthographic;
    view.orthographicSize = 1.0f;
    view.forward = {0.0f, 0.0f, 1.0f};
    return view;
}

std::set<std::pair<int, int>> MarkedTiles(const OutlineTiles& tiles) {
    std::set<std::pair<int, int>> marked;
    for (int y = 0; y < tiles.Rows(); ++y) {
        for (int x = 0; x < tiles.Columns(); ++x) {
            if (tiles.Marked(x, y)) marked.insert({x, y});
        }
    }
    return marked;
}

std::set<std::pair<int, int>> TilesIn(int x0, int x1, int y0, int y1) {
    std::set<std::pair<int, int>> tiles;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) tiles.insert({x, y});
    }
    return tiles;
}

TEST(OutlineTiles, StepGrowsWithTallFramesAndNeverVanishes) {
    struct Case {
        float width;
        int height;
        int step;
    } cases[] = {
        {2.0f, 720, 2}, {2.0f, 1440, 4}, {2.0f, 360, 2}, {2.0f, 1080, 3}, {2.6f, 720, 3}, {0.2f, 720, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::OutlineStep(c.width, c.height), c.step) << c.width << " at " << c.height;
    }
}

TEST(OutlineTiles, FlatIsATwentiethAsDeepAsWide) {
    struct Case {
        Vector3 size;
        bool flat;
    } cases[] = {
        {{4.0f, 0.1f, 4.0f}, true},                                 // a floor
        {{1.0f, 0.05f, 1.0f}, true},                                // just a twentieth
        {{1.0f, 0.06f, 1.0f}, false}, {{0.02f, 2.0f, 1.0f}, true},  // a wall-hung sign: thin along x
        {{1.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::IsFlat(Bounds(Vector3(0.0f), c.size)), c.flat)
            << c.size.x << " x " << c.size.y << " x " << c.size.z;
    }
}

// The box's picture, grown by the outline's reach (step + 2 pixels), marks the tiles it touches;
// a flat thing seen face on by an orthographic camera marks only the tiles along its edges. Parts
// outside the frame mark nothing.
TEST(OutlineTiles, MarksTheTilesAroundABox) {
    const auto hollow = [] {
        std::set<std::pair<int, int>> ring = TilesIn(2, 8, 2, 8);
        for (const auto& inside : TilesIn(3, 7, 3, 7)) ring.erase(inside);
        return ring;
    }();
    struct Case {
        const char* what;
        bool orthographic;
        Bounds box;
        std::set<std::pair<int, int>> marked;
    } cases[] = {
        {"a small cube", true, PixelBox(72, 72, 88, 88, 0.2f), TilesIn(4, 6, 4, 6)},
        {"reach (step + 2) crosses into the next tile", true, PixelBox(72, 72, 92.5f, 88, 0.2f),
         TilesIn(4, 7, 4, 6)},
        {"a cube", true, PixelBox(40, 40, 120, 120, 1.0f), TilesIn(2, 8, 2, 8)},
        {"a rug, face on", true, PixelBox(40, 40, 120, 120, 0.01f), hollow},
        {"a rug, in perspective", false, PixelBox(40, 40, 120, 120, 0.01f), TilesIn(2, 8, 2, 8)},
        {"over the corner of the frame", true, PixelBox(-100, -100, 24, 24, 1.0f), TilesIn(0, 2, 0, 2)},
        {"beside the frame", true, PixelBox(200, 40, 260, 120, 1.0f), {}},
    };
    for (const Case& c : cases) {
        OutlineTiles tiles;
        tiles.Begin(FaceOn(c.orthographic), 2, false, kFrame, kFrame);
        tiles.MarkArea(c.box);
        EXPECT_FALSE(tiles.Everywhere()) << c.what;
        EXPECT_EQ(MarkedTiles(tiles), c.marked) << c.what;
    }
}

TEST(OutlineTiles, LooksEverywhereWhenAskedOrWhenABoxReachesBehindTheEye) {
    {
        OutlineTiles tiles;
        tiles.Begin(FaceOn(true), 2, true, kFrame, kFrame);
        tiles.MarkArea(PixelBox(72, 72, 88, 88, 0.2f));
        EXPECT_TRUE(tiles.Everywhere());
        EXPECT_TRUE(MarkedTiles(tiles).empty());
    }
    // A perspective camera at the origin looking down -z.
    OutlineTiles::View view;
    view.viewProj = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    view.forward = {0.0f, 0.0f, -1.0f};
    struct Case {
        const char* what;
        Bounds box;
        bool everywhere;
    } cases[] = {
        {"in front", Bounds(Vector3(0.0f, 0.0f, -5.0f), Vector3(1.0f)), false},
        {"behind", Bounds(Vector3(0.0f, 0.0f, 5.0f), Vector3(1.0f)), true},
        {"around the eye", Bounds(Vector3(0.0f, 0.0f, -1.0f), Vector3(1.0f, 1.0f, 4.0f)), true},
    };
    for (const Case& c : cases) {
        OutlineTiles tiles;
        tiles.Begin(view, 2, false, kFrame, kFrame);
        tiles.MarkArea(c.box);
        EXPECT_EQ(tiles.Everywhere(), c.everywhere) << c.what;
        if (!c.everywhere) {
            EXPECT_TRUE(tiles.Marked(5, 5)) << c.what << ": the middle of the frame";
        }
    }
}

// The frame in rectangles: runs of equal tiles along each row, a run just like the one below it
// growing that rectangle. Together they cover every tile once, marked ones marked.
TEST(OutlineTiles, CutsTheFrameIntoRectanglesOfTilesAlike) {
    struct Case {
        const char* what;
        std::vector<Bounds> boxes;
        int width, height;
        std::vector<Rect> plain, marked;
    } cases[] = {
        {"nothing", {}, kFrame, kFrame, {{0, 10, 0, 10}}, {}},
        {"one cube",
         {PixelBox(40, 40, 120, 120, 1.0f)},
         kFrame,
         kFrame,
         {{0, 10, 0, 2}, {0, 2, 2, 8}, {8, 10, 2, 8}, {0, 10, 8, 10}},
         {{2, 8, 2, 8}}},
        {"a rug, face on",
         {PixelBox(40, 40, 120, 120, 0.01f)},
         kFrame,
         kFrame,
         {{0, 10, 0, 2}, {0, 2, 2, 8}, {3, 7, 3, 7}, {8, 10, 2, 8}, {0, 10, 8, 10}},
         {{2, 8, 2, 3}, {2, 3, 3, 7}, {7, 8, 3, 7}, {2, 8, 7, 8}}},
        {"two cubes side by side, one taller",
         {PixelBox(40, 40, 56, 120, 1.0f), PixelBox(104, 72, 120, 120, 1.0f)},
         kFrame,
         kFrame,
         {{0, 10, 0, 2}, {0, 2, 2, 8}, {4, 10, 2, 4}, {4, 6, 4, 8}, {8, 10, 4, 8}, {0, 10, 8, 10}},
         {{2, 4, 2, 8}, {6, 8, 4, 8}}},
        // 100 x 40 pixels: the last column and row are partial tiles, still cut whole.
        {"a frame not a whole number of tiles",
         {PixelBox(0, 0, 10, 10, 1.0f, 100, 40)},
         100,
         40,
         {{0, 7, 1, 3}, {1, 7, 0, 1}},
         {{0, 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        OutlineTiles tiles;
        tiles.Begin(FaceOn(true), 2, false, c.width, c.height);
        for (const Bounds& box : c.boxes) tiles.MarkArea(box);
        const OutlineTiles::Split split = tiles.Rectangles();
        EXPECT_THAT(split.plain, UnorderedElementsAreArray(c.plain)) << c.what;
        EXPECT_THAT(split.marked, UnorderedElementsAreArray(c.marked)) << c.what;
        EXPECT_EQ(split.markedTiles, static_cast<int>(MarkedTiles(tiles).size())) << c.what;
    }
}

}  // namespace
