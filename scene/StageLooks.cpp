/*
 * Supplies what a stage's scenery is assembled from: palettes, a set of shared meshes and
 * materials, a drawn coin picture, and helpers that hang parts on an object. Make fills one set,
 * whose meshes and materials callers hand to AddPart, which in turn goes through AddChild. Solid
 * then turns a finished part into an obstacle. Corridor and wall materials are single objects
 * shared by whatever uses them, so PaintStage can recolour them in place when the stage changes,
 * while field, casher and ground get a separate material per stage.
 */
#include "scene/StageLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace scene {
namespace {

using engine::Color;

// Each stage's set, after the state it stands in: a honey floor on a brick-red carpet among green
// lawns (Maine), pale blue on navy by the prairie (Illinois), cream on plum in the red desert
// (Utah), mint on pine bark among pines (Minnesota), warm white on slate among mossy lawns
// (Washington). Floors are light, corridors a step darker, the grass saturated, the partitions
// (and the doors and rugs) the stage's accent. No corridor is the blue of the stream.
const std::vector<StagePalette> kPalettes = {
    {{0.96f, 0.84f, 0.62f},
     {0.70f, 0.38f, 0.34f},
     {0.46f, 0.72f, 0.36f},
     {0.30f, 0.56f, 0.66f},
     {0.86f, 0.30f, 0.28f}},
    {{0.86f, 0.92f, 0.98f},
     {0.30f, 0.36f, 0.58f},
     {0.84f, 0.70f, 0.44f},
     {0.86f, 0.44f, 0.32f},
     {0.28f, 0.52f, 0.86f}},
    {{0.98f, 0.90f, 0.80f},
     {0.58f, 0.38f, 0.64f},
     {0.86f, 0.56f, 0.36f},
     {0.24f, 0.60f, 0.58f},
     {0.22f, 0.58f, 0.78f}},
    {{0.90f, 0.97f, 0.88f},
     {0.62f, 0.40f, 0.30f},
     {0.30f, 0.62f, 0.42f},
     {0.30f, 0.50f, 0.78f},
     {0.86f, 0.34f, 0.30f}},
    {{0.96f, 0.93f, 0.84f},
     {0.36f, 0.40f, 0.46f},
     {0.46f, 0.66f, 0.36f},
     {0.82f, 0.38f, 0.46f},
     {0.60f, 0.42f, 0.78f}},
};

// Parts thinner than this lie flat on the floor.
constexpr float kFlatHeight = 0.15f;

}  // namespace

// Hands out a reference to the table itself, not a copy. The table is filled during this source's
// static initialisation, so static initialisers elsewhere must not call this.
const std::vector<StagePalette>& StagePalettes() {
    return kPalettes;
}

// Transparency follows from alpha alone: the locked floor at 0.35 and the pay pad at 0.85 become
// transparent, while a colour with alpha 1 stays opaque. Each call makes a new material, so parts
// share one only when they are given the same stored pointer.
std::shared_ptr<engine::Material> FlatMaterial(const std::string& name, const Color& color) {
    auto material = std::make_shared<engine::Material>("Lit", name);
    material->SetColor(color);
    if (color.a < 1.0f) material->SetTransparent(true);
    return material;
}

