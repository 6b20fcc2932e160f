#include "scene/StageProps.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/DirectionalLight.h"
#include "game/core/Game.h"
#include "scene/StageLooks.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vector3;

// Where the building stands: its front along the back of the lobby, just short of the stream's
// bank (whose rail stops the character), from the stair's side to the road. Nothing of it comes
// nearer than this, so the character never walks into it.
constexpr float kFrontZ = 10.45f;
constexpr float kRoomsLeftX = 3.0f;
constexpr float kRoomSpacing = 2.3f;
constexpr int kRooms = 4;
constexpr float kRoomHeight = 2.7f;
constexpr float kOfficeLeftX = kRoomsLeftX + kRoomSpacing * kRooms;
constexpr float kOfficeWidth = 2.6f;
constexpr float kOfficeHeight = 3.3f;

// Parts put together into few meshes: the building and the sign stand still for the whole stage,
// so each is a few objects for the drawer to gather and a few calls to draw instead of a
// hundred. The lit parts of fixed colour share one mesh that carries their colours per vertex
// (under a white material); the unlit ones, and the stage's accent (painted at the stage's start),
// keep a mesh per material.
class MergedParts {
public:
    explicit MergedParts(const StageLooks& looks)
        : _painted(std::make_shared<engine::Material>("Lit", "Painted")), _accent(looks.wall) {}

    void Add(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& material,
             const Vector3& at, const Vector3& scale, const Vector3& eulerDegrees = Vector3(0.0f)) {
        const bool bake = material->Shader() == "Lit" && material != _accent;
        Batch& batch = For(bake ? _painted : material);
        const engine::Color32 colour =
            engine::ToColor32(bake ? material->GetColor() : engine::Color::White());
        const engine::Quaternion turn = engine::Euler(eulerDegrees);
        const auto first = static_cast<std::uint32_t>(batch.vertices.size());
        const std::vector<Vector3>& normals = mesh->Normals();
        for (std::size_t i = 0; i < mesh->Vertices().size(); ++i) {
            batch.vertices.push_back(at + turn * (mesh->Vertices()[i] * scale));
            const Vector3 normal = i < normals.size() ? normals[i] : Vector3(0.0f, 1.0f, 0.0f);
            batch.normals.push_back(engine::Normalized(turn * (normal / scale)));
            batch.colours.push_back(colour);
        }
        for (const std::uint32_t index : mesh->GetTriangles()) batch.triangles.push_back(first + index);
    }

    // One part under `parent` per batch, named `name` and the batch's material's name.
    void Build(GameObject& parent, const std::string& name) {
        for (Batch& batch : _batches) {
            auto mesh = std::make_shared<engine::Mesh>(name + batch.material->name);
            mesh->SetVertices(std::move(batch.vertices));
            mesh->SetNormals(std::move(batch.normals));
            mesh->SetColors32(std::move(batch.colours));
            mesh->SetTriangles(std::move(batch.triangles));
            mesh->RecalculateBounds();
            AddPart(parent, name + batch.material->name, mesh, batch.material, Vector3(0.0f), Vector3(1.0f));
        }
        _batches.clear();
    }

private:
    struct Batch {
        std::shared_ptr<engine::Material> material;
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<engine::Color32> colours;
        std::vector<std::uint32_t> triangles;
    };
    Batch& For(const std::shared_ptr<engine::Material>& material) {
        for (Batch& batch : _batches) {
            if (batch.material == material) return batch;
        }
        _batches.push_back(Batch{material, {}, {}, {}, {}});
        return _batches.back();
    }
    std::shared_ptr<engine::Material> _painted;
    std::shared_ptr<engine::Material> _accent;
    std::vector<Batch> _batches;
};

// --- letters and numbers built from bars ------------------------------------------------------

// A stroke of a glyph, on a grid 4 wide and 6 high.
struct Stroke {
    float x0, y0, x1, y1;
};

