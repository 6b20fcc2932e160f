#pragma once

// A small stage for the assistants' tests: the stage controller with tables of the test's own,
// a floor the navigation mesh is built from, the first item server far to the left on the axis
// of the row of beds (so walking from it to a far bed crosses the near ones), a row of free
// beds, and free assistant slots whose assistants are rigged as the stage's template rigs them:
// navigation agent, kinematic body with a solid capsule, a model with a controller whose
// parameters a test can read, and the stack's container.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/assistants/Assistant.h"
#include "game/core/Game.h"
#include "game/economy/Collectable.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/player/HumanAnimation.h"
#include "game/store/PermanentStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StageFiles.h"
#include "tests/support/StageParts.h"

namespace test {

using engine::GameObject;
using engine::Vector3;

inline const Vector3 kServerAt{-30.0f, 0.0f, 0.0f};
inline const Vector3 kSlotsAt{-26.0f, 0.0f, 8.0f};

// One row of the assistants' grade table. The intervals fall between physics steps of 0.02 s,
// so float sums of the step cannot tip a pick-up into the next step.
struct AssistantGradeRow {
    float speed;
    int maxStocks;
    int maxStackHeight;
    float stockTime;
};

struct AssistantStageLayout {
    int beds = 3;
    int assistants = 1;
    // Items one pick-up at the server yields.
    int putCount = 1;
    std::vector<AssistantGradeRow> grades = {{3.0f, 3, 2, 0.09f}, {5.0f, 5, 4, 0.25f}};
    // The character too, a few metres in front of the server, the camera looking along +z.
    bool withCharacter = false;
};
inline const Vector3 kCharacterStart = kServerAt + Vector3(0.0f, 0.0f, -5.0f);

inline engine::Template AssistantUnlockable(const std::string& name, OpenConditionType type,
                                            void (*fill)(GameObject& complete)) {
    return engine::Template(name, [=](GameObject& root) {
        auto* controller = root.AddComponent<OpenConditionController>();
        controller->openConditionType = type;
        GameObject* complete = ChildOf(root, "CompleteModel");
        controller->completeModel = complete;
        controller->completeModelTransform = complete->GetTransform();
        if (fill) fill(*complete);
        if (type == OpenConditionType::Bed) controller->SetBed(complete->GetComponentInChildren<Bed>(true));
    });
}

inline void FillBed(GameObject& complete) {
    GameObject* bedObject = ChildOf(complete, "Bed");
    bedObject->SetTag("Bed");
    auto* bed = bedObject->AddComponent<Bed>();
    auto* volume = bedObject->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize(Vector3(1.9f, 1.5f, 2.7f));
    volume->SetCenter(Vector3(0.0f, 0.75f, 0.0f));
    bed->baseModel = ChildOf(*bedObject, "Base");
    bed->sheetsModel = ChildOf(*bedObject, "Sheets");
    bed->yogosiModels = {ChildOf(*bedObject, "Mess")};
}

inline void FillAssistant(GameObject& complete) {
    GameObject* object = ChildOf(complete, "Assistant");
    auto* assistant = object->AddComponent<Assistant>();
    auto* agent = object->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(0.4f);
    agent->SetAcceleration(16.0f);
    agent->SetStoppingDistance(0.1f);
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = object->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.7f);
    capsule->SetCenter(Vector3(0.0f, 0.85f, 0.0f));
    GameObject* model = ChildOf(*object, "Model");
    auto* animator = model->AddComponent<engine::Animator>();
    HumanAnimation::AddParameters(*animator);
    auto* animation = model->AddComponent<HumanAnimation>();
    animation->controller = animator;
    assistant->agent = agent;
    assistant->animation = animation;
    // Not yet under the model: the assistant hangs it there itself.
    assistant->backpackContainer = ChildOf(*object, "BackpackContainer", Vector3(0.0f, 1.2f, -0.4f));
}

inline void BuildAssistantStage(const AssistantStageLayout& layout) {
    GameWiring wiring;
    wiring.unlockable = [](const std::string& name, OpenConditionType type) {
        void (*fill)(GameObject&) = type == OpenConditionType::Bed         ? FillBed
                                    : type == OpenConditionType::Assistant ? FillAssistant
                                                                           : nullptr;
        return AssistantUnlockable(name, type, fill);
    };
    wiring.stageItems = {Game::StageItemList({ItemType::FieldItem1})};
    Game* game = BuildGame(wiring);
    game->centralAssistantsParent->SetPosition(kSlotsAt);

    // The first item server hands out towels in its volume.
    GameObject* server = game->itemServers[0];
    server->SetTag("Collectable");
    server->GetTransform()->SetPosition(kServerAt);
    auto* collectable = server->AddComponent<Collectable>();
    collectable->itemType = ItemType::FieldItem1;
    collectable->isPickUp = false;
    collectable->putCount = layout.putCount;
    auto* volume = server->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize(Vector3(2.0f, 2.0f, 2.0f));
    volume->SetCenter(Vector3(0.0f, 1.0f, 0.0f));

    if (layout.withCharacter) BuildCharacter(*game, kCharacterStart, 0.2f, 0.0f, kServerAt);

    auto* floor = GameObject::Create("NavFloor")->AddComponent<engine::NavMeshSource>();
    floor->GetTransform()->SetPosition(Vector3(0.0f, -0.1f, 0.0f));
    floor->size = Vector3(90.0f, 0.2f, 40.0f);
}

