// The stage's looks as the shipped scene shows them: every stage's neighbouring surfaces tell
// apart at a glance, each stage wears colours of its own, the sun is warm without washing out
// the models' colours, and the motel's building, sign and props are looks only, standing where
// they hide nothing the player walks to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/DirectionalLight.h"
#include "engine/storage/Prefs.h"
#include "game/core/Game.h"
#include "game/data/MasterData.h"
#include "game/economy/FieldSet.h"
#include "game/economy/OpenConditionController.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::Color;
using engine::GameObject;

// The share of light a colour sends to the eye (its channels as shown on screen).
float RelativeLuminance(const Color& c) {
    const auto channel = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

float ContrastRatio(const Color& a, const Color& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Hue in degrees and saturation, as a painter's colour wheel has them.
void HueAndSaturation(const Color& c, float& hue, float& saturation) {
    const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    const float range = high - low;
    saturation = high > 0.0f ? range / high : 0.0f;
    if (range <= 0.0f) {
        hue = 0.0f;
    } else if (high == c.r) {
        hue = 60.0f * std::fmod((c.g - c.b) / range + 6.0f, 6.0f);
    } else if (high == c.g) {
        hue = 60.0f * ((c.b - c.r) / range + 2.0f);
    } else {
        hue = 60.0f * ((c.r - c.g) / range + 4.0f);
    }
}

// Two surfaces side by side tell apart at a glance when one is clearly lighter than the other,
// or when both are clearly coloured and a good step apart round the colour wheel.
constexpr float kLightnessStep = 1.5f;
constexpr float kHueStep = 60.0f;
constexpr float kColoured = 0.3f;

bool TellApart(const Color& a, const Color& b, std::string& why) {
    float hueA = 0, satA = 0, hueB = 0, satB = 0;
    HueAndSaturation(a, hueA, satA);
    HueAndSaturation(b, hueB, satB);
    const float hueStep = std::min(std::fabs(hueA - hueB), 360.0f - std::fabs(hueA - hueB));
    const float ratio = ContrastRatio(a, b);
    why = "contrast " + std::to_string(ratio) + ", hue step " + std::to_string(hueStep) + ", saturations " +
          std::to_string(satA) + " / " + std::to_string(satB);
    return ratio >= kLightnessStep || (hueStep >= kHueStep && std::min(satA, satB) >= kColoured);
}

Color ColourOf(const engine::Renderer* renderer) {
    return renderer && renderer->SharedMaterial() ? renderer->SharedMaterial()->GetColor() : Color::Clear();
}
Color ColourOf(const GameObject* object) {
    return ColourOf(object ? object->GetComponent<engine::MeshRenderer>() : nullptr);
}

class StagePaletteTest : public test::ShippedStageTest {
protected:
    Game& LoadStage(int stageIndex) {
        engine::Prefs::SetString(Store::PermanentStore::PrefsKey, R"({"schemeVersion":"0.2","stageIndex":)" +
                                                                      std::to_string(stageIndex) + "}");
        engine->LoadScene(scene::kStageScene);
        RunFrames(1);
        return *GameObject::FindWithTag("GameController")->GetComponent<Game>();
    }

    // The object named `name` under `root` (at any depth), or null.
    static GameObject* Under(const GameObject& root, const std::string& name) {
        for (auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (renderer->GetGameObject()->Name() == name) return renderer->GetGameObject();
        }
        return nullptr;
    }
};

TEST_F(StagePaletteTest, EveryStagesNeighbouringSurfacesTellApartAndEachStageHasItsOwnSet) {
    MasterData::Load();
    const int stages = MasterData::TotalStageCount();
    ASSERT_GT(stages, 1);
    struct Surfaces {
        Color field, corridor, storeroom, ground, wall, casher, water;
    };
    std::vector<Surfaces> seen;
    for (int s = 0; s < stages; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        Game& game = LoadStage(s);
        ASSERT_FALSE(game.AreaList().empty());
        const OpenConditionController& area = *std::get<0>(game.AreaList()[0]);
        ASSERT_FALSE(area.fieldSets.empty());
        // What is on show once the stage has started: the first room's floor and partition,
        // the lobby and the storeroom, the lawn, the counter, the stream.
        const Surfaces drawn{ColourOf(area.fieldSets[0]->fieldRenderers[0]),
                             ColourOf(GameObject::Find("LobbyFloor")),
                             ColourOf(GameObject::Find("StoreroomFloor")),
                             ColourOf(game.Ground),
                             ColourOf(Under(*area.GetGameObject(), "LeftWall")),
                             ColourOf(game.cashers.front()),
                             ColourOf(GameObject::Find("Stream"))};
        EXPECT_EQ(drawn.corridor, drawn.storeroom) << "the lobby and the storeroom are one corridor";

        struct Pair {
            const char* what;
            Color a, b;
        };
        const Pair neighbours[] = {
            {"room floor / corridor", drawn.field, drawn.corridor},
            {"room floor / grass", drawn.field, drawn.ground},
            {"corridor / grass", drawn.corridor, drawn.ground},
            {"partition / room floor", drawn.wall, drawn.field},
            {"partition / corridor", drawn.wall, drawn.corridor},
            {"counter / grass", drawn.casher, drawn.ground},
            {"stream / grass", drawn.water, drawn.ground},
            {"stream / corridor", drawn.water, drawn.corridor},
        };
        for (const Pair& pair : neighbours) {
            std::string why;
            EXPECT_TRUE(TellApart(pair.a, pair.b, why)) << pair.what << ": " << why;
        }
        for (std::size_t earlier = 0; earlier < seen.size(); ++earlier) {
            const Surfaces& other = seen[earlier];
            EXPECT_FALSE(other.field == drawn.field && other.corridor == drawn.corridor &&
                         other.ground == drawn.ground && other.wall == drawn.wall)
                << "looks like stage " << earlier + 1;
            EXPECT_NE(other.corridor, drawn.corridor) << "the corridor of stage " << earlier + 1;
        }
        seen.push_back(drawn);
    }
}

TEST_F(StagePaletteTest, TheSunIsWarmAndLeavesTheModelsTheirColours) {
    LoadStage(0);
    const engine::DirectionalLight* sun = engine::DirectionalLight::Main();
    ASSERT_NE(sun, nullptr);
    ASSERT_TRUE(sun->ambient);
    // The drawer lights a face by its sky-to-ground ambient plus the sunlight it faces, wrapped
    // a little round the sides: what a face turned up and one turned to the camera get.
    const engine::Vector3 light = engine::Normalized(sun->GetTransform()->Forward());
    const auto lightOn = [&](const engine::Vector3& normal) {
        const float wrap = std::clamp((glm::dot(normal, -light) + 0.3f) / 1.3f, 0.0f, 1.0f);
        const float up = normal.y * 0.5f + 0.5f;
        const Color ambient = engine::Lerp(sun->groundColor, sun->skyColor, up);
        return Color(ambient.r + sun->color.r * sun->intensity * wrap,
                     ambient.g + sun->color.g * sun->intensity * wrap,
                     ambient.b + sun->color.b * sun->intensity * wrap);
    };
    const Color top = lightOn({0.0f, 1.0f, 0.0f});
    const Color front = lightOn({0.0f, 0.0f, -1.0f});
    // A floor shows about its own colour, a touch golden: never washed out, never dimmed.
    for (const float channel : {top.r, top.g, top.b}) {
        EXPECT_GE(channel, 0.88f);
        EXPECT_LE(channel, 1.1f);
    }
    EXPECT_GT(top.r, top.b + 0.05f) << "a warm light";
    EXPECT_GE(top.g, top.b);
    // The sides fall off enough for the shapes to read, not so far that they go muddy.
    const float topLuminance = RelativeLuminance(top), frontLuminance = RelativeLuminance(front);
    EXPECT_LT(frontLuminance, 0.8f * topLuminance);
    EXPECT_GT(frontLuminance, 0.35f * topLuminance);
}

TEST_F(StagePaletteTest, TheBuildingSignAndPropsAreLooksOnlyAndHideNothingThePlayerWalksTo) {
    // The last stage: the most rooms and beds, so the most props.
    MasterData::Load();
    LoadStage(MasterData::TotalStageCount() - 1);

    const std::set<std::string> propRoots = {"MotelBuilding", "MotelSign", "VendingMachine", "IceMachine",
                                             "LuggageCart",   "Plant",     "Lamp",           "CarPark"};
    const std::set<std::string> roomProps = {"Pot",      "Leaves",    "Top", "NightStand",
                                             "LampFoot", "LampShade", "Rug"};
    int props = 0, roomPropParts = 0;
    for (GameObject* object : engine->AllObjects()) {
        const bool isPropRoot = propRoots.contains(object->Name()) && !object->GetTransform()->Parent();
        const bool isRoomProp = roomProps.contains(object->Name());
        if (!isPropRoot && !isRoomProp) continue;
        props += isPropRoot;
        roomPropParts += isRoomProp;
        EXPECT_TRUE(object->GetComponentsInChildren<engine::Collider>(true).empty()) << object->Name();
        EXPECT_TRUE(object->GetComponentsInChildren<engine::NavMeshSource>(true).empty()) << object->Name();
    }
    EXPECT_GE(props, static_cast<int>(propRoots.size()));
    EXPECT_GT(roomPropParts, 0);

    // The building and the sign stand beyond the lobby's floor, short of the stream's bank, and
    // right of the footbridge and the stair to the deck, so they hide neither.
    GameObject* lobby = GameObject::Find("LobbyFloor");
    ASSERT_NE(lobby, nullptr);
    const engine::Bounds lobbyBounds = lobby->GetComponent<engine::MeshRenderer>()->WorldBounds();
    float rightOfPaths = -1e9f;
    for (const char* path : {"Bridge", "Stair"}) {
        GameObject* object = GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        for (auto* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true))
            rightOfPaths = std::max(rightOfPaths, renderer->WorldBounds().Max().x);
    }
    for (const char* name : {"MotelBuilding", "MotelSign"}) {
        GameObject* object = GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        for (auto* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const engine::Bounds bounds = renderer->WorldBounds();
            EXPECT_GT(bounds.Min().z, lobbyBounds.Max().z + 0.5f)
                << name << " " << renderer->GetGameObject()->Name();
            EXPECT_GT(bounds.Min().x, rightOfPaths) << name << " " << renderer->GetGameObject()->Name();
        }
    }
}

}  // namespace
