#pragma once

// A small motel for the guest loop: one item server of towels, one bed wanting a towel, the guest
// spawner with its road, the cashier with its pile, and the character with its joystick under a
// camera that looks straight up the stage (a drag up walks towards +z, a drag right towards +x).
// The character is steered only by pointer input, as a player would.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Joystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "tests/game/guests/GuestStage.h"
#include "tests/support/StageFiles.h"
#include "tests/support/StageParts.h"

namespace test {

using engine::Vector2;

inline const Vector3 kLoopPlayerStart{-3.0f, 0.0f, -6.0f};
inline const Vector3 kLoopServer{-6.0f, 0.0f, -4.0f};
inline const Vector3 kLoopCashier{8.8f, 0.0f, -3.0f};
inline constexpr float kLoopSwipe = 0.2f;
inline int gLoopVipRate = 0;  // the stage table's VIP rate for the next stage built

inline GameObject* LoopTrigger(GameObject& object, const Vector3& size) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter(Vector3(0.0f, size.y / 2.0f, 0.0f));
    return &object;
}

// A bed slot whose bed has the trigger volume the character walks into.
inline engine::Template LoopBedSlot() {
    return engine::Template("BedSlot", [](GameObject& root) {
        auto* controller = root.AddComponent<OpenConditionController>();
        controller->openConditionType = OpenConditionType::Bed;
        GameObject* complete = ChildOf(root, "CompleteModel");
        controller->completeModel = complete;
        controller->completeModelTransform = complete->GetTransform();
        GameObject* bedObject = ChildOf(*complete, "Bed");
        bedObject->SetTag("Bed");
        LoopTrigger(*bedObject, Vector3(1.9f, 1.5f, 2.7f));
        auto* bed = bedObject->AddComponent<Bed>();
        bed->baseModel = ChildOf(*bedObject, "Base");
        bed->sheetsModel = ChildOf(*bedObject, "Sheets");
        bed->yogosiModels = {ChildOf(*bedObject, "Mess")};
        controller->SetBed(bed);
    });
}

inline void BuildLoopStage() {
    BuildGuestStage();
    auto* game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
    game->bedTemplate = LoopBedSlot();
    game->_stageItemList = {Game::StageItemList({ItemType::FieldItem1})};

    GameObject* server = game->itemServers[0];
    server->SetTag("Collectable");
    server->GetTransform()->SetPosition(kLoopServer);
    auto* source = server->AddComponent<Collectable>();
    source->itemType = ItemType::FieldItem1;
    source->putCount = 1;
    source->isPickUp = false;
    // The gauge gives the server its stock-time interval; without one it hands out every step.
    source->coolTimeObj = ChildOf(*server, "Gauge");
    LoopTrigger(*server, Vector3(2.0f));

    GameObject* desk = game->cashier->GetGameObject();
    desk->SetTag("Cashier");
    desk->GetTransform()->SetPosition(kLoopCashier);
    LoopTrigger(*desk, Vector3(2.0f));
    GameObject* pile = ChildOf(*desk, "MoneyModels", Vector3(0.0f, 1.0f, 0.0f));
    game->cashier->moneyModelsTransform = pile->GetTransform();
    for (int i = 0; i < 3; ++i) {
        game->cashier->moneyModels.push_back(
            ChildOf(*pile, "Money" + std::to_string(i), Vector3(0.0f, 0.2f * static_cast<float>(i), 0.0f)));
    }

    Player* character = BuildCharacter(*game, kLoopPlayerStart, kLoopSwipe, 0.0f, Vector3(0.0f));
    // Guests trip the character, as on the shipped stage: it falls back and drops its load.
    character->stumbleNum = 2;
}

class LoopStageTest : public EngineTest {
protected:
    static constexpr double kStep = 0.02;  // one physics step a frame

    // Builds the stage with `vipRate` in its table; saved VIP guests on when `vipEnabled`.
    void Load(int vipRate, bool vipEnabled) {
        _files.emplace("motel-loop");
        if (vipEnabled) {  // a saved game in which the VIP guests' introduction is over
            engine::Prefs::SetString(Store::PermanentStore::PrefsKey,
                                     R"({"schemeVersion":"0.2","stageIndex":0,"stageIsInitialized":true,)"
                                     R"("customerMove":{"isTutorial":false,"vipEnable":true}})");
        }
        WriteTables(vipRate);
        engine->RegisterScene("Loop", BuildLoopStage);
        engine->LoadScene("Loop");
        RunFrames(2, kStep);
        ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player")->GetComponent<Player>();
        ASSERT_EQ(game->BedList().size(), 1u);
        bed = game->BedList()[0];
        ASSERT_EQ(bed->enabledVip, vipEnabled);
    }
    void TearDown() override {
        EngineTest::TearDown();
        _files.reset();
    }

