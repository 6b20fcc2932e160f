#pragma once

// A small stage for the unlock tests: the stage controller with tables of the test's own, areas,
// beds and assistant slots whose templates carry the locked model with its pay pad (the
// contribution area with a balloon of one row and a coin effect) and the finished model, the
// guest spawner with its way points, both cameras and the character. A test lays its stage out
// with a Layout, loads it and puts the character onto a pad: standing there it pays.
//
// The event log goes to the test's own folder, and the analytics service is started as the
// program's start-up would, so what a purchase reports can be read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/EventLogReader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/assistants/Assistant.h"
#include "game/core/Game.h"
#include "game/core/ObjectPoolManager.h"
#include "game/economy/Collectable.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/ContributionBalloon.h"
#include "game/economy/ItemCountRow.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"
#include "game/player/Player.h"
#include "game/publishing/AnalyticsWrapper.h"
#include "game/store/PermanentStore.h"
#include "game/ui/SmoothScaler.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ServiceStandIns.h"
#include "tests/support/StageFiles.h"
#include "tests/support/StageParts.h"

namespace test {

using engine::GameObject;
using engine::Vector3;

// --- the tables' rows, for stage 1 (the fixture repeats them for stages 2 and 3) ---

inline OpenConditionAreaMaster AreaRow(int areaNum, int nextArea, int openMoney, bool isOpenShop = false) {
    OpenConditionAreaMaster row = StageTables::Area(1, "CentralArea", areaNum, nextArea, openMoney);
    row.isOpenShop = isOpenShop;
    return row;
}
inline OpenConditionAreaMaster GoalRow(int areaNum) {
    return StageTables::Area(1, "Goal", areaNum, 0, 0);
}
inline OpenConditionBedMaster BedRow(int belongArea, int order, int openMoney) {
    return StageTables::Bed(1, belongArea, order, openMoney);
}
inline OpenConditionAssistantMaster SlotRow(int belongArea, int order, int openMoney, bool isFocus = false) {
    OpenConditionAssistantMaster row = StageTables::Slot(1, belongArea, order, openMoney);
    row.isFocus = isFocus;
    return row;
}

// What a test's stage holds. By default: area 1 is free and leads to area 3 (30 money); area 5
// (500 money) is led to by nothing, so it shows from the start; both lead to the selling point.
// Area 1 has a free bed and one for 100; there are no assistant slots.
struct Layout {
    std::vector<OpenConditionAreaMaster> areas = {AreaRow(1, 3, 0), AreaRow(3, 9, 30), AreaRow(5, 9, 500),
                                                  GoalRow(9)};
    std::vector<OpenConditionBedMaster> beds = {BedRow(1, 1, 0), BedRow(1, 2, 100)};
    std::vector<OpenConditionAssistantMaster> slots;
    // The templates' player-grade conditions.
    int bedTargetPlayerGrade = 0;
    int slotTargetPlayerGrade = 0;
};

// Where the pads sit on their unlocks, off the unlock's centre so that a pad and the thing it
// unlocks are told apart.
inline const Vector3 kPadOffset{0.0f, 0.0f, 1.2f};
inline const Vector3 kPlayerAway{20.0f, 0.0f, 20.0f};
// The assistant slots stand in a line of their own, clear of the areas.
inline const Vector3 kSlotsOrigin{12.0f, 0.0f, 0.0f};

// The count balloon as the scene builds one, cut down to one row: bodies for one row, the level
// label and the three player-grade icons.
inline ContributionBalloon* TestBalloon(GameObject& area) {
    GameObject* object = ChildOf(area, "Balloon", Vector3(0.0f, 2.5f, 0.0f));
    object->AddComponent<SmoothScaler>();
    auto* balloon = object->AddComponent<ContributionBalloon>();
    auto image = [&](const std::string& name) {
        return ChildOf(*object, name)->AddComponent<engine::Image>();
    };
    balloon->balloonsPlain = {image("Plain")};
    balloon->balloonsForGradeUp = {image("GradeUp")};
    balloon->balloonsForFacility = {image("Facility")};
    balloon->iconRequiredPlayerGrades = {image("Grade1"), image("Grade2"), image("Grade3")};
    balloon->gradeText = ChildOf(*object, "Level")->AddComponent<engine::Text>();
    GameObject* rowObject = ChildOf(*object, "Row");
    auto* row = rowObject->AddComponent<ItemCountRow>();
    row->iconMoney = ChildOf(*rowObject, "Coin")->AddComponent<engine::Image>();
    row->countText = ChildOf(*rowObject, "Count")->AddComponent<engine::Text>();
    balloon->itemCountRows = {row};
    return balloon;
}

// A contribution pad at `offset` under `parent`: its trigger volume (tagged as the character looks
// for it) and its area, paying into `target`, with the test balloon.
inline ContributionArea* AddContributionPad(GameObject& parent, const Vector3& offset,
                                            BaseContributable* target) {
    GameObject* pad = ChildOf(parent, "ContributionArea", offset);
    pad->SetTag("ContributionArea");
    auto* box = pad->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(Vector3(1.2f, 2.0f, 1.2f));
    box->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    auto* area = pad->AddComponent<ContributionArea>();
    area->contributeTarget = target;
    area->contributionUI = TestBalloon(*pad);
    return area;
}

inline engine::Template UnlockTemplate(const std::string& name, OpenConditionType type,
                                       int targetPlayerGrade) {
    return engine::Template(name, [=](GameObject& root) {
        auto* controller = root.AddComponent<OpenConditionController>();
        controller->openConditionType = type;
        controller->SetTargetPlayerGrade(targetPlayerGrade);

        GameObject* unOpen = ChildOf(root, "UnOpenModel");
        ContributionArea* area = AddContributionPad(*unOpen, kPadOffset, controller);
        GameObject* pad = area->GetGameObject();
        auto* coins = ChildOf(*pad, "Coins")->AddComponent<engine::ParticleSystem>();
        coins->playOnAwake = false;
        area->effectMoney = coins;
        unOpen->SetActive(false);

        GameObject* complete = ChildOf(root, "CompleteModel");
        controller->unOpenModel = unOpen;
        controller->completeModel = complete;
        controller->completeModelTransform = complete->GetTransform();
        if (type == OpenConditionType::Bed) {
            GameObject* bedObject = ChildOf(*complete, "Bed");
            bedObject->SetTag("Bed");
            auto* bed = bedObject->AddComponent<Bed>();
            bed->baseModel = ChildOf(*bedObject, "Base");
            bed->sheetsModel = ChildOf(*bedObject, "Sheets");
            bed->yogosiModels = {ChildOf(*bedObject, "Mess")};
            bed->yogosiModels[0]->SetActive(false);
            controller->SetBed(bed);
        }
        if (type == OpenConditionType::Assistant) ChildOf(*complete, "Assistant")->AddComponent<Assistant>();
    });
}

inline engine::Template UnlockGuest(const std::string& name) {
    return engine::Template(name, [=](GameObject& root) {
        root.SetTag("Customer");
        root.AddComponent<Customer>();
        auto* collider = root.AddComponent<engine::CapsuleCollider>();
        collider->SetIsTrigger(true);
    });
}

inline void BuildUnlockStage(const Layout& layout) {
    GameWiring wiring;
    wiring.unlockable = [&layout](const std::string& name, OpenConditionType type) {
        const int targetPlayerGrade = type == OpenConditionType::Bed         ? layout.bedTargetPlayerGrade
                                      : type == OpenConditionType::Assistant ? layout.slotTargetPlayerGrade
                                                                             : 0;
        return UnlockTemplate(name, type, targetPlayerGrade);
    };
    wiring.guest = UnlockGuest;
    Game* game = BuildGame(wiring);
    game->centralAssistantsParent->SetPosition(kSlotsOrigin);
    // As the stage scene has it: the shop shows once an area opens it.
    game->gameShop->SetActive(false);
    for (int stage = 0; stage < 3; ++stage)
        game->_stageItemList.emplace_back(std::vector<ItemType>{ItemType::FieldItem1});

    game->mainCamera = GameObject::Create("MainRig")->AddComponent<engine::VirtualCamera>();
    game->facilityFocusCamera = GameObject::Create("FacilityFocus")->AddComponent<engine::VirtualCamera>();

    GameObject* spawner = GameObject::Create("CustomerMove");
    spawner->SetTag("CustomerMove");
    auto* customerMove = spawner->AddComponent<CustomerMove>();
    customerMove->startStep = ChildOf(*spawner, "StartStep", Vector3(-15.0f, 0.0f, 8.0f))->GetTransform();
    customerMove->firseStep = ChildOf(*spawner, "FirseStep", Vector3(-11.0f, 0.0f, 7.0f))->GetTransform();
    customerMove->secondStep = ChildOf(*spawner, "SecondStep", Vector3(-8.0f, 0.0f, 5.0f))->GetTransform();
    customerMove->thirdStep = ChildOf(*spawner, "ThirdStep", Vector3(-1.0f, 0.0f, 4.0f))->GetTransform();
    customerMove->cashierStep = ChildOf(*spawner, "CashierStep", Vector3(-9.0f, 0.0f, 2.5f))->GetTransform();
    customerMove->endStep = ChildOf(*spawner, "EndStep", Vector3(-15.0f, 0.0f, 6.0f))->GetTransform();

    BuildCharacter(*game, kPlayerAway, 0.2f, 0.0f, Vector3(0.0f));
}

class UnlockStageTest : public EngineTest {
protected:
    static constexpr double kStep = 0.02;  // one physics step a frame

