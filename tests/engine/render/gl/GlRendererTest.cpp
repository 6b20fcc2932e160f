#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShadowGroups.h"
#include "engine/render/gl/DirectionalLight.h"
#include "engine/render/gl/Screenshot.h"
#include "tests/engine/render/gl/GlDriverLeaks.h"
#include "tests/engine/render/gl/GlSceneFixture.h"

namespace test {

void GlSceneTest::KeepDriversLoaded() {
    KeepGlDriversLoaded();
}

void GlSceneTest::Save(const std::string& file) const {
    std::string error;
    engine::Screenshot::WritePng(file, pixels, width, height, error);
}

using engine::Color;
using engine::Color32;
using engine::PrimitiveMesh;
using engine::Vector3;

class GlRendererTest : public GlSceneTest {
protected:
    void Plain() {
        renderer->look.outlines = false;
        renderer->look.blobShadows = false;
    }
};

// The run with MOTEL_GL=es must really draw on OpenGL ES, with its own shader language: a context
// that quietly fell back to desktop GL would pass every other test without proving the phones' path.
TEST_F(GlRendererTest, TheContextIsTheOpenGlThatWasAskedFor) {
    engine::GlApi api = engine::GlApi::Any;
    std::string error;
    ASSERT_TRUE(engine::GlApiFromEnvironment(api, error)) << error;
    const std::string version = context->Describe();
    const std::string prefix = context->ShaderPrefix();
    if (api == engine::GlApi::Es) {
        EXPECT_TRUE(context->IsEs());
        EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
        // Held at the phones' version where the driver lets us (GlSceneTest::SetUpTestSuite).
        if (version.find("Mesa") != std::string::npos) {
            EXPECT_NE(version.find("OpenGL ES 3.0 "), std::string::npos) << version;
        }
    }
    if (api == engine::GlApi::Desktop) {
        EXPECT_FALSE(context->IsEs()) << version;
    }
    EXPECT_EQ(context->IsEs(), version.find("OpenGL ES") != std::string::npos) << version;
    EXPECT_EQ(prefix.rfind(context->IsEs() ? "#version 300 es\n" : "#version 330 core\n", 0), 0u) << prefix;

    // The names the variable takes; anything else is refused with the name in the reason.
    const char* before = std::getenv(engine::kGlApiVariable);
    const std::string saved = before ? before : "";
    struct Case {
        const char* value;
        bool known;
        engine::GlApi api;
    };
    for (const Case& c : {Case{"es", true, engine::GlApi::Es}, Case{"desktop", true, engine::GlApi::Desktop},
                          Case{"", true, engine::GlApi::Any}, Case{"gles", false, engine::GlApi::Any}}) {
        setenv(engine::kGlApiVariable, c.value, 1);
        engine::GlApi got = engine::GlApi::Desktop;
        error.clear();
        EXPECT_EQ(engine::GlApiFromEnvironment(got, error), c.known) << c.value;
        if (c.known) {
            EXPECT_EQ(got, c.api) << c.value;
        } else {
            EXPECT_NE(error.find(std::string("MOTEL_GL is '") + c.value + "'"), std::string::npos) << error;
        }
    }
    if (before) {
        setenv(engine::kGlApiVariable, saved.c_str(), 1);
    } else {
        unsetenv(engine::kGlApiVariable);
    }
}

TEST_F(GlRendererTest, CubeIsWhereTheCameraProjectsIt) {
    Plain();
    const Color red(0.9f, 0.1f, 0.1f);
    const Color32 want = engine::ToColor32(red);
    struct Case {
        Vector3 camera;
        bool orthographic;
        Vector3 cube;
    };
    const Case cases[] = {
        {{0, 6, -6}, true, {1.2f, 0.0f, 0.5f}},
        {{0, 6, -6}, true, {-1.5f, 0.3f, -0.8f}},
        {{4, 3, 5}, false, {0.4f, 0.0f, 0.2f}},
    };
    for (const Case& c : cases) {
        StartEngine({});
        SetUp();
        Plain();
        auto* camera = MakeCamera(c.camera, {0, 0, 0});
        camera->orthographic = c.orthographic;
        MakeShape("cube", PrimitiveMesh::Cube(Vector3(0.6f)), red, c.cube);
        Draw();
        const Vector3 p = camera->WorldToScreenPoint(c.cube);
        const int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
        const auto isRed = [&](Color32 px) { return Near(px, want); };
        EXPECT_EQ(Count(cx - 3, cy - 3, cx + 4, cy + 4, isRed), 49) << "around " << cx << ", " << cy;
        // Nothing of its colour far from it, and the clear colour in the corners.
        EXPECT_EQ(Count(0, 0, width, height, isRed), Count(cx - 25, cy - 25, cx + 26, cy + 26, isRed));
        EXPECT_GT(Count(0, 0, width, height, isRed), 100);
        EXPECT_TRUE(Near(At(2, 2), Background()));
        EXPECT_TRUE(Near(At(width - 3, height - 3), Background()));
    }
}

TEST_F(GlRendererTest, QuadsShowTheirFrontOnly) {
    Plain();
    MakeCamera({0, 0, -5}, {0, 0, 0});
    // A quad faces -Z, towards this camera; the turned one shows its back and is culled.
    MakeShape("front", PrimitiveMesh::Quad({1, 1}), Color(0, 0, 1), {-1.5f, 0, 0});
    auto* back = MakeShape("back", PrimitiveMesh::Quad({1, 1}), Color(0, 0, 1), {1.5f, 0, 0});
    back->GetTransform()->SetEulerAngles({0, 180, 0});
    Draw();
    const Color32 blue(0, 0, 255);
    EXPECT_GT(Count(0, 0, width / 2, height, [&](Color32 c) { return Near(c, blue); }), 200);
    EXPECT_EQ(Count(width / 2, 0, width, height, [&](Color32 c) { return Near(c, blue); }), 0);
}

TEST_F(GlRendererTest, ASunLightsTheSceneWithItsColourAndItsOwnSkyWhenItBringsOne) {
    // A white floor seen from above, lit by a sun straight overhead: a face turned to the sky
    // gets the sky's ambient and the whole of the sunlight.
    struct Case {
        const char* what;
        bool ambient;
        Color sun;
        Color want;
    };
    const Color sky(0.30f, 0.20f, 0.10f);
    const Color lookSky(0.56f, 0.56f, 0.60f);
    const Case cases[] = {
        {"the sun's own sky, a dark sun", true, Color(0, 0, 0), sky},
        {"the sun's own sky and a reddish sun", true, Color(0.5f, 0.2f, 0.0f), Color(0.8f, 0.4f, 0.1f)},
        {"the look's sky, a dark sun", false, Color(0, 0, 0), lookSky},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        SetUp();
        Plain();
        renderer->look.skyColor = lookSky;
        MakeCamera({0, 6, -0.01f}, {0, 0, 0});
        MakeShape("floor", PrimitiveMesh::Plane({8, 8}, 1), Color(1, 1, 1), {0, 0, 0}, true);
        auto* sunObject = engine::GameObject::Create("sun");
        sunObject->GetTransform()->SetForward(Vector3(0, -1, 0));
        auto* sun = sunObject->AddComponent<engine::DirectionalLight>();
        sun->color = c.sun;
        sun->intensity = 1.0f;
        sun->ambient = c.ambient;
        sun->skyColor = sky;
        Draw();
        EXPECT_TRUE(Near(At(width / 2, height / 2), engine::ToColor32(c.want)))
            << int(At(width / 2, height / 2).r) << " " << int(At(width / 2, height / 2).g) << " "
            << int(At(width / 2, height / 2).b);
    }
}

TEST_F(GlRendererTest, OutlineIsDarkAtTheSilhouetteOnly) {
    renderer->look.blobShadows = false;
    auto* camera = MakeCamera({0, 6, -6}, {0, 0, 0});
    MakeShape("cube", PrimitiveMesh::Cube(Vector3(1.2f)), Color(0.95f, 0.85f, 0.3f), {0, 0, 0});
    const auto dark = [](Color32 c) { return Luma(c) < 90; };
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    const int cy = static_cast<int>(centre.y);
    const int cx = static_cast<int>(centre.x);
    Draw();
    // Along the row through the cube: dark where it meets the background, not in its middle.
    int firstDark = -1, lastDark = -1;
    for (int x = 0; x < width; ++x) {
        if (dark(At(x, cy))) {
            if (firstDark < 0) firstDark = x;
            lastDark = x;
        }
    }
    ASSERT_GE(firstDark, 0);
    EXPECT_LT(firstDark, cx - 10);
    EXPECT_GT(lastDark, cx + 10);
    EXPECT_FALSE(dark(At(cx, cy)));
    EXPECT_FALSE(dark(At(2, cy)));
    // Off, the same picture has no dark pixel at all.
    renderer->look.outlines = false;
    Draw();
    EXPECT_EQ(Count(0, 0, width, height, dark), 0);
}

TEST_F(GlRendererTest, WhereABoxStandsOnTheFloorTheCreaseIsALighterLine) {
    renderer->look.blobShadows = false;
    auto* camera = MakeCamera({0, 6, -6}, {0, 0, 0});
    MakeShape("floor", PrimitiveMesh::Plane({20, 20}, 1), Color(0.9f, 0.9f, 0.9f), {0, 0, 0});
    MakeShape("box", PrimitiveMesh::Cube(Vector3(1.2f)), Color(0.95f, 0.85f, 0.3f), {0, 0.6f, 0});
    // Down the column through the middle of the box's front: floor, the front's foot, the front.
    const Vector3 foot = camera->WorldToScreenPoint({0, 0, -0.6f});
    const Vector3 front = camera->WorldToScreenPoint({0, 0.6f, -0.6f});
    const Vector3 floor = camera->WorldToScreenPoint({0, 0, -2.0f});
    const int x = static_cast<int>(foot.x), y = static_cast<int>(foot.y);
    const auto darkestNearTheFoot = [&] {
        int darkest = 255;
        for (int dy = -3; dy <= 3; ++dy) darkest = std::min(darkest, Luma(At(x, y + dy)));
        return darkest;
    };
    Draw();
    const int floorLuma = Luma(At(x, int(floor.y)));
    const int frontLuma = Luma(At(x, int(front.y)));
    const int line = darkestNearTheFoot();
    EXPECT_LT(line, std::min(floorLuma, frontLuma) - 40);
    EXPECT_GT(line, 90) << "a crease is lighter than a silhouette";
    // Flat faces on either side carry no line.
    EXPECT_TRUE(Near(At(x, int(floor.y)), ToColor32(Color(0.9f, 0.9f, 0.9f))));
    EXPECT_TRUE(Near(At(x, int(front.y)), ToColor32(Color(0.95f, 0.85f, 0.3f))));
    renderer->look.outlines = false;
    Draw();
    EXPECT_GE(darkestNearTheFoot(), std::min(floorLuma, frontLuma) - 5);
}

TEST_F(GlRendererTest, BlobShadowLiesOnTheGroundAroundWhatCastsIt) {
    renderer->look.outlines = false;
    // Straight down onto a white floor: the shadow shows around the crate's footprint.
    MakeCamera({0, 10, 0}, {0, 0, 0.001f});
    auto* floor = MakeShape("floor", PrimitiveMesh::Plane({20, 20}, 1), Color(1, 1, 1), {0, 0, 0});
    floor->GetComponent<engine::MeshRenderer>()->castShadows = false;
    auto* crate =
        MakeShape("crate", PrimitiveMesh::Cube(Vector3(1.0f)), Color(0.2f, 0.4f, 0.9f), {0, 0.5f, 0});
    auto* camera = engine::Camera::Main();
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    const Vector3 edge = camera->WorldToScreenPoint({0.62f, 0, 0});  // just past the crate's side
    const int cy = static_cast<int>(centre.y);
    const int ex = static_cast<int>(edge.x);
    Draw();
    const int nearShadow = Luma(At(ex, cy));
    const int farFloor = Luma(At(2, 2));
    EXPECT_GT(farFloor, 245);
    EXPECT_LT(nearShadow, farFloor - 25);
    // Soft: it fades out within a short way of the crate.
    const int beyond = static_cast<int>(camera->WorldToScreenPoint({1.3f, 0, 0}).x);
    EXPECT_GT(Luma(At(beyond, cy)), 245);
    crate->GetComponent<engine::MeshRenderer>()->castShadows = false;
    Draw();
    EXPECT_GT(Luma(At(ex, cy)), 245);
}

// Two crates 4 m apart under one root: one blob under both, over the floor between them, unless
// the root only gathers others (a pool), when each crate has its own.
TEST_F(GlRendererTest, UnderAGatheringRootEachChildHasItsOwnBlob) {
    renderer->look.outlines = false;
    auto* camera = MakeCamera({0, 10, 0}, {0, 0, 0.001f});
    auto* floor = MakeShape("floor", PrimitiveMesh::Plane({20, 20}, 1), Color(1, 1, 1), {0, 0, 0});
    floor->GetComponent<engine::MeshRenderer>()->castShadows = false;
    auto* pool = engine::GameObject::Create("pool");
    for (const float x : {-2.0f, 2.0f}) {
        auto* crate =
            MakeShape("crate", PrimitiveMesh::Cube(Vector3(1.0f)), Color(0.2f, 0.4f, 0.9f), {x, 0.5f, 0});
        crate->GetTransform()->SetParent(pool->GetTransform(), true);
    }
    const Vector3 between = camera->WorldToScreenPoint({0, 0, 0});
    const int x = static_cast<int>(between.x), y = static_cast<int>(between.y);
    Draw();
    EXPECT_LT(Luma(At(x, y)), 240) << "one tree, one blob under all of it";
    pool->AddComponent<engine::ShadowGroups>();
    Draw();
    EXPECT_GT(Luma(At(x, y)), 245) << "each crate's own blob leaves the floor between them";
}

TEST_F(GlRendererTest, CopiesOfOneMeshAndLookAreOneDrawCall) {
    Plain();
    MakeCamera({0, 8, -8}, {0, 0, 0}, 6.0f);
    auto mesh = PrimitiveMesh::Cube(Vector3(0.3f));
    auto material = std::make_shared<engine::Material>("Lit", "shared");
    const auto place = [&](int i) {
        auto* object = engine::GameObject::Create("copy");
        object->GetTransform()->SetPosition({float(i % 6) - 3.0f, 0, float(i / 6) - 2.5f});
        object->AddComponent<engine::MeshFilter>(mesh);
        object->AddComponent<engine::MeshRenderer>(material);
    };
    place(0);
    Draw();
    const int oneCopy = renderer->Stats().drawCalls;
    for (int i = 1; i < 30; ++i) place(i);
    Draw();
    EXPECT_EQ(renderer->Stats().instances, 30);
    EXPECT_EQ(renderer->Stats().drawCalls, oneCopy);
    // Each its own copy of the material with another colour: still one call, colour per copy.
    int n = 0;
    for (auto* r : engine::RenderScene::Get().Renderers()) {
        r->GetMaterial()->SetColor(n++ % 2 ? Color(1, 0, 0) : Color(0, 1, 0));
    }
    Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, oneCopy);
}

