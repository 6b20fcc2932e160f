#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

namespace scene {

// The first look of the motel: a handful of shared primitive meshes and flat-coloured
// materials that every object of the stage is put together from. Made once per scene load and
// shared by the scene and its templates, so a thousand pooled items cost one mesh and one
// material each.
struct StageLooks {
    static std::shared_ptr<const StageLooks> Make();

    // Unit shapes, sized by the part's scale.
    std::shared_ptr<engine::Mesh> cube;
    std::shared_ptr<engine::Mesh> roundedCube;
    std::shared_ptr<engine::Mesh> cylinder;
    std::shared_ptr<engine::Mesh> sphere;
    std::shared_ptr<engine::Mesh> capsule;  // 1 wide, 2 tall
    std::shared_ptr<engine::Mesh> plane;    // 1 x 1, facing up

    // Floor of the central areas and the selling point, cashier counter and ground, per stage
    // index. The scene's defaults are the first stage's.
    std::vector<std::shared_ptr<engine::Material>> fieldByStage;
    std::vector<std::shared_ptr<engine::Material>> casherByStage;
    std::vector<std::shared_ptr<engine::Material>> groundByStage;

    std::shared_ptr<engine::Material> wall;
    std::shared_ptr<engine::Material> wallTrim;
    std::shared_ptr<engine::Material> wood;
    std::shared_ptr<engine::Material> lockedFloor;  // a locked area or bed: see-through
    std::shared_ptr<engine::Material> payPad;       // where the player stands to pay
    std::shared_ptr<engine::Material> bedFrame;
    std::shared_ptr<engine::Material> mattress;
    std::shared_ptr<engine::Material> blanket;
    std::shared_ptr<engine::Material> pillow;
    std::shared_ptr<engine::Material> dirt;
    std::shared_ptr<engine::Material> crumpledSheet;
    std::shared_ptr<engine::Material> stain;
    std::shared_ptr<engine::Material> skin;
    std::shared_ptr<engine::Material> hair;
    std::shared_ptr<engine::Material> playerShirt;
    std::shared_ptr<engine::Material> backpack;
    std::shared_ptr<engine::Material> assistantShirt;
    std::vector<std::shared_ptr<engine::Material>> guestShirts;  // one per normal guest look
    std::shared_ptr<engine::Material> vipSuit;
    std::shared_ptr<engine::Material> vipHat;
    // One per field item, at the field item's index, and what marks each one.
    std::vector<std::shared_ptr<engine::Material>> fieldItems;
    std::shared_ptr<engine::Material> fieldItemDetail;
    // The carried look of each field item, at its index: its body (in fieldItems[i], centred on
    // the body's middle, `height` tall) and its mark (in fieldItemDetail, at `detailPosition`
    // above the item's foot). The carried item and every picture of it show the same meshes.
    struct FieldItemShape {
        std::shared_ptr<engine::Mesh> body;
        float height = 0.0f;
        std::shared_ptr<engine::Mesh> detail;
        engine::Vector3 detailPosition{0.0f};
    };
    std::vector<FieldItemShape> fieldItemShapes;
    std::shared_ptr<engine::Material> money;
    std::shared_ptr<engine::Material> moneyBand;
    std::shared_ptr<engine::Material> shopAwning;
    std::shared_ptr<engine::Material> shopBody;
    std::shared_ptr<engine::Material> goalCounter;
    std::shared_ptr<engine::Material> signBoard;
    // The bin by the item servers, and the white of the balloons over dirty beds.
    std::shared_ptr<engine::Material> binBody;
    std::shared_ptr<engine::Material> binOpening;
    std::shared_ptr<engine::Material> signMark;
    std::shared_ptr<engine::Material> cueBalloon;
};

// A child of `parent` named `name` that shows `mesh` in `material`, placed (local position and
// Euler angles) and sized by its scale. Parts are leaves: nothing hangs below a scaled part.
engine::GameObject* AddPart(engine::GameObject& parent, std::string name,
                            const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& material,
                            const engine::Vector3& position, const engine::Vector3& scale,
                            const engine::Vector3& eulerDegrees = engine::Vector3(0.0f));

// An empty child of `parent` at a local position.
engine::GameObject* AddChild(engine::GameObject& parent, std::string name,
                             const engine::Vector3& position = engine::Vector3(0.0f));

// A trigger volume on `object`: a box of `size` around `center` (local).
void AddTriggerBox(engine::GameObject& object, const engine::Vector3& size, const engine::Vector3& center);

// Makes a unit-cube part solid: a box its size, so the character cannot walk through it, and an
// obstacle of the same box on the assistants' navigation mesh.
engine::GameObject* Solid(engine::GameObject* part);

std::shared_ptr<engine::Material> FlatMaterial(const std::string& name, const engine::Color& color);

}  // namespace scene