    void SetUp() override {
        EngineTest::SetUp();
        _files.emplace("motel-unlocks");
        // The services as the facade's start-up leaves them.
        test::StartServiceStandInsQuietly();
        AnalyticsWrapper::Initialize();
        engine->RegisterScene("Stage", [this] { BuildUnlockStage(layout); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        _files.reset();
    }

    // Writes the layout's tables, loads the stage on the saved stage index (0 = stage 1) and
    // lets it start.
    void Load(int stageIndex = 0) {
        WriteTables();
        Store::PermanentStore& store = Store::PermanentStore::Instance();
        if (store.stageIndex != stageIndex) {
            store.stageIndex = stageIndex;
            store.Save();
        }
        Reload();
    }
    // The scene again, as a restart would load it (the saved progress is read afresh).
    void Reload() {
        engine->LoadScene("Stage");
        RunFrames(2, kStep);
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player")->GetComponent<Player>();
    }

    void WriteTables() {
        // The stage-1 rows again for stages 2 and 3.
        auto stages = [](auto rows) {
            decltype(rows) all;
            for (int stage = 1; stage <= 3; ++stage) {
                for (auto row : rows) {
                    row.stageNumber = stage;
                    all.push_back(row);
                }
            }
            return all;
        };
        StageTables tables = StageTables::OneStage();
        tables.stages[0].goalMoneyNumber = 100000;
        tables.stages = stages(tables.stages);
        tables.customerPatterns = stages(tables.customerPatterns);
        tables.dirtyPatterns = stages(tables.dirtyPatterns);
        tables.areas = stages(layout.areas);
        tables.beds = stages(layout.beds);
        tables.assistants = stages(layout.slots);
        _files->WriteTables(tables);
    }
    void Run(double seconds) { RunFrames(static_cast<int>(seconds / kStep + 0.5), kStep); }

    // --- the stage's unlocks ---
    OpenConditionController* Area(int index) const {
        return std::get<0>(game->AreaList()[static_cast<std::size_t>(index)]);
    }
    OpenConditionController* BedLock(int index) const {
        return game->BedList()[static_cast<std::size_t>(index)]
            ->GetComponentInParent<OpenConditionController>(true);
    }
    OpenConditionController* SlotLock(int index) const {
        return game->AssistantList()[static_cast<std::size_t>(index)]
            ->GetComponentInParent<OpenConditionController>(true);
    }
    static ContributionArea* PadOf(const OpenConditionController& lock) {
        return lock.GetComponentInChildren<ContributionArea>(true);
    }
    static bool Bought(const OpenConditionController& lock) {
        return lock.completeModel->ActiveSelf() && !lock.unOpenModel->ActiveSelf();
    }
    static int Paid(const OpenConditionController& lock) {
        return lock.Contributions().empty() ? 0 : lock.Contributions()[0];
    }

    // --- the character ---
    Store::PlayerState& PlayerRecord() const { return *Store::PermanentStore::Instance().player; }
    int Money() const { return PlayerRecord().stock->money; }
    void GiveMoney(int money) { PlayerRecord().stock->money = money; }
    // The character stands still on the lock's pad from the next physics step on.
    void StandOn(const OpenConditionController& lock) {
        player->GetTransform()->SetPosition(PadOf(lock)->GetTransform()->Position());
    }
    void StepAway() { player->GetTransform()->SetPosition(kPlayerAway); }

    // --- what the balloon shows ---
    static ContributionBalloon* BalloonOf(const OpenConditionController& lock) {
        return PadOf(lock)->contributionUI;
    }
    static bool BalloonShown(const OpenConditionController& lock) {
        return BalloonOf(lock)->GetGameObject()->ActiveInHierarchy();
    }
    // The count on the balloon's row, "" while the row is hidden.
    static std::string BalloonCount(const OpenConditionController& lock) {
        ItemCountRow* row = BalloonOf(lock)->itemCountRows[0];
        return row->GetGameObject()->ActiveSelf() ? row->countText->GetText() : "";
    }
    // Which of the player-grade icons show (1 to 3).
    static std::vector<int> GradeIconsShown(const OpenConditionController& lock) {
        std::vector<int> shown;
        const auto& icons = BalloonOf(lock)->iconRequiredPlayerGrades;
        for (std::size_t i = 0; i < icons.size(); ++i) {
            if (icons[i]->GetGameObject()->ActiveSelf()) shown.push_back(static_cast<int>(i) + 1);
        }
        return shown;
    }

    // The analytics and attribution events reported so far (the stage start events left out),
    // as "design:<name>" and "attribution:<token>".
    static std::vector<std::string> ReportedEvents() {
        std::vector<std::string> events;
        for (const engine::LoggedEvent& event : engine::EventLogReader::Read()) {
            if (event.kind == "design") events.push_back("design:" + event.name);
            if (event.kind == "attribution") events.push_back("attribution:" + event.token);
        }
        return events;
    }

    Layout layout;
    Game* game = nullptr;
    Player* player = nullptr;

private:
    std::optional<StageFiles> _files;
};

}  // namespace test