// Each call builds an independent set, so parts made from two sets would not be recoloured
// together. The result is const, which fixes the pointers but not the materials behind them; that
// is what lets PaintStage be const and still change colours.
std::shared_ptr<const StageLooks> StageLooks::Make() {
    using engine::PrimitiveMesh;
    using engine::Vector3;
    auto looks = std::make_shared<StageLooks>();
    // The box is one unit along each side, so the scale given to AddPart reads directly as a size:
    // (2, 0.1, 3) makes a slab 2 wide, 0.1 high and 3 deep. The capsule is the exception to keep
    // in mind, being 2 high at scale 1. Uneven scales also stretch the rounded cube's corners.
    looks->cube = PrimitiveMesh::Cube(Vector3(1.0f));
    looks->roundedCube = PrimitiveMesh::RoundedBox(Vector3(1.0f), 0.12f, 2);
    looks->cylinder = PrimitiveMesh::Cylinder(0.5f, 1.0f, 16);
    looks->sphere = PrimitiveMesh::Sphere(0.5f, 16, 8);
    looks->capsule = PrimitiveMesh::Capsule(0.5f, 2.0f, 16, 4);
    looks->plane = PrimitiveMesh::Plane(engine::Vector2(1.0f, 1.0f), 1);
    // Same radius and height as the full versions, with fewer segments (8 by 5 instead of 16 by 8,
    // 10 sides instead of 16), so either can replace the other without touching a part's scale.
    looks->lowSphere = PrimitiveMesh::Sphere(0.5f, 8, 5);
    looks->lowCylinder = PrimitiveMesh::Cylinder(0.5f, 1.0f, 10);

    // Names count from 1 but the vectors are indexed from 0: "Field1" sits at fieldByStage[0].
    // Looping over the palettes keeps the three vectors as long as the table when a stage is
    // added.
    for (std::size_t i = 0; i < kPalettes.size(); ++i) {
        const std::string stage = std::to_string(i + 1);
        looks->fieldByStage.push_back(FlatMaterial("Field" + stage, kPalettes[i].field));
        looks->casherByStage.push_back(FlatMaterial("Casher" + stage, kPalettes[i].casher));
        looks->groundByStage.push_back(FlatMaterial("Ground" + stage, kPalettes[i].ground));
    }

    // These two start in the first stage's colours and keep them until PaintStage is called.
    looks->corridor = FlatMaterial("Corridor", kPalettes.front().corridor);
    looks->wall = FlatMaterial("Wall", kPalettes.front().wall);
    looks->wallTrim = FlatMaterial("WallTrim", {0.55f, 0.40f, 0.32f});
    looks->wood = FlatMaterial("Wood", {0.72f, 0.54f, 0.37f});
    looks->lockedFloor = FlatMaterial("LockedFloor", {1.0f, 1.0f, 1.0f, 0.35f});
    looks->payPad = FlatMaterial("PayPad", {1.0f, 0.84f, 0.30f, 0.85f});
    looks->bedFrame = FlatMaterial("BedFrame", {0.62f, 0.42f, 0.29f});
    looks->mattress = FlatMaterial("Mattress", {0.98f, 0.98f, 0.97f});
    looks->blanket = FlatMaterial("Blanket", {0.46f, 0.66f, 0.90f});
    looks->pillow = FlatMaterial("Pillow", {1.0f, 0.98f, 0.93f});
    looks->dirt = FlatMaterial("Dirt", {0.56f, 0.43f, 0.31f});
    looks->crumpledSheet = FlatMaterial("CrumpledSheet", {0.80f, 0.80f, 0.76f});
    looks->stain = FlatMaterial("Stain", {0.66f, 0.70f, 0.40f});
    looks->skin = FlatMaterial("Skin", {1.0f, 0.83f, 0.68f});
    looks->hair = FlatMaterial("Hair", {0.33f, 0.23f, 0.17f});
    looks->playerShirt = FlatMaterial("PlayerShirt", {0.98f, 0.56f, 0.20f});
    looks->backpack = FlatMaterial("Backpack", {0.36f, 0.30f, 0.55f});
    looks->assistantShirt = FlatMaterial("AssistantShirt", {0.35f, 0.70f, 0.46f});
    looks->guestShirts = {
        FlatMaterial("GuestShirt1", {0.88f, 0.36f, 0.36f}),
        FlatMaterial("GuestShirt2", {0.36f, 0.52f, 0.88f}),
        FlatMaterial("GuestShirt3", {0.30f, 0.74f, 0.76f}),
    };
    looks->vipSuit = FlatMaterial("VipSuit", {0.95f, 0.77f, 0.22f});
    looks->vipHat = FlatMaterial("VipHat", {0.12f, 0.11f, 0.14f});
    // The order here matches fieldItemShapes below, entry for entry; reordering one list without
    // the other would give an item another item's colour.
    looks->fieldItems = {
        FlatMaterial("Towel", {0.36f, 0.66f, 0.96f}),
        FlatMaterial("ToiletRoll", {0.98f, 0.78f, 0.86f}),
        FlatMaterial("Soap", {1.0f, 0.88f, 0.30f}),
        FlatMaterial("Shampoo", {0.36f, 0.80f, 0.50f}),
    };
    // Each shape below holds a body mesh, a number equal to the body's height, a smaller detail
    // mesh and the detail's position. For the soap, a sphere of radius 0.17 gives 2 x 0.17 = 0.34.
    looks->fieldItemDetail = FlatMaterial("ItemDetail", {1.0f, 1.0f, 1.0f});
    // A folded towel, a toilet roll, a bar of soap and a shampoo bottle: four shapes as well as
    // four colours, so they are told apart without colour vision too.
    looks->fieldItemShapes = {
        {PrimitiveMesh::RoundedBox(Vector3(0.56f, 0.16f, 0.42f), 0.06f, 2), 0.16f,
         PrimitiveMesh::Cube(Vector3(0.57f, 0.04f, 0.08f)), Vector3(0.0f, 0.1f, 0.1f)},
        {PrimitiveMesh::Cylinder(0.16f, 0.3f, 14), 0.3f, PrimitiveMesh::Cylinder(0.06f, 0.02f, 10),
         Vector3(0.0f, 0.3f, 0.0f)},
        {PrimitiveMesh::Sphere(0.17f, 12, 6), 0.34f, PrimitiveMesh::Sphere(0.06f, 8, 4),
         Vector3(0.12f, 0.3f, 0.08f)},
        {PrimitiveMesh::Capsule(0.12f, 0.44f, 12, 2), 0.44f, PrimitiveMesh::Cylinder(0.06f, 0.1f, 10),
         Vector3(0.0f, 0.48f, 0.0f)},
    };
    looks->money = FlatMaterial("Money", {0.46f, 0.78f, 0.41f});
    looks->moneyBand = FlatMaterial("MoneyBand", {0.96f, 0.95f, 0.84f});
    looks->shopAwning = FlatMaterial("ShopAwning", {0.95f, 0.45f, 0.50f});
    looks->shopBody = FlatMaterial("ShopBody", {0.98f, 0.93f, 0.86f});
    looks->goalCounter = FlatMaterial("GoalCounter", {0.96f, 0.74f, 0.30f});
    looks->signBoard = FlatMaterial("SignBoard", {0.20f, 0.36f, 0.62f});
    looks->binBody = FlatMaterial("BinBody", {0.30f, 0.52f, 0.42f});
    looks->binOpening = FlatMaterial("BinOpening", {0.16f, 0.18f, 0.2f});
    looks->signMark = FlatMaterial("SignMark", {1.0f, 1.0f, 1.0f});
    // Built by hand because FlatMaterial makes "Lit" materials; the neon and the lamp light
    // further down are "Unlit" for the same reason of keeping their colour whatever the lighting.
    looks->cueBalloon = std::make_shared<engine::Material>("Unlit", "CueBalloon");
    looks->cueBalloon->SetColor({1.0f, 1.0f, 1.0f});

    looks->water = FlatMaterial("Water", {0.35f, 0.62f, 0.86f});
    looks->facade = FlatMaterial("Facade", {0.98f, 0.90f, 0.76f});
    looks->roof = FlatMaterial("Roof", {0.70f, 0.30f, 0.24f});
    looks->glass = FlatMaterial("Glass", {0.55f, 0.80f, 0.92f});
    looks->frame = FlatMaterial("Frame", {1.0f, 0.99f, 0.96f});
    looks->motelSign = FlatMaterial("MotelSign", {0.84f, 0.20f, 0.22f});
    looks->neon = std::make_shared<engine::Material>("Unlit", "Neon");
    looks->neon->SetColor({1.0f, 0.93f, 0.55f});
    looks->leaves = FlatMaterial("Leaves", {0.26f, 0.66f, 0.32f});
    looks->pot = FlatMaterial("Pot", {0.80f, 0.46f, 0.30f});
    looks->metal = FlatMaterial("Metal", {0.42f, 0.44f, 0.48f});
    looks->lampLight = std::make_shared<engine::Material>("Unlit", "LampLight");
    looks->lampLight->SetColor({1.0f, 0.94f, 0.72f});
    looks->asphalt = FlatMaterial("Asphalt", {0.38f, 0.38f, 0.41f});
    looks->stripe = FlatMaterial("Stripe", {0.98f, 0.97f, 0.92f});
    looks->vending = FlatMaterial("Vending", {0.20f, 0.46f, 0.82f});
    looks->ice = FlatMaterial("Ice", {0.88f, 0.95f, 1.0f});
    return looks;
}