std::vector<Stroke> Glyph(char c) {
    switch (c) {
        case 'M':
            return {{0, 0, 0, 6}, {4, 0, 4, 6}, {0, 6, 2, 3}, {4, 6, 2, 3}};
        case 'O':
            return {{0, 0, 0, 6}, {4, 0, 4, 6}, {0, 6, 4, 6}, {0, 0, 4, 0}};
        case 'T':
            return {{0, 6, 4, 6}, {2, 0, 2, 6}};
        case 'E':
            return {{0, 0, 0, 6}, {0, 6, 4, 6}, {0, 3, 3, 3}, {0, 0, 4, 0}};
        case 'L':
            return {{0, 0, 0, 6}, {0, 0, 4, 0}};
        case 'F':
            return {{0, 0, 0, 6}, {0, 6, 4, 6}, {0, 3, 3, 3}};
        case 'I':
            return {{2, 0, 2, 6}, {1, 6, 3, 6}, {1, 0, 3, 0}};
        case 'C':
            return {{0, 0, 0, 6}, {0, 6, 4, 6}, {0, 0, 4, 0}};
        case '1':
            return {{2, 0, 2, 6}, {1, 5, 2, 6}, {1, 0, 3, 0}};
        case '2':
            return {{0, 6, 4, 6}, {4, 6, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 0}, {0, 0, 4, 0}};
        case '3':
            return {{0, 6, 4, 6}, {4, 0, 4, 6}, {1, 3, 4, 3}, {0, 0, 4, 0}};
        case '4':
            return {{0, 6, 0, 3}, {0, 3, 4, 3}, {4, 0, 4, 6}};
        default:
            return {};
    }
}

// `text` in bars of `material`, `height` tall, centred on `centre`, facing -z: the way the
// stage's camera looks at it.
void AddBarText(MergedParts& parts, std::string_view text, const Vector3& centre, float height,
                const StageLooks& looks, const std::shared_ptr<engine::Material>& material) {
    const float unit = height / 6.0f;
    const float bar = 1.1f * unit;
    constexpr float kAdvance = 6.0f;  // a glyph's 4 and a gap of 2
    const float width = (static_cast<float>(text.size()) * kAdvance - 2.0f) * unit;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const float left = centre.x - width / 2.0f + static_cast<float>(i) * kAdvance * unit;
        for (const Stroke& s : Glyph(text[i])) {
            const float dx = (s.x1 - s.x0) * unit;
            const float dy = (s.y1 - s.y0) * unit;
            const float length = std::sqrt(dx * dx + dy * dy);
            const Vector3 middle(left + (s.x0 + s.x1) * 0.5f * unit,
                                 centre.y - height / 2.0f + (s.y0 + s.y1) * 0.5f * unit, centre.z);
            parts.Add(looks.cube, material, middle, Vector3(length + bar, bar, 0.05f),
                      Vector3(0.0f, 0.0f, std::atan2(dy, dx) * 57.29578f));
        }
    }
}

