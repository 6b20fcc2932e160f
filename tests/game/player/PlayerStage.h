#pragma once

// A small stage for the character's tests: the stage controller with tables of the test's own
// (so tuning the shipped game never breaks a test), a tilted main camera, a floor, the
// interface's joystick and the character's rig as the stage builds it. The character stands
// well away from the set-up's areas, so nothing touches it unless a test puts it there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/assistants/Assistant.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/ObjectPoolManager.h"
#include "game/economy/Collectable.h"
#include "game/economy/FieldSet.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/player/HumanAnimation.h"
#include "game/player/Joystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/store/PermanentStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StageFiles.h"
#include "tests/support/StageParts.h"

namespace test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The camera's heading: turned off the world axes so that "relative to the camera" shows.
inline constexpr float kCameraYaw = 30.0f;
inline const Vector3 kPlayerStart{40.0f, 0.0f, 40.0f};
inline constexpr float kMaxSwipe = 0.2f;

// The grades of the test's tables: speed, capacity, column height and pick-up interval. The
// intervals fall between physics steps (5 and 13 steps of 0.02 s), so float sums of the step
// cannot tip a pick-up into the next step.
struct GradeRow {
    float speed;
    int maxStocks;
    int maxStackHeight;
    float stockTime;
};
inline const std::vector<GradeRow> kGrades = {{4.0f, 10, 5, 0.09f}, {6.0f, 3, 2, 0.25f}};

inline engine::Template Unlockable(const std::string& name, OpenConditionType type, bool bed) {
    return engine::Template(name, [=](GameObject& root) {
        auto* controller = root.AddComponent<OpenConditionController>();
        controller->openConditionType = type;
        GameObject* complete = ChildOf(root, "CompleteModel");
        controller->completeModel = complete;
        controller->completeModelTransform = complete->GetTransform();
        if (bed) controller->SetBed(ChildOf(*complete, "Bed")->AddComponent<Bed>());
    });
}

inline engine::Template ItemTemplate(const std::string& name, ItemType itemType) {
    return engine::Template(name, [=](GameObject& root) {
        root.AddComponent<Collectable>()->itemType = itemType;
        root.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    });
}

inline void BuildPlayerStage() {
    GameWiring wiring;
    wiring.unlockable = [](const std::string& name, OpenConditionType type) {
        return Unlockable(name, type, type == OpenConditionType::Bed);
    };
    wiring.item = ItemTemplate;
    wiring.stageItems = {Game::StageItemList({ItemType::FieldItem1, ItemType::FieldItem2})};
    Game* game = BuildGame(wiring);

    BuildCharacter(*game, kPlayerStart, kMaxSwipe, kCameraYaw, kPlayerStart);
}

// The character's tests: the small stage loaded, and the pointer in viewport units.
class PlayerStageTest : public EngineTest {
protected:
    static constexpr double kStep = 0.02;  // one physics step a frame

    void SetUp() override {
        EngineTest::SetUp();
        _files.emplace("motel-player");
        WriteTables();
        engine->RegisterScene("Stage", BuildPlayerStage);
        engine->LoadScene("Stage");
        RunFrames(2, kStep);
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        player = GameObject::FindWithTag("Player")->GetComponent<Player>();
        move = player->playerMove;
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        _files.reset();
    }

    void WriteTables() {
        StageTables tables = StageTables::OneStage();
        tables.areas[0].openMoney = 10;
        tables.beds = {StageTables::Bed(1, 1, 1, 100)};
        tables.playerGrades.clear();
        for (std::size_t i = 0; i < kGrades.size(); ++i) {
            const GradeRow& g = kGrades[i];
            tables.playerGrades.push_back({.grade = static_cast<int>(i) + 1,
                                           .speed = g.speed,
                                           .maxStocks = g.maxStocks,
                                           .maxStackHeight = g.maxStackHeight,
                                           .stockTime = g.stockTime});
        }
        _files->WriteTables(tables);
    }

    static Vector2 Pixels(const Vector2& viewport) {
        return viewport * Vector2(static_cast<float>(engine::Screen::Width()),
                                  static_cast<float>(engine::Screen::Height()));
    }
    static void Press(const Vector2& viewport) {
        engine::Input::Push(engine::PointerEvent::MouseDown(Pixels(viewport)));
    }
    static void MoveTo(const Vector2& viewport) {
        engine::Input::Push(engine::PointerEvent::MouseMove(Pixels(viewport)));
    }
    static void Release(const Vector2& viewport) {
        engine::Input::Push(engine::PointerEvent::MouseUp(Pixels(viewport)));
    }
    // Presses at the screen's centre and, a frame later, drags by `offset`.
    void Drag(const Vector2& offset) {
        Press(kCentre);
        RunFrames(1, kStep);
        MoveTo(kCentre + offset);
        RunFrames(1, kStep);
    }
    void Run(double seconds) { RunFrames(static_cast<int>(seconds / kStep + 0.5), kStep); }

    engine::Rigidbody* Body() const { return player->GetComponent<engine::Rigidbody>(); }
    Vector3 Position() const { return player->GetTransform()->Position(); }
    static Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

    static inline const Vector2 kCentre{0.5f, 0.5f};

    Player* player = nullptr;
    PlayerMove* move = nullptr;
    Game* game = nullptr;

private:
    std::optional<StageFiles> _files;
};

}  // namespace test
