// Renderers and mesh filters on objects: per-object copies that leave the shared asset alone,
// which material draws which sub-mesh, world bounds, sprites, and the list of what is drawn.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::RenderScene;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;
using ::testing::UnorderedElementsAre;

// Checks how renderers and mesh filters hand out shared assets and per-object copies, choose a
// material for a sub-mesh, work out bounds and join the list of what is drawn. Each test builds
// its objects through GameObject::Create, many of them through MakeModel, which adds the filter
// before the renderer and accepts null for either asset. A copy is made on the first GetMaterial,
// GetMaterials or GetMesh call and then takes the shared asset's place on that object, so the
// order of calls within a test matters.
class RendererTest : public test::EngineTest {
protected:
    // A bed-like object: a filter with the shared mesh and a renderer with the shared material.
    MeshRenderer* MakeModel(const std::string& name, std::shared_ptr<Mesh> mesh,
                            std::shared_ptr<Material> material) {
        auto* object = GameObject::Create(name);
        object->AddComponent<MeshFilter>(std::move(mesh));
        return object->AddComponent<MeshRenderer>(std::move(material));
    }
};

TEST_F(RendererTest, AnObjectsOwnMaterialIsACopyThatLeavesTheSharedOneAndTheOthersAlone) {
    auto shared = std::make_shared<Material>("Dissolve", "skin");
    // Set before any copy exists, so a later change here can only have come through the copy.
    shared->SetFloat("_Dissolve", 0.0f);
    auto* first = MakeModel("guest 1", nullptr, shared);
    auto* second = MakeModel("guest 2", nullptr, shared);

    // This call changes the renderer: its slot now holds the copy, which is why SharedMaterial
    // returns `own` below.
    auto own = first->GetMaterial();
    own->SetFloat("_Dissolve", 0.7f);

    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "skin (Instance)");
    EXPECT_EQ(first->SharedMaterial(), own) << "the object now draws with its copy";
    EXPECT_EQ(first->GetMaterial(), own) << "asked again: the same copy, not a new one";
    EXPECT_EQ(shared->GetFloat("_Dissolve"), 0.0f);
    EXPECT_EQ(second->SharedMaterial(), shared);

    // Given a new shared material, the object's next own copy is of that one.
    auto floor = std::make_shared<Material>("Lit", "floor");
    first->SetSharedMaterial(floor);
    auto nextOwn = first->GetMaterial();
    EXPECT_EQ(nextOwn->name, "floor (Instance)");
    EXPECT_NE(nextOwn, floor);
}

TEST_F(RendererTest, GetMaterialsCopiesEverySlotOnceAndAnEmptyRendererGetsAMaterialOfItsOwn) {
    auto a = std::make_shared<Material>("Lit", "wood");
    auto b = std::make_shared<Material>("Lit", "sheet");
    auto* bed = MakeModel("bed", nullptr, a);
    // A second slot beside the one MakeModel filled, to show that the copying goes past slot 0.
    bed->sharedMaterials.push_back(b);
    const auto copies = bed->GetMaterials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->name, "wood (Instance)");
    EXPECT_EQ(copies[1]->name, "sheet (Instance)");
    // Shared pointers compare by address, so equal vectors mean the very same two copies, not new
    // ones with equal contents.
    EXPECT_EQ(bed->GetMaterials(), copies);

    auto* bare = GameObject::Create("bare")->AddComponent<MeshRenderer>();
    ASSERT_NE(bare->GetMaterial(), nullptr);
    // Asking for a material is what fills the slot: the renderer was created without one.
    EXPECT_EQ(bare->sharedMaterials.size(), 1u);
}

TEST_F(RendererTest, EachSubMeshDrawsWithItsSlotAndTheLastSlotCoversTheRest) {
    auto* renderer = MakeModel("counter", nullptr, nullptr);
    EXPECT_EQ(renderer->MaterialForSubMesh(0), nullptr);
    auto top = std::make_shared<Material>("Lit", "top");
    auto side = std::make_shared<Material>("Lit", "side");
    renderer->sharedMaterials = {top, side};
    // With two slots, sub-mesh 2 is past the end and falls back to slot 1, while -1 gives null
    // rather than the first slot.
    const std::pair<int, std::shared_ptr<Material>> cases[] = {{0, top}, {1, side}, {2, side}, {-1, nullptr}};
    for (const auto& [subMesh, expected] : cases)
        EXPECT_EQ(renderer->MaterialForSubMesh(subMesh), expected) << subMesh;
}

TEST_F(RendererTest, AnObjectsOwnMeshIsACopyMadeOnceAndTheSharedMeshIsLeftAlone) {
    auto shared = engine::PrimitiveMesh::Cube();
    // A copy of the positions, not a reference; otherwise the later comparison would hold the mesh
    // against itself.
    const auto original = shared->Vertices();
    auto* filter = GameObject::Create("room")->AddComponent<MeshFilter>(shared);
    auto* other = GameObject::Create("room 2")->AddComponent<MeshFilter>(shared);

    auto own = filter->GetMesh();
    auto triangles = own->GetTriangles();
    // Reversing the whole index list also reverses each triangle's winding: (a, b, c, d, e, f)
    // becomes (f, e, d, c, b, a). The edit is made on a local list, so it reaches the mesh only
    // through SetTriangles.
    std::reverse(triangles.begin(), triangles.end());  // turned inside out, as a room collider wants
    own->SetTriangles(triangles);

    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Cube (Instance)");
    EXPECT_EQ(filter->sharedMesh, own);
    EXPECT_EQ(filter->GetMesh(), own);
    EXPECT_EQ(other->sharedMesh, shared);
    EXPECT_EQ(shared->Vertices(), original);
    EXPECT_NE(shared->GetTriangles(), own->GetTriangles());

    filter->sharedMesh = shared;  // put back: the next own mesh is a fresh copy
    // `own` still keeps the earlier copy alive, so the new one cannot happen to get the same
    // address.
    EXPECT_NE(filter->GetMesh(), own);
}