void WithoutShadows(GameObject& root) {
    for (auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->castShadows = false;
}

GameObject* MakeProp(std::string name, const Vector3& at) {
    GameObject* prop = GameObject::Create(std::move(name));
    prop->GetTransform()->SetPosition(at);
    return prop;
}

// --- the stage's colours --------------------------------------------------------------------

// Paints the stage's own colours once the set-up knows the stage: the corridor's floors (which
// the set-up gives the rooms' floor) and the partitions.
class StageSkin final : public engine::Component {
public:
    std::shared_ptr<const StageLooks> looks;
    Game* game = nullptr;
    std::vector<engine::MeshRenderer*> corridorFloors;

protected:
    void Start() override {
        looks->PaintStage(game ? game->NowStageNum() - 1 : 0);
        for (engine::MeshRenderer* floor : corridorFloors) floor->SetSharedMaterial(looks->corridor);
    }
};

// --- the building -----------------------------------------------------------------------------

void AddRoomFront(MergedParts& parts, const StageLooks& looks, float left, int number) {
    const float door = left + 0.75f;
    const float window = left + 1.65f;
    const float z = kFrontZ;
    parts.Add(looks.cube, looks.frame, Vector3(door, 1.0f, z - 0.01f), Vector3(1.0f, 2.0f, 0.04f));
    parts.Add(looks.cube, looks.wall, Vector3(door, 0.95f, z - 0.04f), Vector3(0.8f, 1.9f, 0.04f));
    parts.Add(looks.cube, looks.frame, Vector3(door, 1.45f, z - 0.08f), Vector3(0.46f, 0.62f, 0.04f));
    AddBarText(parts, std::to_string(number), Vector3(door, 1.45f, z - 0.11f), 0.44f, looks, looks.hair);
    parts.Add(looks.lowSphere, looks.vipSuit, Vector3(door + 0.28f, 0.95f, z - 0.08f), Vector3(0.1f));
    parts.Add(looks.cube, looks.frame, Vector3(window, 1.45f, z - 0.01f), Vector3(0.95f, 0.85f, 0.04f));
    parts.Add(looks.cube, looks.glass, Vector3(window, 1.45f, z - 0.04f), Vector3(0.8f, 0.7f, 0.04f));
    parts.Add(looks.cube, looks.frame, Vector3(window, 1.0f, z - 0.1f), Vector3(1.05f, 0.07f, 0.16f));
    // A wall lamp between the door and the window.
    parts.Add(looks.lowSphere, looks.lampLight, Vector3(left + 1.2f, 2.2f, z - 0.1f), Vector3(0.2f));
}

void BuildBuilding(const StageLooks& looks) {
    GameObject* building = MakeProp("MotelBuilding", Vector3(0.0f));
    MergedParts parts(looks);
    const float roomsWidth = kRoomSpacing * kRooms;
    const float roomsMiddle = kRoomsLeftX + roomsWidth / 2.0f;
    parts.Add(looks.cube, looks.facade, Vector3(roomsMiddle, kRoomHeight / 2.0f, kFrontZ + 0.15f),
              Vector3(roomsWidth, kRoomHeight, 0.3f));
    parts.Add(looks.cube, looks.wallTrim, Vector3(roomsMiddle, 0.1f, kFrontZ - 0.01f),
              Vector3(roomsWidth, 0.2f, 0.06f));
    for (int i = 0; i < kRooms; ++i)
        AddRoomFront(parts, looks, kRoomsLeftX + kRoomSpacing * static_cast<float>(i), i + 1);
    // The roof's edge over the doors: a sloping band with a white fascia under its lip.
    parts.Add(looks.cube, looks.roof, Vector3(roomsMiddle, kRoomHeight + 0.25f, kFrontZ + 0.05f),
              Vector3(roomsWidth + 0.3f, 0.14f, 1.0f), Vector3(-25.0f, 0.0f, 0.0f));
    parts.Add(looks.cube, looks.frame, Vector3(roomsMiddle, kRoomHeight + 0.04f, kFrontZ - 0.4f),
              Vector3(roomsWidth + 0.3f, 0.12f, 0.06f));

    // The office at the road's end: taller, glass at its front, its name over the door.
    const float office = kOfficeLeftX + kOfficeWidth / 2.0f;
    parts.Add(looks.cube, looks.facade, Vector3(office, kOfficeHeight / 2.0f, kFrontZ + 0.15f),
              Vector3(kOfficeWidth, kOfficeHeight, 0.3f));
    parts.Add(looks.cube, looks.wall, Vector3(office, kOfficeHeight - 0.1f, kFrontZ - 0.02f),
              Vector3(kOfficeWidth + 0.1f, 0.2f, 0.08f));
    parts.Add(looks.cube, looks.glass, Vector3(office - 0.55f, 1.0f, kFrontZ - 0.03f),
              Vector3(0.9f, 2.0f, 0.04f));
    parts.Add(looks.cube, looks.glass, Vector3(office + 0.65f, 1.3f, kFrontZ - 0.03f),
              Vector3(0.9f, 1.2f, 0.04f));
    parts.Add(looks.roundedCube, looks.signBoard, Vector3(office, 2.6f, kFrontZ - 0.05f),
              Vector3(2.2f, 0.55f, 0.06f));
    AddBarText(parts, "OFFICE", Vector3(office, 2.6f, kFrontZ - 0.1f), 0.3f, looks, looks.frame);
    parts.Build(*building, "Building");
    // The stage's lights stand in the open: a blob under the whole building would only darken
    // the lobby's edge.
    WithoutShadows(*building);
}

// The tall sign by the road: a red board on two posts with "MOTEL" in glowing letters, and an
// arrow of bulbs under it that points down to the entrance.
void BuildSign(const StageLooks& looks) {
    GameObject* sign = MakeProp("MotelSign", Vector3(16.6f, 0.0f, 10.4f));
    MergedParts parts(looks);
    for (const float x : {-1.4f, 1.4f}) {
        parts.Add(looks.lowCylinder, looks.metal, Vector3(x, 2.6f, 0.0f), Vector3(0.22f, 5.2f, 0.22f));
    }
    parts.Add(looks.roundedCube, looks.motelSign, Vector3(0.0f, 4.7f, 0.0f), Vector3(4.6f, 1.5f, 0.25f));
    parts.Add(looks.cube, looks.neon, Vector3(0.0f, 4.7f, 0.03f), Vector3(4.8f, 1.7f, 0.1f));
    AddBarText(parts, "MOTEL", Vector3(0.0f, 4.7f, -0.15f), 0.9f, looks, looks.neon);
    // The arrow: a yellow bar with a tip, dotted with bulbs, slanting down towards the lobby.
    const Vector3 arrowAt(-0.3f, 3.3f, -0.05f);
    const engine::Quaternion slant = engine::Euler(0.0f, 0.0f, -12.0f);
    parts.Add(looks.cube, looks.goalCounter, arrowAt + slant * Vector3(0.3f, 0.0f, 0.0f),
              Vector3(3.0f, 0.45f, 0.12f), Vector3(0.0f, 0.0f, -12.0f));
    parts.Add(looks.cube, looks.goalCounter, arrowAt + slant * Vector3(-1.25f, 0.0f, 0.0f),
              Vector3(0.75f, 0.75f, 0.12f), Vector3(0.0f, 0.0f, 33.0f));
    for (int i = 0; i < 6; ++i) {
        parts.Add(looks.lowSphere, looks.lampLight,
                  arrowAt + slant * Vector3(1.5f - 0.5f * static_cast<float>(i), 0.0f, -0.08f),
                  Vector3(0.16f));
    }
    parts.Build(*sign, "Sign");
}

// --- about the lobby --------------------------------------------------------------------------

void AddPlant(GameObject& parent, const StageLooks& looks, const Vector3& at, float size) {
    AddPart(parent, "Pot", looks.lowCylinder, looks.pot, at + Vector3(0.0f, 0.25f * size, 0.0f),
            Vector3(0.5f * size, 0.5f * size, 0.5f * size));
    AddPart(parent, "Leaves", looks.lowSphere, looks.leaves, at + Vector3(0.0f, 0.75f * size, 0.0f),
            Vector3(0.75f * size, 0.7f * size, 0.75f * size));
    AddPart(parent, "Top", looks.lowSphere, looks.leaves,
            at + Vector3(0.08f * size, 1.1f * size, -0.04f * size), Vector3(0.45f * size));
}

void AddLamp(const StageLooks& looks, const Vector3& at) {
    GameObject* lamp = MakeProp("Lamp", at);
    AddPart(*lamp, "Foot", looks.lowCylinder, looks.metal, Vector3(0.0f, 0.1f, 0.0f),
            Vector3(0.3f, 0.2f, 0.3f));
    AddPart(*lamp, "Pole", looks.lowCylinder, looks.metal, Vector3(0.0f, 1.3f, 0.0f),
            Vector3(0.1f, 2.6f, 0.1f));
    AddPart(*lamp, "Light", looks.lowSphere, looks.lampLight, Vector3(0.0f, 2.75f, 0.0f), Vector3(0.4f));
    AddPart(*lamp, "Cap", looks.lowCylinder, looks.metal, Vector3(0.0f, 2.98f, 0.0f),
            Vector3(0.36f, 0.08f, 0.36f));
}

void BuildLobbyProps(const StageLooks& looks) {
    // A drinks machine and an ice machine at the end of the row of rooms.
    GameObject* vending = MakeProp("VendingMachine", Vector3(1.95f, 0.0f, kFrontZ - 0.35f));
    AddPart(*vending, "Body", looks.roundedCube, looks.vending, Vector3(0.0f, 0.95f, 0.0f),
            Vector3(1.0f, 1.9f, 0.7f));
    AddPart(*vending, "Window", looks.cube, looks.glass, Vector3(-0.12f, 1.15f, -0.34f),
            Vector3(0.6f, 1.1f, 0.04f));
    AddPart(*vending, "Light", looks.cube, looks.lampLight, Vector3(0.0f, 1.78f, -0.34f),
            Vector3(0.8f, 0.14f, 0.04f));
    AddPart(*vending, "Slot", looks.cube, looks.binOpening, Vector3(-0.12f, 0.35f, -0.34f),
            Vector3(0.6f, 0.2f, 0.04f));
    AddPart(*vending, "Buttons", looks.cube, looks.frame, Vector3(0.34f, 1.15f, -0.34f),
            Vector3(0.14f, 0.6f, 0.04f));

    GameObject* ice = MakeProp("IceMachine", Vector3(0.75f, 0.0f, kFrontZ - 0.3f));
    AddPart(*ice, "Body", looks.roundedCube, looks.ice, Vector3(0.0f, 0.6f, 0.0f),
            Vector3(0.95f, 1.2f, 0.65f));
    AddPart(*ice, "Door", looks.cube, looks.metal, Vector3(0.0f, 0.45f, -0.32f), Vector3(0.6f, 0.35f, 0.04f));
    MergedParts letters(looks);
    AddBarText(letters, "ICE", Vector3(0.0f, 0.95f, -0.34f), 0.24f, looks, looks.vending);
    letters.Build(*ice, "Ice");

    // A luggage cart by the office door, with two cases on it.
    GameObject* cart = MakeProp("LuggageCart", Vector3(11.9f, 0.0f, 9.75f));
    AddPart(*cart, "Deck", looks.cube, looks.metal, Vector3(0.0f, 0.22f, 0.0f), Vector3(1.0f, 0.08f, 0.55f));
    for (const float x : {-0.45f, 0.45f}) {
        AddPart(*cart, "Upright", looks.lowCylinder, looks.vipSuit, Vector3(x, 0.85f, 0.0f),
                Vector3(0.06f, 1.3f, 0.06f));
        for (const float z : {-0.22f, 0.22f}) {
            AddPart(*cart, "Wheel", looks.lowCylinder, looks.binOpening, Vector3(x, 0.1f, z),
                    Vector3(0.18f, 0.06f, 0.18f), Vector3(0.0f, 0.0f, 90.0f));
        }
    }
    AddPart(*cart, "Rail", looks.lowCylinder, looks.vipSuit, Vector3(0.0f, 1.5f, 0.0f),
            Vector3(0.07f, 0.96f, 0.07f), Vector3(0.0f, 0.0f, 90.0f));
    AddPart(*cart, "Case", looks.roundedCube, looks.guestShirts[0], Vector3(-0.15f, 0.5f, 0.0f),
            Vector3(0.6f, 0.48f, 0.3f));
    AddPart(*cart, "SmallCase", looks.roundedCube, looks.backpack, Vector3(0.2f, 0.9f, 0.0f),
            Vector3(0.4f, 0.32f, 0.26f));

    // Plants along the lobby's back edge and by the office (clear of the assistants' pads at the
    // storeroom's side), lamps on either side of the footbridge and at the lobby's far end.
    for (const Vector3& at : {Vector3(-12.5f, 0.0f, 8.7f), Vector3(12.6f, 0.0f, 8.9f),
                              Vector3(2.75f, 0.0f, 9.75f), Vector3(-1.2f, 0.0f, 8.85f)}) {
        AddPlant(*MakeProp("Plant", at), looks, Vector3(0.0f), 1.0f);
    }
    for (const Vector3& at :
         {Vector3(-6.65f, 0.0f, 10.5f), Vector3(-3.35f, 0.0f, 10.5f), Vector3(-12.6f, 0.0f, 9.8f)})
        AddLamp(looks, at);
}

// The car park on the lawn beside the cashier, where the road comes in: tarmac with white bays.
void BuildCarPark(const StageLooks& looks) {
    GameObject* park = MakeProp("CarPark", Vector3(16.6f, 0.0f, -2.5f));
    AddPart(*park, "Tarmac", looks.cube, looks.asphalt, Vector3(0.0f, 0.0f, 0.0f),
            Vector3(4.4f, 0.02f, 12.0f));
    for (int i = 0; i < 5; ++i) {
        AddPart(*park, "Bay", looks.cube, looks.stripe,
                Vector3(0.4f, 0.016f, -5.5f + 2.75f * static_cast<float>(i)), Vector3(3.2f, 0.01f, 0.14f));
    }
    AddPart(*park, "Edge", looks.cube, looks.stripe, Vector3(-1.9f, 0.016f, 0.0f),
            Vector3(0.1f, 0.01f, 11.2f));
}

}  // namespace