class AssistantStageTest : public EngineTest {
protected:
    static constexpr double kStep = 0.02;  // one physics step a frame

    void TearDown() override {
        EngineTest::TearDown();
        _files.reset();
    }

    // Loads the stage: every bed and slot is free, so the beds stand dirty and the assistants
    // are hired from the start.
    void Load(const AssistantStageLayout& layout) {
        _layout = layout;
        _files.emplace("motel-assistants");
        WriteTables();
        engine->RegisterScene("Stage", [this] { BuildAssistantStage(_layout); });
        engine->LoadScene("Stage");
        RunFrames(2, kStep);
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        ASSERT_EQ(game->BedList().size(), static_cast<std::size_t>(layout.beds));
        ASSERT_EQ(game->AssistantList().size(), static_cast<std::size_t>(layout.assistants));
    }

    void WriteTables() {
        StageTables tables = StageTables::OneStage();
        for (int i = 0; i < _layout.beds; ++i) tables.beds.push_back(StageTables::Bed(1, 1, i + 1, 0));
        for (int i = 0; i < _layout.assistants; ++i)
            tables.assistants.push_back(StageTables::Slot(1, 1, i + 1, 0));
        tables.assistantGrades.clear();
        for (std::size_t i = 0; i < _layout.grades.size(); ++i) {
            const AssistantGradeRow& g = _layout.grades[i];
            tables.assistantGrades.push_back({.grade = static_cast<int>(i) + 1,
                                              .speed = g.speed,
                                              .maxStocks = g.maxStocks,
                                              .maxStackHeight = g.maxStackHeight,
                                              .stockTime = g.stockTime});
        }
        _files->WriteTables(tables);
    }

    void Run(double seconds) { RunFrames(static_cast<int>(seconds / kStep + 0.5), kStep); }
    // Holds the joystick pushed `offset` (viewport units) from the screen's centre.
    void HoldJoystick(const engine::Vector2& offset) {
        const engine::Vector2 screen(static_cast<float>(engine::Screen::Width()),
                                     static_cast<float>(engine::Screen::Height()));
        const engine::Vector2 centre(0.5f, 0.5f);
        engine::Input::Push(engine::PointerEvent::MouseDown(centre * screen));
        RunFrames(1, kStep);
        engine::Input::Push(engine::PointerEvent::MouseMove((centre + offset) * screen));
        RunFrames(1, kStep);
    }
    // Runs frames until `done` holds or `seconds` of game time went by; whether it held.
    template <class Done>
    bool RunUntil(double seconds, Done done) {
        const double end = engine->GameTime() + seconds;
        while (engine->GameTime() < end) {
            RunFrames(1, kStep);
            if (done()) return true;
        }
        return false;
    }

    Assistant* AssistantAt(int index) const { return game->AssistantList()[static_cast<std::size_t>(index)]; }
    Bed* BedAt(int index) const { return game->BedList()[static_cast<std::size_t>(index)]; }
    static Vector3 At(const engine::Component* component) { return component->GetTransform()->Position(); }
    static float GroundDistance(const Vector3& a, const Vector3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    // The walk's "Speed" parameter on the assistant's model.
    static float WalkSpeed(const Assistant& assistant) {
        return assistant.animation->controller->GetFloat(HumanAnimation::SpeedHash);
    }
    // The bed the assistant is heading to, or none.
    Bed* ClaimedBy(const Assistant* assistant) const {
        for (Bed* bed : game->BedList()) {
            if (bed->ComingAssistant() == assistant) return bed;
        }
        return nullptr;
    }
    int ClaimCount(const Assistant* assistant) const {
        int count = 0;
        for (Bed* bed : game->BedList()) count += bed->ComingAssistant() == assistant ? 1 : 0;
        return count;
    }
    Store::AssistantState& Record(int index) const {
        return *Store::PermanentStore::Instance().assistants[static_cast<std::size_t>(index)];
    }

    Game* game = nullptr;
    AssistantStageLayout _layout;

private:
    std::optional<StageFiles> _files;
};

}  // namespace test
