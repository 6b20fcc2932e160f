/*
 * Builds a small furnished room from primitive meshes, with two guests, a particle effect and a
 * HUD drawn in code, and registers it as a scene. BuildShowcase sets up the camera and the sun,
 * then the furniture and guests, which Empty and Part assemble as a placed group with coloured
 * meshes under it. The HUD comes last because it is given one of the guests to hang a balloon
 * over. From then on ShowcaseHud draws through a Layer2D painter, working out its layout afresh
 * from the safe area on each call.
 */
#include "scene/Showcase.h"

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gl/DirectionalLight.h"
#include "engine/render/gl/Layer2D.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector3;

// The room's palette: warm and soft, dark enough for white text and outlines to read.
namespace palette {
constexpr Color floor{0.90f, 0.79f, 0.64f};
constexpr Color rug{0.55f, 0.72f, 0.70f};
constexpr Color wall{0.96f, 0.86f, 0.74f};
constexpr Color skirting{0.70f, 0.50f, 0.40f};
constexpr Color wood{0.68f, 0.46f, 0.32f};
constexpr Color sheet{0.98f, 0.97f, 0.94f};
constexpr Color blanket{0.93f, 0.52f, 0.47f};
constexpr Color pillow{0.80f, 0.88f, 0.96f};
constexpr Color counter{0.36f, 0.62f, 0.64f};
constexpr Color counterTop{0.95f, 0.92f, 0.86f};
constexpr Color crate{0.86f, 0.64f, 0.40f};
constexpr Color skin{0.99f, 0.84f, 0.70f};
constexpr Color guestA{0.98f, 0.66f, 0.30f};
constexpr Color guestB{0.45f, 0.58f, 0.90f};
constexpr Color hair{0.35f, 0.24f, 0.20f};
constexpr Color money{0.30f, 0.72f, 0.42f};
constexpr Color coin{1.00f, 0.80f, 0.25f};
// The one colour here with an alpha, so the room still shows faintly through the money pill.
constexpr Color panel{0.18f, 0.16f, 0.20f, 0.78f};
constexpr Color button{0.98f, 0.55f, 0.32f};
constexpr Color buttonShade{0.78f, 0.36f, 0.22f};
}  // namespace palette

// Adds one coloured mesh. Each part gets a material of its own, so recolouring one leaves the
// others alone, while the mesh may be shared between parts. Without a parent, `localPosition` is a
// world position.
GameObject* Part(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                 const Color& color, const Vector3& localPosition, bool castShadows = true) {
    GameObject* object = GameObject::Create(name);
    if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
    object->GetTransform()->SetLocalPosition(localPosition);
    object->AddComponent<engine::MeshFilter>(std::move(mesh));
    auto material = std::make_shared<engine::Material>("Lit", name);
    material->SetColor(color);
    auto* renderer = object->AddComponent<engine::MeshRenderer>(material);
    renderer->castShadows = castShadows;
    return object;
}

// A group's origin: parts put under it follow its position and its turn about the vertical axis.
// The furniture and guests are placed at y = 0, which makes their parts' y values heights above
// the floor.
GameObject* Empty(const std::string& name, const Vector3& position, float yaw = 0.0f) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles({0.0f, yaw, 0.0f});
    return object;
}

// Boxes are positioned by their centres, so a height is half the thickness above the surface
// below: the rug is 0.04 thick and sits at 0.02. The wall's front face is at z = 4.2 - 0.15 =
// 4.05; the skirting ends there, and the window reaches from 3.97 to 4.07, its back sunk into the
// wall.
void BuildRoom() {
    Part("Floor", nullptr, PrimitiveMesh::Plane({16.0f, 16.0f}, 1), palette::floor, {0, 0, 0}, false);
    Part("Rug", nullptr, PrimitiveMesh::RoundedBox({3.4f, 0.04f, 2.4f}, 0.02f, 1), palette::rug,
         {-2.2f, 0.02f, 0.6f}, false);
    Part("Back wall", nullptr, PrimitiveMesh::Cube({16.0f, 2.6f, 0.3f}), palette::wall, {0, 1.3f, 4.2f},
         false);
    Part("Skirting", nullptr, PrimitiveMesh::Cube({16.0f, 0.25f, 0.1f}), palette::skirting, {0, 0.125f, 4.0f},
         false);
    Part("Window", nullptr, PrimitiveMesh::RoundedBox({1.8f, 1.0f, 0.1f}, 0.05f, 1), palette::pillow,
         {-2.2f, 1.5f, 4.02f}, false);
}