TEST_F(RendererTest, WorldBoundsFollowTheObjectsPlacement) {
    auto* renderer = MakeModel("box", engine::PrimitiveMesh::Cube({2, 1, 1}), nullptr);
    auto* transform = renderer->GetTransform();
    transform->SetPosition({10, 0, 5});
    transform->SetLocalScale({1, 3, 1});
    // Scale applies before rotation: 2 x 1 x 1 becomes 2 x 3 x 1, and the quarter turn about y
    // swaps x and z to give 1 x 3 x 2. The turn brings in rounding, hence the tolerances below.
    transform->SetLocalEulerAngles({0, 90, 0});  // the long side now runs along z
    const auto bounds = renderer->WorldBounds();
    EXPECT_NEAR(bounds.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(bounds.center.z, 5.0f, 1e-5f);
    EXPECT_NEAR(bounds.Size().x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.Size().y, 3.0f, 1e-5f);
    EXPECT_NEAR(bounds.Size().z, 2.0f, 1e-5f);

    // With no mesh filter the bounds shrink to a point at the object's position, not at the world
    // origin.
    auto* empty = GameObject::Create("no mesh")->AddComponent<MeshRenderer>();
    empty->GetTransform()->SetPosition({1, 2, 3});
    EXPECT_EQ(empty->WorldBounds().center, Vector3(1, 2, 3));
    EXPECT_EQ(empty->WorldBounds().Size(), Vector3(0.0f));
}

TEST_F(RendererTest, ASpriteIsAQuadSizedByPixelsPerUnitAroundItsPivot) {
    auto sheet = std::make_shared<engine::Texture>("icons", 256, 128);
    // The second 64 x 64 icon of the sheet, pivot at its bottom centre, 64 pixels a metre.
    auto icon = std::make_shared<engine::Sprite>("towel", sheet, engine::Rect{64, 0, 64, 64},
                                                 Vector2(0.5f, 0.0f), 64.0f);
    auto* renderer = GameObject::Create("balloon")->AddComponent<SpriteRenderer>(icon);
    auto quad = renderer->LocalQuad();
    // 64 pixels at 64 a unit make a 1 x 1 quad. The pivot (0.5, 0) is the local origin, so x runs
    // from -0.5 to 0.5 and y from 0 to 1.
    EXPECT_EQ(quad.corners[0], Vector3(-0.5f, 0, 0));
    EXPECT_EQ(quad.corners[2], Vector3(0.5f, 1, 0));
    // Texture coordinates are the rectangle over the sheet's size: u from 64/256 = 0.25 to 128/256
    // = 0.5, v from 0 to 64/128 = 0.5.
    EXPECT_EQ(quad.uv[0], Vector2(0.25f, 0.0f));
    EXPECT_EQ(quad.uv[2], Vector2(0.5f, 0.5f));

    // Flipping mirrors the corners about the pivot and leaves the texture coordinates as they
    // were.
    renderer->flipX = true;
    quad = renderer->LocalQuad();
    EXPECT_EQ(quad.corners[0], Vector3(0.5f, 0, 0)) << "the picture's left edge is now on the right";
    EXPECT_EQ(quad.uv[0], Vector2(0.25f, 0.0f));

    renderer->GetTransform()->SetPosition({0, 2, 0});
    // Still flipped, so corner 0 has the larger x; the bounds must nevertheless come out with Min
    // below Max. Moving up by 2 takes y from 0..1 to 2..3.
    const auto bounds = renderer->WorldBounds();
    EXPECT_EQ(bounds.Min(), Vector3(-0.5f, 2, 0));
    EXPECT_EQ(bounds.Max(), Vector3(0.5f, 3, 0));
}

TEST_F(RendererTest, TheRenderSceneListsExactlyTheRenderersThatAreDrawn) {
    auto* a = MakeModel("a", nullptr, nullptr);
    auto* b = MakeModel("b", nullptr, nullptr);
    auto* c = GameObject::Create("c")->AddComponent<SpriteRenderer>();
    auto* child = MakeModel("child", nullptr, nullptr);
    child->GetTransform()->SetParent(a->GetTransform());
    // Held by reference: the checks below read this same list after each change without fetching
    // it again.
    const auto& drawn = RenderScene::Get().Renderers();
    EXPECT_THAT(drawn, UnorderedElementsAre(a, b, c, child));

    a->GetGameObject()->SetActive(false);  // a pooled object going back: it and its child leave
    // Switching off one component is enough to leave the list, though its object stays active. No
    // frame is run before the check, so both removals must take effect at once.
    b->SetEnabled(false);
    EXPECT_THAT(drawn, UnorderedElementsAre(c));
    for (auto* r : {a, b, child}) EXPECT_FALSE(r->IsDrawn());

    a->GetGameObject()->SetActive(true);
    b->SetEnabled(true);
    engine::Destroy(c->GetGameObject());
    // Destroy is given a frame to finish before the list is checked; `c` must not be used from
    // here on.
    RunFrames(1);
    EXPECT_THAT(drawn, UnorderedElementsAre(a, b, child));
}

}  // namespace