    void WriteTables(int vipRate) {
        StageTables tables = StageTables::OneStage();
        tables.stages[0].vipRate = vipRate;
        tables.stages[0].customerMoney = kNormalPay;
        tables.stages[0].vipCustomerMoney = kVipPay;
        tables.stages[0].vipDropMoney = kTipMoney;
        tables.beds = {StageTables::Bed(1, 1, 1, 0)};
        tables.playerGrades[0].stockTime = 0.5f;
        _files->WriteTables(tables);
    }

    void Run(double seconds) { RunFrames(static_cast<int>(seconds / kStep + 0.5), kStep); }
    // Frames until `done` holds, at most `limit` seconds of game time; whether it came.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            if (done()) return true;
            RunFrames(1, kStep);
        }
        return done();
    }

    static Vector2 Pixels(const Vector2& viewport) {
        return viewport * Vector2(static_cast<float>(engine::Screen::Width()),
                                  static_cast<float>(engine::Screen::Height()));
    }
    // The player's finger: pressed at the screen's centre and held towards `towards` (a world
    // point, or a function of the frame) until `arrived` holds, then lifted. The drag is aimed
    // anew every frame, as a player corrects their thumb.
    bool Steer(const std::function<Vector3()>& towards, const std::function<bool()>& arrived, double limit) {
        const Vector2 centre(0.5f, 0.5f);
        engine::Input::Push(engine::PointerEvent::MouseDown(Pixels(centre)));
        RunFrames(1, kStep);
        bool reached = false;
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            if ((reached = arrived())) break;
            Vector3 d = towards() - Position();
            Vector2 drag(d.x, d.z);
            const float length = glm::length(drag);
            drag =
                length > 1e-4f ? drag / length * kLoopSwipe * std::min(1.0f, 0.5f + length) : Vector2(0.0f);
            engine::Input::Push(engine::PointerEvent::MouseMove(Pixels(centre + drag)));
            RunFrames(1, kStep);
        }
        engine::Input::Push(engine::PointerEvent::MouseUp(Pixels(centre)));
        RunFrames(1, kStep);
        return reached;
    }
    // Walks to `to` (within a quarter unit) and lets go; whether it got there.
    bool WalkTo(const Vector3& to, double limit = 10.0) {
        return Steer([to] { return to; }, [&] { return Flat(Position() - to) < 0.25f; }, limit);
    }
    bool WalkInto(const Vector3& to, const std::function<bool()>& until, double limit = 10.0) {
        return Steer([to] { return to; }, until, limit);
    }

    Vector3 Position() const { return player->GetTransform()->Position(); }
    static float Flat(const Vector3& v) { return glm::length(Vector3(v.x, 0.0f, v.z)); }
    int Towels() const { return Store::PermanentStore::Instance().player->stock->fieldItems[0]; }
    int Money() const { return Store::PermanentStore::Instance().player->stock->money; }
    std::set<Customer*> ActiveGuests() const {
        std::set<Customer*> guests;
        for (engine::Transform* child : game->CustomerPool()->Children()) {
            if (!child->GetGameObject()->ActiveSelf()) continue;
            if (auto* guest = child->GetGameObject()->GetComponent<Customer>()) guests.insert(guest);
        }
        return guests;
    }
    int PileModels() const {
        const auto& models = game->GetCashier()->moneyModels;
        return static_cast<int>(
            std::count_if(models.begin(), models.end(), [](GameObject* m) { return m->ActiveSelf(); }));
    }
    static bool Param(const Customer& guest, int id) { return guest.Animation()->controller->GetBool(id); }

    // Walks to the server, stands there until it has handed out `count` towels and walks off
    // (leaving takes less than the stock time of 0.5 s, so no more come).
    void FetchTowels(int count) {
        ASSERT_TRUE(WalkInto(kLoopServer, [&] { return Towels() >= count; }))
            << "the server handed out no towel";
        ASSERT_TRUE(WalkTo(kLoopServer + Vector3(0.0f, 0.0f, -3.0f)));
        ASSERT_EQ(Towels(), count);
    }
    // Walks from behind the bed into it until it is clean.
    void CleanTheBed() {
        const Vector3 behind = bed->Position() + Vector3(0.0f, 0.0f, -4.0f);
        ASSERT_TRUE(WalkTo(behind));
        ASSERT_TRUE(WalkInto(bed->Position(), [&] { return bed->IsBlank(); })) << "the bed was not cleaned";
        ASSERT_TRUE(WalkTo(behind));
    }

    Game* game = nullptr;
    Player* player = nullptr;
    Bed* bed = nullptr;

private:
    std::optional<StageFiles> _files;
};

}  // namespace test