void AddAreaProps(GameObject& complete, const StageLooks& looks) {
    // Clear of the doorways in the partitions' middle and of the last beds (x = +-6.0).
    AddPlant(complete, looks, Vector3(-6.55f, 0.0f, 1.85f), 0.85f);
    AddPlant(complete, looks, Vector3(6.55f, 0.0f, -1.85f), 0.85f);
}

void AddBedProps(GameObject& bed, const StageLooks& looks) {
    // On the bed's right, by the headboard: guests come in on its left.
    AddPart(bed, "NightStand", looks.roundedCube, looks.wood, Vector3(1.08f, 0.25f, -0.85f),
            Vector3(0.46f, 0.5f, 0.42f));
    AddPart(bed, "LampFoot", looks.lowCylinder, looks.metal, Vector3(1.08f, 0.62f, -0.88f),
            Vector3(0.1f, 0.24f, 0.1f));
    AddPart(bed, "LampShade", looks.lowCylinder, looks.lampLight, Vector3(1.08f, 0.84f, -0.88f),
            Vector3(0.3f, 0.22f, 0.3f));
    // The rooms' floor reaches 0.02 up: the rug lies on it.
    AddPart(bed, "Rug", looks.cube, looks.wall, Vector3(0.0f, 0.035f, 1.6f), Vector3(1.3f, 0.02f, 0.55f));
}