// Changes the colours inside the shared materials, so parts already built with them follow without
// being rebuilt.
void StageLooks::PaintStage(int stageIndex) const {
    const auto last = static_cast<int>(kPalettes.size()) - 1;
    // Out-of-range stages fall back to the nearest palette: with five entries, -1 gives the first
    // and 7 the fifth. The clamp has to come before the cast, since a negative int would turn into
    // a huge index.
    const StagePalette& palette = kPalettes[static_cast<std::size_t>(std::clamp(stageIndex, 0, last))];
    corridor->SetColor(palette.corridor);
    wall->SetColor(palette.wall);
}

// Drawn on the first call and kept in a function-local static, so later calls return the same
// sprite and texture.
std::shared_ptr<engine::Sprite> CoinSprite() {
    static const std::shared_ptr<engine::Sprite> coin = [] {
        constexpr int kSize = 64;
        auto texture = std::make_shared<engine::Texture>("Coin", kSize, kSize);
        // Starting fully transparent matters: the loop skips pixels outside the coin, and they
        // keep this value.
        std::vector<engine::Color32> pixels(static_cast<std::size_t>(kSize) * kSize,
                                            engine::Color32(0, 0, 0, 0));
        const engine::Color32 gold(255, 204, 51, 255);
        const engine::Color32 rim(196, 128, 16, 255);
        // Comes to 31 of the 32 pixels from centre to border, leaving room for the softened edge.
        const float outer = kSize * 0.5f - 1.0f;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Measures from the pixel's centre, which keeps the coin symmetric: x = 0 gives
                // -31.5 and x = 63 gives 31.5.
                const float dx = x + 0.5f - kSize * 0.5f;
                const float dy = y + 0.5f - kSize * 0.5f;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d > outer + 0.5f) continue;
                // The rim colour covers distances above 31 x 0.82 = 25.42, plus a thin inner ring
                // around 31 x 0.55 = 17.05, from about 15.45 to 18.65.
                const bool edge = d > outer * 0.82f || std::fabs(d - outer * 0.55f) < 1.6f;
                engine::Color32 c = edge ? rim : gold;
                // Fades the outline over one pixel: alpha is 255 up to distance 30.5, 128 at 31
                // and 0 at 31.5. The clamp also keeps the value within a byte.
                c.a =
                    static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(outer + 0.5f - d, 0.0f, 1.0f)));
                pixels[static_cast<std::size_t>(y) * kSize + x] = c;
            }
        }
        texture->SetPixels(std::move(pixels));
        return std::make_shared<engine::Sprite>(
            "Coin", texture, engine::Rect{0.0f, 0.0f, float(kSize), float(kSize)}, engine::Vector2(0.5f));
    }();
    return coin;
}