// The layers overlap slightly so that no gaps or coinciding faces show: the base ends at 0.40 and
// the mattress spans 0.39 to 0.61. The blanket is 0.04 wider than the mattress and so hangs over
// both sides. The headboard and pillow are at the +z end.
void BuildBed(const Vector3& at, float yaw) {
    GameObject* bed = Empty("Bed", at, yaw);
    Part("Base", bed, PrimitiveMesh::RoundedBox({1.4f, 0.4f, 2.1f}, 0.06f, 2), palette::wood, {0, 0.2f, 0});
    Part("Headboard", bed, PrimitiveMesh::RoundedBox({1.5f, 0.9f, 0.12f}, 0.05f, 2), palette::wood,
         {0, 0.45f, 1.02f});
    Part("Mattress", bed, PrimitiveMesh::RoundedBox({1.3f, 0.22f, 1.95f}, 0.08f, 2), palette::sheet,
         {0, 0.5f, 0.02f});
    Part("Blanket", bed, PrimitiveMesh::RoundedBox({1.34f, 0.12f, 1.1f}, 0.05f, 2), palette::blanket,
         {0, 0.58f, -0.42f});
    Part("Pillow", bed, PrimitiveMesh::RoundedBox({0.8f, 0.14f, 0.42f}, 0.07f, 2), palette::pillow,
         {0, 0.66f, 0.7f});
}

// The top's upper face is at 1.05 + 0.05 = 1.10, where the till and the first stack of cash rest;
// the second stack starts at 1.22, where the first ends. Changing the counter's height means
// moving all of these.
void BuildCounter(const Vector3& at) {
    GameObject* counter = Empty("Counter", at);
    Part("Body", counter, PrimitiveMesh::RoundedBox({2.6f, 1.0f, 0.8f}, 0.06f, 2), palette::counter,
         {0, 0.5f, 0});
    Part("Top", counter, PrimitiveMesh::RoundedBox({2.8f, 0.1f, 0.95f}, 0.04f, 2), palette::counterTop,
         {0, 1.05f, 0});
    Part("Till", counter, PrimitiveMesh::RoundedBox({0.5f, 0.3f, 0.4f}, 0.05f, 2), palette::skirting,
         {0.8f, 1.25f, 0.1f});
    Part("Cash", counter, PrimitiveMesh::RoundedBox({0.5f, 0.12f, 0.3f}, 0.03f, 1), palette::money,
         {-0.6f, 1.16f, -0.1f});
    Part("Cash 2", counter, PrimitiveMesh::RoundedBox({0.5f, 0.12f, 0.3f}, 0.03f, 1), palette::money,
         {-0.6f, 1.28f, -0.1f});
}

void BuildCrates(const Vector3& at) {
    GameObject* stack = Empty("Crates", at, 12.0f);
    // One mesh serves all three crates. They are 0.6 wide, so centres 0.66 apart leave a gap of
    // 0.06, and the third, centred at height 0.9, rests across both.
    const auto box = PrimitiveMesh::RoundedBox(Vector3(0.6f), 0.05f, 1);
    Part("Crate", stack, box, palette::crate, {0, 0.3f, 0});
    Part("Crate", stack, box, palette::crate, {0.66f, 0.3f, 0.05f});
    Part("Crate", stack, box, palette::crate, {0.3f, 0.9f, 0.02f});
}

// The hair is a sphere 0.01 larger in radius than the head and 0.08 higher, so it covers the crown
// and leaves skin showing lower down.
GameObject* BuildGuest(const std::string& name, const Vector3& at, float yaw, const Color& body) {
    GameObject* guest = Empty(name, at, yaw);
    Part("Body", guest, PrimitiveMesh::Capsule(0.3f, 1.0f, 16, 4), body, {0, 0.5f, 0});
    Part("Head", guest, PrimitiveMesh::Sphere(0.27f, 16, 10), palette::skin, {0, 1.28f, 0});
    Part("Hair", guest, PrimitiveMesh::Sphere(0.28f, 16, 8), palette::hair, {0, 1.36f, 0.05f});
    return guest;
}