void BuildStageProps(const std::shared_ptr<const StageLooks>& looks, Game& game) {
    GameObject* skinObject = MakeProp("StageSkin", Vector3(0.0f));
    auto* skin = skinObject->AddComponent<StageSkin>();
    skin->looks = looks;
    skin->game = &game;
    for (const char* name : {"LobbyFloor", "StoreroomFloor"}) {
        if (GameObject* floor = GameObject::Find(name))
            if (auto* renderer = floor->GetComponent<engine::MeshRenderer>())
                skin->corridorFloors.push_back(renderer);
    }

    // A warm afternoon sun from the upper left behind the camera, and a sky and ground to match:
    // a face turned up shows about its own colour, a little golden; the sides fall off warmly.
    GameObject* sun = MakeProp("Sun", Vector3(0.0f));
    sun->GetTransform()->SetForward(engine::Normalized(Vector3(-0.45f, -1.0f, 0.35f)));
    auto* light = sun->AddComponent<engine::DirectionalLight>();
    light->color = engine::Color(1.0f, 0.9f, 0.74f);
    light->intensity = 0.56f;
    light->ambient = true;
    light->skyColor = engine::Color(0.56f, 0.55f, 0.56f);
    light->groundColor = engine::Color(0.44f, 0.38f, 0.34f);

    BuildBuilding(*looks);
    BuildSign(*looks);
    BuildLobbyProps(*looks);
    BuildCarPark(*looks);
}

}  // namespace scene