// The position is set after parenting, so it is counted in the parent's frame.
engine::GameObject* AddChild(engine::GameObject& parent, std::string name, const engine::Vector3& position) {
    engine::GameObject* child = engine::GameObject::Create(std::move(name));
    child->GetTransform()->SetParent(parent.GetTransform(), false);
    child->GetTransform()->SetLocalPosition(position);
    return child;
}

// The scale sits on the part's own transform, so anything hung under the part is scaled by it as
// well; unscaled children belong on the parent instead.
engine::GameObject* AddPart(engine::GameObject& parent, std::string name,
                            const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& material,
                            const engine::Vector3& position, const engine::Vector3& scale,
                            const engine::Vector3& eulerDegrees) {
    engine::GameObject* part = AddChild(parent, std::move(name), position);
    part->GetTransform()->SetLocalScale(scale);
    part->GetTransform()->SetLocalEulerAngles(eulerDegrees);
    part->AddComponent<engine::MeshFilter>(mesh);
    // The test below reads only the y scale, not the mesh's real height or the rotation: 0.1 drops
    // the shadow, exactly 0.15 keeps it.
    auto* renderer = part->AddComponent<engine::MeshRenderer>(material);
    // Floors, pads and marks lie flat: a blob shadow under them would only darken the floor.
    if (scale.y < kFlatHeight) renderer->castShadows = false;
    return part;
}

// The centre is an offset from the object, so the volume can sit beside or above it without moving
// the object. As a trigger it detects overlaps and does not block movement.
void AddTriggerBox(engine::GameObject& object, const engine::Vector3& size, const engine::Vector3& center) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter(center);
}

// Returns the same part so it can wrap the call that creates it, as in Solid(AddPart(...)). The
// part must not be null. Unlike AddTriggerBox, it passes the collider no size and leaves it
// blocking.
engine::GameObject* Solid(engine::GameObject* part) {
    part->AddComponent<engine::BoxCollider>();
    // The assistants walk round it too. It goes and comes with its part (a wall of a locked area
    // appears when the area is bought), and the navigation mesh is built again then.
    part->AddComponent<engine::NavMeshSource>()->area = engine::NavMeshSource::Area::Obstacle;
    return part;
}

}  // namespace scene