TEST_F(GlRendererTest, CopiesOutsideTheViewAreLeftOut) {
    // A quad whose vertices sit far from its object's origin, with bounds never brought up to
    // date: what counts is where its triangles are.
    auto offset = std::make_shared<engine::Mesh>("offset quad");
    offset->SetVertices({{-40.5f, -0.5f, 0}, {-39.5f, -0.5f, 0}, {-39.5f, 0.5f, 0}, {-40.5f, 0.5f, 0}});
    offset->SetTriangles({0, 2, 1, 0, 3, 2});
    struct Case {
        const char* what;
        bool orthographic;
        std::shared_ptr<engine::Mesh> mesh;
        Vector3 at;
        bool drawn;
    };
    const Case cases[] = {
        {"in the middle", true, PrimitiveMesh::Cube(Vector3(1.0f)), {0, 0, 0}, true},
        {"far to the side", true, PrimitiveMesh::Cube(Vector3(1.0f)), {40, 0, 0}, false},
        {"far above", true, PrimitiveMesh::Cube(Vector3(1.0f)), {0, 40, 0}, false},
        {"centred outside, reaching in", true, PrimitiveMesh::Plane({30, 30}, 1), {16, 0, 0}, true},
        {"drawn far from its origin", true, offset, {40, 0, 0}, true},
        {"ahead of a perspective camera", false, PrimitiveMesh::Cube(Vector3(1.0f)), {0, 0, 0}, true},
        {"behind a perspective camera", false, PrimitiveMesh::Cube(Vector3(1.0f)), {0, 8, -8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        SetUp();
        Plain();
        auto* camera = MakeCamera({0, 4, -4}, {0, 0, 0});
        camera->orthographic = c.orthographic;
        MakeShape("seen", PrimitiveMesh::Cube(Vector3(0.5f)), Color(0, 1, 0), {0, 0.5f, 0});
        MakeShape("tested", c.mesh, Color(1, 0, 0), c.at);
        Draw();
        EXPECT_EQ(renderer->Stats().instances, c.drawn ? 2 : 1);
        EXPECT_EQ(renderer->Stats().culled, c.drawn ? 0 : 1);
        const int red = Count(0, 0, width, height, [](Color32 px) { return px.r > 200 && px.g < 60; });
        EXPECT_EQ(red > 0, c.drawn);
    }
}

TEST_F(GlRendererTest, ACopyMovedIntoViewIsDrawnAgain) {
    Plain();
    MakeCamera({0, 4, -4}, {0, 0, 0});
    renderer->look.blobShadows = true;
    auto* crate = MakeShape("crate", PrimitiveMesh::Cube(Vector3(1.0f)), Color(1, 0, 0), {30, 0.5f, 0});
    Draw();
    EXPECT_EQ(renderer->Stats().instances, 0);
    EXPECT_EQ(renderer->Stats().shadows, 0);
    crate->GetTransform()->SetPosition({0.5f, 0.5f, 0});
    Draw();
    EXPECT_EQ(renderer->Stats().instances, 1);
    EXPECT_EQ(renderer->Stats().culled, 0);
    EXPECT_EQ(renderer->Stats().shadows, 1);
}

TEST_F(GlRendererTest, UploadsOnlyAfterAVersionChange) {
    Plain();
    MakeCamera({0, 6, -6}, {0, 0, 0});
    auto* cube = MakeShape("cube", PrimitiveMesh::Cube(Vector3(1.0f)), Color(1, 1, 1), {0, 0, 0});
    auto texture = std::make_shared<engine::Texture>("checker", 2, 2);
    texture->Fill(Color32(255, 255, 255));
    cube->GetComponent<engine::MeshRenderer>()->SharedMaterial()->SetMainTexture(texture);
    Draw();
    const auto meshes = renderer->Stats().meshUploads;
    const auto textures = renderer->Stats().textureUploads;
    Draw(5);
    EXPECT_EQ(renderer->Stats().meshUploads, meshes);
    EXPECT_EQ(renderer->Stats().textureUploads, textures);

    cube->GetComponent<engine::MeshFilter>()->sharedMesh->SetColor(Color32(255, 0, 0));
    texture->SetPixel(0, 0, Color32(0, 255, 0));
    Draw(3);
    EXPECT_EQ(renderer->Stats().meshUploads, meshes + 1);
    EXPECT_EQ(renderer->Stats().textureUploads, textures + 1);
}

TEST_F(GlRendererTest, DissolveEatsTheSurfaceAsItsValueRises) {
    Plain();
    auto* camera = MakeCamera({0, 6, -6}, {0, 0, 0});
    const Color green(0.1f, 0.8f, 0.2f);
    auto* cube = MakeShape("cube", PrimitiveMesh::Cube(Vector3(1.5f)), green, {0, 0, 0});
    auto material = cube->GetComponent<engine::MeshRenderer>()->GetMaterial();
    material->SetShader("Dissolve");
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    const int cx = int(centre.x), cy = int(centre.y);
    const auto shown = [&] {
        return Count(cx - 15, cy - 15, cx + 15, cy + 15,
                     [&](Color32 c) { return !Near(c, Background(), 12); });
    };
    material->SetFloat("_Dissolve", 0.0f);
    Draw();
    const int whole = shown();
    EXPECT_EQ(whole, 900);
    material->SetFloat("_Dissolve", 0.5f);
    Draw();
    EXPECT_GT(shown(), 50);
    EXPECT_LT(shown(), whole - 50);
    material->SetFloat("_Dissolve", 1.0f);
    Draw();
    EXPECT_EQ(shown(), 0);
}

TEST_F(GlRendererTest, TransparentThingsBlendOverOpaqueOnesWhateverTheOrder) {
    Plain();
    MakeCamera({0, 0, -5}, {0, 0, 0});
    // Made first, yet drawn after the opaque cube behind it.
    auto* glass = MakeShape("glass", PrimitiveMesh::Quad({2, 2}), Color(1, 0, 0, 0.5f), {0, 0, -1});
    glass->GetComponent<engine::MeshRenderer>()->SharedMaterial()->SetTransparent(true);
    MakeShape("cube", PrimitiveMesh::Cube(Vector3(1.0f)), Color(0, 0, 1), {0, 0, 0});
    Draw();
    const Color32 mid = At(width / 2, height / 2);
    EXPECT_NEAR(mid.r, 128, 6);
    EXPECT_NEAR(mid.b, 128, 6);
}

TEST_F(GlRendererTest, ParticlesAreDrawnWhereTheyAre) {
    Plain();
    auto* camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto* object = engine::GameObject::Create("sparkle");
    object->GetTransform()->SetPosition({1.0f, 0.5f, 0});
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->startSpeed = 0.0f;
    particles->startSize = 0.8f;
    particles->startColor = engine::ColorRange(Color(0, 1, 0, 1));
    particles->shape = engine::ParticleShape::Point;
    particles->Emit(1);
    Draw();
    EXPECT_EQ(renderer->Stats().particles, 1);
    const Vector3 p = camera->WorldToScreenPoint({1.0f, 0.5f, 0});
    const Color32 c = At(int(p.x), int(p.y));
    EXPECT_GT(c.g, 200);
    EXPECT_LT(c.r, 120);
    EXPECT_TRUE(Near(At(2, 2), Background()));
}

TEST_F(GlRendererTest, WithoutACameraTheFrameIsClearedAndThe2DLayerStillDrawn) {
    engine::Layer2D::Get().AddPainter(0, [](engine::Layer2D& l) {
        l.FillRect({0, 0, 10, 10}, Color(0, 0, 0));
    });
    Draw();
    EXPECT_EQ(Count(0, 0, width, height, [](Color32 c) { return Luma(c) < 5; }), 100);
    EXPECT_TRUE(Near(At(width / 2, height / 2), Background()));
}

// The outline pass looks only around the opaque things in view; the picture must be the very one
// the pass over every pixel makes, whatever the camera: a floor's edge running through the frame,
// a thin rug, a box, a ball half out of the frame, pixels so coarse that the floor itself is all
// lines, a floor reaching behind a perspective camera.
struct OutlineAreaCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    float size;  // orthographic size
    float floorSize;
    bool lookedEverywhere;  // the floor reaches behind the camera
};

void PrintTo(const OutlineAreaCase& c, std::ostream* os) {
    *os << c.name;
}

class OutlineAreas : public GlSceneTest, public ::testing::WithParamInterface<OutlineAreaCase> {};

TEST_P(OutlineAreas, LookOnlyAroundOpaqueThingsAndDrawTheSamePicture) {
    const OutlineAreaCase& c = GetParam();
    renderer->look.blobShadows = false;
    auto* camera = MakeCamera(c.position, {0, 0, 0}, c.size);
    camera->orthographic = c.orthographic;
    camera->fieldOfView = 50.0f;
    MakeShape("floor", PrimitiveMesh::Plane({c.floorSize, c.floorSize}, 1), Color(0.9f, 0.9f, 0.9f),
              {1.5f, 0, 0}, true);
    MakeShape("rug", PrimitiveMesh::RoundedBox({1.6f, 0.04f, 1.2f}, 0.02f, 1), Color(0.4f, 0.7f, 0.7f),
              {-1.2f, 0.02f, 0.4f}, true);
    MakeShape("box", PrimitiveMesh::RoundedBox(Vector3(0.8f), 0.1f, 2), Color(0.95f, 0.85f, 0.3f),
              {0.8f, 0.4f, -0.6f}, true);
    MakeShape("ball", PrimitiveMesh::Sphere(0.5f, 16, 8), Color(0.8f, 0.4f, 0.3f), {-3.4f, 0.5f, -1.0f},
              true);
    Draw();
    const std::vector<Color32> areas = pixels;
    const float share = renderer->Stats().outlineShare;
    renderer->look.outlineAreasOnly = false;
    Draw();
    EXPECT_FLOAT_EQ(renderer->Stats().outlineShare, 1.0f);
    ASSERT_EQ(areas.size(), pixels.size());
    int differ = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) differ += areas[i] == pixels[i] ? 0 : 1;
    EXPECT_EQ(differ, 0);
    // The picture has lines in it, and the pass skipped part of it (unless it could not).
    EXPECT_GT(Count(0, 0, width, height, [](Color32 p) { return Luma(p) < 90; }), 20);
    if (c.lookedEverywhere) {
        EXPECT_FLOAT_EQ(share, 1.0f);
    } else {
        EXPECT_GT(share, 0.1f);
        EXPECT_LT(share, 0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, OutlineAreas,
    ::testing::Values(OutlineAreaCase{"Orthographic", true, {0, 6, -6}, 3.0f, 6.0f, false},
                      OutlineAreaCase{"StraightDown", true, {0, 8, -0.01f}, 3.0f, 6.0f, false},
                      OutlineAreaCase{"CoarsePixels", true, {0, 6, -6}, 4.0f, 6.0f, false},
                      OutlineAreaCase{"Perspective", false, {0, 6, -6}, 3.0f, 6.0f, false},
                      OutlineAreaCase{"FloorBehindTheCamera", false, {0, 3, -6}, 3.0f, 40.0f, true}),
    [](const ::testing::TestParamInfo<OutlineAreaCase>& info) { return info.param.name; });

// A mesh with a low-detail stand-in is drawn with it only where its finest detail would span
// fewer pixels than the look's threshold: by the camera's size, the object's scale, the distance in
// perspective; a threshold of 0 always draws the full mesh.
TEST_F(GlRendererTest, TheLowDetailStandInIsDrawnWhereTheDetailIsTooSmallToShow) {
    Plain();
    auto* camera = MakeCamera({0, 6, -6}, {0, 0, 0});
    auto* box = MakeShape("box", PrimitiveMesh::RoundedBox(Vector3(0.8f), 0.05f, 2),
                          Color(0.95f, 0.85f, 0.3f), {0, 0, 0}, true);
    struct Case {
        const char* what;
        bool orthographic;
        float size;  // orthographic size
        float scale;
        float threshold;
        int lowDetail;
    };
    // 120 lines: at size 3 a metre is 20 pixels, the radius 1; at size 0.4, 7.5 pixels.
    const Case cases[] = {
        {"small on screen", true, 3.0f, 1.0f, 4.0f, 1},     {"close up", true, 0.4f, 1.0f, 4.0f, 0},
        {"scaled up", true, 3.0f, 8.0f, 4.0f, 0},           {"threshold off", true, 3.0f, 1.0f, 0.0f, 0},
        {"far in perspective", false, 3.0f, 1.0f, 4.0f, 1},
    };
    for (const Case& c : cases) {
        camera->orthographic = c.orthographic;
        camera->orthographicSize = c.size;
        box->GetTransform()->SetLocalScale(Vector3(c.scale));
        renderer->look.lowDetailPixels = c.threshold;
        Draw();
        EXPECT_EQ(renderer->Stats().lowDetail, c.lowDetail) << c.what;
        EXPECT_EQ(renderer->Stats().instances, 1) << c.what;
    }
    // Where it is used, the stand-in's picture is the full mesh's but for pixels here and there
    // along the silhouette.
    camera->orthographic = true;
    camera->orthographicSize = 1.5f;
    box->GetTransform()->SetLocalScale(Vector3(1.0f));
    renderer->look.lowDetailPixels = 4.0f;
    Draw();
    ASSERT_EQ(renderer->Stats().lowDetail, 1);
    const std::vector<Color32> low = pixels;
    renderer->look.lowDetailPixels = 0.0f;
    Draw();
    const Color32 background = Background();
    int boxPixels = 0, differ = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        boxPixels += Near(pixels[i], background) ? 0 : 1;
        differ += Near(pixels[i], low[i], 24) ? 0 : 1;
    }
    EXPECT_GT(boxPixels, 500);
    EXPECT_LT(differ, boxPixels / 25);
}

}  // namespace test