void BuildSparkle(const Vector3& at) {
    GameObject* object = Empty("Sparkle", at);
    // Tips the emitter's forward axis upwards, replacing the rotation Empty gave it, so the
    // particles rise.
    object->GetTransform()->SetEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* sparkle = object->AddComponent<engine::ParticleSystem>();
    sparkle->duration = 2.0f;
    sparkle->startLifetime = {0.8f, 1.4f};
    sparkle->startSpeed = {0.6f, 1.4f};
    sparkle->startSize = {0.08f, 0.18f};
    sparkle->startColor = engine::ColorRange(Color(1.0f, 0.95f, 0.6f, 1.0f), Color(1.0f, 0.75f, 0.3f, 1.0f));
    // With lifetimes of 0.8 to 1.4 seconds, this rate keeps roughly 26 particles alive at a time.
    sparkle->rateOverTime = 24.0f;
    sparkle->radius = 0.25f;
    sparkle->angle = 30.0f;
    sparkle->gravityModifier = 0.15f;
    // Each pair is a moment of the particle's life and a factor on its start size: it appears at
    // 0.4, is full size a fifth of the way through and shrinks to nothing, while the colour below
    // fades out.
    sparkle->sizeOverLifetime = {{0.0f, 0.4f}, {0.2f, 1.0f}, {1.0f, 0.0f}};
    sparkle->colorOverLifetime = {{0.0f, Color::White()}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
    // A fixed seed makes the sparkle repeat the same pattern on every run.
    sparkle->useAutoRandomSeed = false;
    sparkle->randomSeed = 7;
    auto material = std::make_shared<engine::Material>("ParticleAdditive", "Sparkle");
    material->SetTransparent(true);
    sparkle->material = material;
}

// The HUD of the showcase: the money counter at the top of the safe area, a button at the
// bottom and a balloon over the waiting guest.
class ShowcaseHud final : public engine::Component {
public:
    // Looked up again at each paint; the balloon is left out when there is no guest.
    engine::Ref<GameObject> balloonOver;

protected:
    void OnEnable() override {
        // The painter captures `this`, so it must be removed when the component is disabled, or
        // the layer would go on calling into it. The id kept here is what OnDisable removes it by.
        _painter = engine::Layer2D::Get().AddPainter(0, [this](engine::Layer2D& layer) { Paint(layer); });
    }
    void OnDisable() override { engine::Layer2D::Get().RemovePainter(_painter); }

private:
    void Paint(engine::Layer2D& layer) {
        const engine::PixelRect safe = engine::Screen::SafeArea();
        // Screen sizes below are given for a safe area whose shorter side is 720: at 1080 pixels
        // the unit is 1.5 and the 44 unit text becomes 66 pixels.
        const float unit = std::min(safe.width, safe.height) / 720.0f;

        // Money: a dark pill with a coin and the amount.
        engine::TextStyle amount;
        amount.size = 44.0f * unit;
        amount.bold = true;
        const std::string money = "1,250";
        const float textWidth = layer.MeasureText(money, amount).width;
        const float pillHeight = 64.0f * unit;
        // The pill grows with the measured text. The text starts 64.8 units from the left (36 to
        // the coin's centre, then 28.8), which leaves 39.2 units after it.
        const float pillWidth = textWidth + pillHeight + 40.0f * unit;
        // Here y grows upwards, so the pill's top edge lies 18 units below the safe area's top.
        const engine::PixelRect pill{safe.x + (safe.width - pillWidth) * 0.5f,
                                     safe.y + safe.height - pillHeight - 18.0f * unit, pillWidth, pillHeight};
        layer.FillRoundedRect(pill, pillHeight * 0.5f, palette::panel);
        const engine::Vector2 coinAt(pill.x + pillHeight * 0.5f + 4.0f * unit, pill.y + pillHeight * 0.5f);
        layer.FillCircle(coinAt, pillHeight * 0.36f, palette::coin);
        layer.StrokeCircle(coinAt, pillHeight * 0.36f, 3.0f * unit, Color(0.85f, 0.58f, 0.1f));
        layer.DrawTextInRect(money,
                             {coinAt.x + pillHeight * 0.45f, pill.y, textWidth + 10.0f * unit, pill.height},
                             amount, {0.0f, 0.5f});

        // A rounded button with a drop shade.
        const float bw = 260.0f * unit, bh = 76.0f * unit;
        const engine::PixelRect button{safe.x + (safe.width - bw) * 0.5f, safe.y + safe.height * 0.12f, bw,
                                       bh};
        // Drawn first and 6 units lower, so the button covers all of it but a strip along the
        // bottom.
        layer.FillRoundedRect({button.x, button.y - 6.0f * unit, bw, bh}, 20.0f * unit, palette::buttonShade);
        layer.FillRoundedRect(button, 20.0f * unit, palette::button);
        engine::TextStyle label;
        label.size = 34.0f * unit;
        label.bold = true;
        layer.DrawTextInRect("Upgrade", button, label, {0.5f, 0.5f});

        // The balloon over a guest's head, facing the camera.
        if (GameObject* guest = balloonOver.Get()) {
            const Vector3 at = guest->GetTransform()->Position() + Vector3(0.0f, 2.0f, 0.0f);
            // From here to EndWorld coordinates are balloon units of 0.01 world units, not pixels,
            // so `unit` plays no part: the 120 by 60 bubble is 1.2 by 0.6 in the room and shrinks
            // or grows with the view.
            layer.BeginWorld(engine::Layer2D::FacingCamera(at, 0.01f), false);
            layer.FillRoundedRect({-60, -30, 120, 60}, 22, Color(1, 1, 1, 0.95f));
            // The tail's top edge lies 1 unit inside the bubble, whose bottom is at -30, so no
            // seam opens between them.
            layer.FillPolygon(std::vector<engine::Vector2>{{-12, -29}, {12, -29}, {0, -46}},
                              Color(1, 1, 1, 0.95f));
            engine::TextStyle zzz;
            zzz.size = 36;
            zzz.bold = true;
            zzz.color = Color(0.3f, 0.35f, 0.55f);
            layer.DrawTextInRect("Zzz", {-60, -30, 120, 60}, zzz, {0.5f, 0.5f});
            layer.EndWorld();
        }
    }

    int _painter = 0;
};

void BuildShowcase() {
    GameObject* cameraObject = Empty("Main Camera", {0, 0, 0});
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    // The game's view: straight down the room at 45 degrees, orthographic.
    const Vector3 focus(0.0f, 0.5f, 0.8f);
    cameraObject->GetTransform()->SetEulerAngles({45.0f, 0.0f, 0.0f});
    // The rotation has to be set first, since Forward is read from it. Backing off 20 units does
    // not change the size of things in an orthographic view; it only has to keep the room between
    // the clip planes.
    cameraObject->GetTransform()->SetPosition(focus - cameraObject->GetTransform()->Forward() * 20.0f);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 4.2f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 60.0f;

    GameObject* sun = Empty("Sun", {0, 10, 0});
    // A directional light shines along its rotation, so these angles set the shadows and the
    // object's position does not matter.
    sun->GetTransform()->SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun->AddComponent<engine::DirectionalLight>();

    BuildRoom();
    BuildBed({-2.2f, 0.0f, 1.9f}, 0.0f);
    BuildCounter({2.4f, 0.0f, 2.6f});
    BuildCrates({4.3f, 0.0f, 0.2f});
    GameObject* sleeper = BuildGuest("Guest", {-0.4f, 0.0f, -0.6f}, 200.0f, palette::guestA);
    BuildGuest("Guest", {1.6f, 0.0f, 1.2f}, 180.0f, palette::guestB);
    BuildSparkle({2.0f, 1.3f, 2.5f});

    GameObject* hud = GameObject::Create("HUD");
    // Only the first guest is handed over, so the other has no balloon.
    hud->AddComponent<ShowcaseHud>()->balloonOver = sleeper;
}

}  // namespace

void RegisterShowcase(engine::Engine& engine) {
    engine.RegisterScene(kShowcaseScene, BuildShowcase);
}

}  // namespace scene
