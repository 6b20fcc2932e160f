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
class Sprite;
}  // namespace engine

namespace scene {

// The colours of one stage's surfaces, which lie side by side: the rooms' floor (the areas and
// the selling point), the corridor (the lobby in front of the first room and the storeroom by
// the shelves), the grass round the motel, the rooms' partitions and the cashier's counter. Each
// stage has a set of its own; neighbours differ in lightness or clearly in hue, so that the
// player tells them apart at a glance.
struct StagePalette {
    engine::Color field;
    engine::Color corridor;
    engine::Color ground;
    engine::Color wall;
    engine::Color casher;
};
// One per stage, in stage order (a stage past the last wears the last one's).
const std::vector<StagePalette>& StagePalettes();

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
    // Coarse shapes for the props, which are many and small: leaves, lamp shades, pots.
    std::shared_ptr<engine::Mesh> lowSphere;
    std::shared_ptr<engine::Mesh> lowCylinder;

    // Floor of the central areas and the selling point, cashier counter and ground, per stage
    // index. The scene's defaults are the first stage's.
    std::vector<std::shared_ptr<engine::Material>> fieldByStage;
    std::vector<std::shared_ptr<engine::Material>> casherByStage;
    std::vector<std::shared_ptr<engine::Material>> groundByStage;

    // The corridor's floor and the partitions: one material each, painted with the stage's
    // colours by PaintStage.
    std::shared_ptr<engine::Material> corridor;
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
    std::shared_ptr<engine::Material> water;  // the stream in the front yard
    // The motel's building, its sign and the props (scene/StageProps).
    std::shared_ptr<engine::Material> facade;
    std::shared_ptr<engine::Material> roof;
    std::shared_ptr<engine::Material> glass;
    std::shared_ptr<engine::Material> frame;
    std::shared_ptr<engine::Material> motelSign;
    std::shared_ptr<engine::Material> neon;  // unlit: the sign's letters and bulbs glow
    std::shared_ptr<engine::Material> leaves;
    std::shared_ptr<engine::Material> pot;
    std::shared_ptr<engine::Material> metal;
    std::shared_ptr<engine::Material> lampLight;  // unlit
    std::shared_ptr<engine::Material> asphalt;
    std::shared_ptr<engine::Material> stripe;
    std::shared_ptr<engine::Material> vending;
    std::shared_ptr<engine::Material> ice;

    // Paints the materials the stage's set-up does not swap (the corridor and the partitions)
    // with the colours of the stage at `stageIndex` (from 0).
    void PaintStage(int stageIndex) const;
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

// A gold coin with a darker rim and an inner ring, drawn once and shared: in front of a rising
// "+N" and on every coin that flies to the money counter or into an unlock.
std::shared_ptr<engine::Sprite> CoinSprite();

}  // namespace scene
