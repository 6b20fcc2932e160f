// What a frame of a full stage costs the drawer at 1280 x 720 off screen: about 60 beds and
// furniture pieces, 20 guests, 150 stacked and loose items, the floor, the HUD's text. The
// meshes are the showcase's low-poly shapes (about 36 000 triangles in all; the rounded boxes are
// small enough on screen to be drawn with their low-detail stand-ins, about 18 000). The software
// rasteriser's thread count comes from LP_NUM_THREADS: run with 2 to see what the CI machine sees.
// "cpu ms" is the whole process's processor time a frame: the calling thread and the rasteriser's
// threads, which is what a machine with fewer cores waits for.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/DrawnFrames.h"
#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Layer2D.h"

namespace {

using namespace engine;

std::shared_ptr<Material> Look(const Color& color) {
    auto material = std::make_shared<Material>("Lit");
    material->SetColor(color);
    return material;
}

void Put(GameObject* parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& look,
         const Vector3& at) {
    GameObject* object = GameObject::Create("part");
    if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
    object->GetTransform()->SetLocalPosition(at);
    object->AddComponent<MeshFilter>(mesh);
    object->AddComponent<MeshRenderer>(look);
}

void BuildStage() {
    auto camera = GameObject::Create("camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->GetTransform()->SetEulerAngles({45, 0, 0});
    camera->GetTransform()->SetPosition(Vector3(0, 0.5f, 0) - camera->GetTransform()->Forward() * 30.0f);
    camera->AddComponent<Camera>()->orthographicSize = 9.0f;

    Put(nullptr, PrimitiveMesh::Plane({40, 40}, 1), Look({0.9f, 0.8f, 0.65f}), {0, 0, 0});
    const auto base = PrimitiveMesh::RoundedBox({1.4f, 0.4f, 2.1f}, 0.06f, 1);
    const auto mattress = PrimitiveMesh::RoundedBox({1.3f, 0.22f, 1.95f}, 0.08f, 1);
    const auto pillow = PrimitiveMesh::RoundedBox({0.8f, 0.14f, 0.42f}, 0.07f, 1);
    const auto table = PrimitiveMesh::RoundedBox({1.0f, 0.8f, 1.0f}, 0.05f, 1);
    const auto wood = Look({0.68f, 0.46f, 0.32f}), sheet = Look({0.98f, 0.97f, 0.94f}),
               blue = Look({0.8f, 0.88f, 0.96f});
    for (int i = 0; i < 30; ++i) {  // 30 beds of three parts and 30 tables
        GameObject* bed = GameObject::Create("bed");
        bed->GetTransform()->SetPosition({float(i % 6) * 2.6f - 7.0f, 0, float(i / 6) * 3.0f - 6.0f});
        Put(bed, base, wood, {0, 0.2f, 0});
        Put(bed, mattress, sheet, {0, 0.5f, 0});
        Put(bed, pillow, blue, {0, 0.66f, 0.7f});
        Put(nullptr, table, wood, {float(i % 6) * 2.6f - 5.8f, 0.4f, float(i / 6) * 3.0f - 7.2f});
    }
    const auto body = PrimitiveMesh::Capsule(0.3f, 1.0f, 12, 3);
    const auto head = PrimitiveMesh::Sphere(0.27f, 12, 8);
    const auto skin = Look({0.99f, 0.84f, 0.7f}), shirt = Look({0.45f, 0.58f, 0.9f});
    for (int i = 0; i < 20; ++i) {
        GameObject* guest = GameObject::Create("guest");
        guest->GetTransform()->SetPosition({float(i % 10) * 1.5f - 7.0f, 0, float(i / 10) * 2.0f + 9.0f});
        Put(guest, body, shirt, {0, 0.5f, 0});
        Put(guest, head, skin, {0, 1.28f, 0});
    }
    const auto item = PrimitiveMesh::RoundedBox({0.5f, 0.12f, 0.3f}, 0.03f, 1);
    const auto money = Look({0.3f, 0.72f, 0.42f});
    for (int i = 0; i < 150; ++i) {  // stacks of 10 and loose ones
        const bool stacked = i < 100;
        const Vector3 at = stacked
                               ? Vector3(float(i / 10) * 1.2f - 6.0f, 0.06f + float(i % 10) * 0.12f, 12.0f)
                               : Vector3(float(i % 10) * 0.9f - 4.0f, 0.06f, float(i / 10) * 0.6f + 5.0f);
        Put(nullptr, item, money, at);
    }
    Layer2D::Get().AddPainter(0, [](Layer2D& l) {
        l.FillRoundedRect({540, 640, 200, 60}, 30, Color(0.2f, 0.2f, 0.2f, 0.8f));
        TextStyle style;
        style.size = 40;
        style.bold = true;
        l.DrawTextInRect("1,250", {540, 640, 200, 60}, style, {0.5f, 0.5f});
    });
}

void BM_FullStageFrame(benchmark::State& state) {
    auto context = bench::OpenOffscreenContext(state);
    if (!context) return;
    {
        auto clock = std::make_shared<ManualClock>();
        Engine engine(EngineSettings{clock});
        Screen::SetSize(context->DrawableWidth(), context->DrawableHeight());
        GlRenderer& renderer = GlRenderer::Add(engine, *context);
        BuildStage();
        for (int i = 0; i < 3; ++i) {  // uploads and glyphs out of the way
            clock->Advance(1.0 / 60.0);
            engine.RunFrame();
        }
        bench::TimeDrawnFrames(state, engine, *clock, &renderer);
        state.counters["low detail"] = renderer.Stats().lowDetail;
        state.counters["outlined share"] = renderer.Stats().outlineShare;
        renderer.Detach();
    }
    Screen::Reset();
}
BENCHMARK(BM_FullStageFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {
void BM_EmptyFloorFrame(benchmark::State& state) {
    auto context = bench::OpenOffscreenContext(state);
    if (!context) return;
    {
        auto clock = std::make_shared<engine::ManualClock>();
        engine::Engine engine(engine::EngineSettings{clock});
        engine::Screen::SetSize(1280, 720);
        auto& renderer = engine::GlRenderer::Add(engine, *context);
        if (std::getenv("NO_OUTLINE")) renderer.look.outlines = false;
        auto camera = engine::GameObject::Create("camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->GetTransform()->SetEulerAngles({45, 0, 0});
        camera->GetTransform()->SetPosition(engine::Vector3(0, 0.5f, 0) -
                                            camera->GetTransform()->Forward() * 30.0f);
        camera->AddComponent<engine::Camera>()->orthographicSize = 9.0f;
        Put(nullptr, engine::PrimitiveMesh::Plane({40, 40}, 1), Look({0.9f, 0.8f, 0.65f}), {0, 0, 0});
        bench::TimeDrawnFrames(state, engine, *clock);
        renderer.Detach();
    }
    engine::Screen::Reset();
}
BENCHMARK(BM_EmptyFloorFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}  // namespace
