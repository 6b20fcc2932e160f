#pragma once

// A small stage for the guests' tests: the stage controller with tables of the test's own (one
// area with two beds, so the routes differ per bed), the cashier, the guest spawner with its way
// points, and guests that carry a trigger collider and a controller whose parameters a test can
// read. Real time only moves when the test runs frames, so guest spacing is exact.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/ObjectPoolManager.h"
#include "game/economy/Collectable.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"
#include "game/player/HumanAnimation.h"
#include "game/store/PermanentStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StageFiles.h"
#include "tests/support/StageParts.h"

namespace test {

using engine::GameObject;
using engine::Vector3;

// The road, off the world's axes so that a mixed-up x and z shows.
inline const Vector3 kStart{15.0f, 0.3f, 8.0f};
inline const Vector3 kFirst{11.0f, 0.0f, 7.5f};
inline const Vector3 kSecond{7.5f, 0.0f, 5.0f};
inline const Vector3 kThird{0.0f, 0.0f, 4.2f};
inline const Vector3 kCashierStop{8.8f, 0.0f, 2.5f};
inline const Vector3 kEnd{15.0f, 0.0f, 6.0f};
inline constexpr int kNormalPay = 10;
inline constexpr int kVipPay = 25;
inline constexpr int kTipMoney = 40;

inline engine::Template GuestUnlockable(const std::string& name, OpenConditionType type, bool withBed) {
    return engine::Template(name, [=](GameObject& root) {
        auto* controller = root.AddComponent<OpenConditionController>();
        controller->openConditionType = type;
        GameObject* complete = ChildOf(root, "CompleteModel");
        controller->completeModel = complete;
        controller->completeModelTransform = complete->GetTransform();
        if (!withBed) return;
        GameObject* bedObject = ChildOf(*complete, "Bed");
        bedObject->SetTag("Bed");
        auto* bed = bedObject->AddComponent<Bed>();
        bed->baseModel = ChildOf(*bedObject, "Base");
        bed->sheetsModel = ChildOf(*bedObject, "Sheets");
        bed->yogosiModels = {ChildOf(*bedObject, "Mess")};
        controller->SetBed(bed);
    });
}

// A guest as the stage's templates make one: tagged, with its trigger capsule and a model whose
// controller knows every parameter, and one "carried" object per field item in each list.
inline engine::Template GuestTemplate(const std::string& name) {
    return engine::Template(name, [=](GameObject& root) {
        root.SetTag("Customer");
        auto* customer = root.AddComponent<Customer>();
        auto* collider = root.AddComponent<engine::CapsuleCollider>();
        collider->SetIsTrigger(true);
        GameObject* model = ChildOf(root, "Model");
        auto* animator = model->AddComponent<engine::Animator>();
        HumanAnimation::AddParameters(*animator);
        auto* animation = model->AddComponent<HumanAnimation>();
        animation->controller = animator;
        customer->SetAnimation(animation);
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            customer->waitActiveObjects.push_back(ChildOf(root, "Wait" + n));
            customer->beforActionObjects.push_back(ChildOf(root, "Before" + n));
            customer->aftorActionObjects.push_back(ChildOf(root, "After" + n));
            customer->returnActionObjects.push_back(ChildOf(root, "Return" + n));
        }
        for (engine::Transform* child : root.GetTransform()->Children()) {
            if (child->GetGameObject() != model) child->GetGameObject()->SetActive(false);
        }
    });
}

inline void BuildGuestStage() {
    GameWiring wiring;
    wiring.unlockable = [](const std::string& name, OpenConditionType type) {
        return GuestUnlockable(name, type, type == OpenConditionType::Bed);
    };
    wiring.guest = GuestTemplate;
    wiring.stageItems = {Game::StageItemList({ItemType::FieldItem2, ItemType::FieldItem3})};
    BuildGame(wiring);

    GameObject* spawner = GameObject::Create("CustomerMove");
    spawner->SetTag("CustomerMove");
    auto* customerMove = spawner->AddComponent<CustomerMove>();
    customerMove->startStep = ChildOf(*spawner, "StartStep", kStart)->GetTransform();
    customerMove->firseStep = ChildOf(*spawner, "FirseStep", kFirst)->GetTransform();
    customerMove->secondStep = ChildOf(*spawner, "SecondStep", kSecond)->GetTransform();
    customerMove->thirdStep = ChildOf(*spawner, "ThirdStep", kThird)->GetTransform();
    customerMove->cashierStep = ChildOf(*spawner, "CashierStep", kCashierStop)->GetTransform();
    customerMove->endStep = ChildOf(*spawner, "EndStep", kEnd)->GetTransform();
    customerMove->vipTutorialStartCount = 3;
}

class GuestStageTest : public EngineTest {
protected:
    static constexpr double kStep = 0.02;

    void SetUp() override {
        EngineTest::SetUp();
        _files.emplace("motel-guests");
        WriteTables();
        engine->RegisterScene("Stage", [this] { BuildStage(); });
        engine->LoadScene("Stage");
        RunFrames(2, kStep);
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        spawner = GameObject::FindWithTag("CustomerMove")->GetComponent<CustomerMove>();
        ASSERT_EQ(game->BedList().size(), 2u);
    }
    void TearDown() override {
        EngineTest::TearDown();
        _files.reset();
    }

    // The scene the test loads; a test may add to the stage or change its templates.
    virtual void BuildStage() { BuildGuestStage(); }
    // The stage's two beds: both free, so both stand (dirty) from the start.
    virtual std::vector<OpenConditionBedMaster> BedRows() const {
        return {StageTables::Bed(1, 1, 1, 0), StageTables::Bed(1, 1, 2, 0)};
    }

    void WriteTables() {
        StageTables tables = StageTables::OneStage();
        tables.stages[0].customerMoney = kNormalPay;
        tables.stages[0].vipCustomerMoney = kVipPay;
        tables.stages[0].vipDropMoney = kTipMoney;
        tables.beds = BedRows();
        _files->WriteTables(tables);
    }

    // Runs whole frames of kStep for `seconds` of game and real time.
    void Run(double seconds) { RunFrames(static_cast<int>(seconds / kStep + 0.5), kStep); }

    Bed* BedAt(int index) const { return game->BedList()[static_cast<std::size_t>(index)]; }
    // The guests out of the pool, walking or sleeping.
    std::vector<Customer*> ActiveGuests() const {
        std::vector<Customer*> guests;
        for (engine::Transform* child : game->CustomerPool()->Children()) {
            if (!child->GetGameObject()->ActiveSelf()) continue;
            if (auto* guest = child->GetGameObject()->GetComponent<Customer>()) guests.push_back(guest);
        }
        return guests;
    }
    // The one guest that is out; fails the test otherwise.
    Customer* OnlyGuest() const {
        auto guests = ActiveGuests();
        EXPECT_EQ(guests.size(), 1u);
        return guests.empty() ? nullptr : guests.front();
    }
    // A controller parameter of the guest's model, by the HumanAnimation id.
    static bool Param(const Customer& guest, int id) { return guest.Animation()->controller->GetBool(id); }
    static bool ColliderOn(const Customer& guest) {
        return guest.GetGameObject()->GetComponent<engine::CapsuleCollider>()->Enabled();
    }
    // The player would do this: the bed clean, then a guest for it.
    void CleanAndSend(Bed* bed) {
        bed->Initialization();
        if (!bed->IsVip()) spawner->SetCustomerMove(bed);
    }

    Game* game = nullptr;
    CustomerMove* spawner = nullptr;

private:
    std::optional<StageFiles> _files;
};

}  // namespace test
