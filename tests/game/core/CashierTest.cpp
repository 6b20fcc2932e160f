/*
 * Pays money into a Cashier with AddMoney, collects it with GetMoney, and checks the sum returned
 * apart from what the pile of models shows. A payment decides how many models stand on the
 * counter. A hand-over empties the sum at once, while the shown models become children of the
 * character and need several frames to reach it and go out. The two can therefore overlap, so the
 * tests also pay in, or collect again, while models are still flying.
 */
#include "game/core/Cashier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

float Gap(const Vector3& a, const Vector3& b) {
    return std::sqrt(engine::SqrMagnitude(a - b));
}

// A counter with a pile of three money models, and the character some way off.
class CashierTest : public test::EngineTest {
protected:
    // The models hang below the pile and the pile below the desk, so the last one stands at (10,
    // 1.4, 1.5). Those world positions are noted here, before any flight can change them.
    void SetUp() override {
        EngineTest::SetUp();
        player = GameObject::Create("Character");
        player->SetTag("Player");
        player->GetTransform()->SetPosition(Vector3(-4.0f, 0.0f, 2.0f));
        GameObject* desk = GameObject::Create("Cashier");
        desk->GetTransform()->SetPosition(Vector3(10.0f, 0.0f, 1.5f));
        cashier = desk->AddComponent<Cashier>();
        cashier->customerMoney = 10;
        cashier->vipCustomerMoney = 30;
        GameObject* pile = GameObject::Create("MoneyModels");
        pile->GetTransform()->SetParent(desk->GetTransform(), false);
        pile->GetTransform()->SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        cashier->moneyModelsTransform = pile->GetTransform();
        for (int i = 0; i < 3; ++i) {
            GameObject* model = GameObject::Create("Money" + std::to_string(i + 1));
            model->GetTransform()->SetParent(pile->GetTransform(), false);
            model->GetTransform()->SetLocalPosition(Vector3(0.0f, 0.2f * static_cast<float>(i), 0.0f));
            // Turned 0, 15 and 30 degrees, so that a model put back in its place but not in its
            // own rotation is noticed.
            model->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 15.0f * static_cast<float>(i), 0.0f));
            cashier->moneyModels.push_back(model);
            counterPlaces.push_back(model->GetTransform()->Position());
        }
        RunFrames(1);
    }

    // Goes through the cashier's list and not the pile's children, so a model in flight under the
    // character still counts until it goes out.
    int Shown() const {
        int shown = 0;
        for (GameObject* model : cashier->moneyModels) shown += model->ActiveSelf() ? 1 : 0;
        return shown;
    }

    GameObject* player = nullptr;
    Cashier* cashier = nullptr;
    std::vector<Vector3> counterPlaces;
};

TEST_F(CashierTest, ThePileStartsEmptyAndShowsOneModelPerNormalPayment) {
    EXPECT_EQ(Shown(), 0);
    struct Case {
        int customerMoney, vipCustomerMoney;
        std::vector<bool> payments;  // isVip, in order
        int shown;
    };
    const Case cases[] = {
        {10, 30, {false}, 1},
        {10, 30, {false, true}, 3},  // 40 waiting is four models' worth: all three show
        {10, 15, {true}, 1},         // 15 / 10
        {10, 15, {true, true}, 3},   // 30 / 10
        {10, 5, {true}, 0},          // less than one model's worth
    };
    // The cases share one cashier and no frame runs between them. The models handed over at the
    // end of one case are still active when the next begins, so the last case, with 5 paid at 10 a
    // model, also shows that a payment hides models it does not cover.
    for (const Case& c : cases) {
        cashier->GetMoney();
        cashier->customerMoney = c.customerMoney;
        cashier->vipCustomerMoney = c.vipCustomerMoney;
        int sum = 0;
        for (bool isVip : c.payments) {
            cashier->AddMoney(isVip);
            sum += isVip ? c.vipCustomerMoney : c.customerMoney;
        }
        EXPECT_EQ(Shown(), c.shown) << "a sum of " << sum;
        EXPECT_EQ(cashier->GetMoney(), sum) << "the sum is not limited by the models";
        EXPECT_EQ(cashier->GetMoney(), 0) << "the pile is empty after a hand-over";
    }
}

TEST_F(CashierTest, HandedOverModelsFlyIntoTheCharacterAndGoOut) {
    cashier->AddMoney(false);
    cashier->AddMoney(false);
    ASSERT_EQ(cashier->GetMoney(), 20);
    for (int i = 0; i < 2; ++i) {
        engine::Transform* model = cashier->moneyModels[static_cast<std::size_t>(i)]->GetTransform();
        // No frame has run since GetMoney, so the change of parent belongs to the call itself and
        // not to the flight.
        EXPECT_EQ(model->Parent(), player->GetTransform());
        EXPECT_NEAR(model->Forward().y, 0.0f, 1e-5f) << "a heading on the ground plane";
    }
    EXPECT_EQ(cashier->moneyModels[2]->GetTransform()->Parent(), cashier->moneyModelsTransform)
        << "the flight stops at the first model not shown";

    RunFrames(6);  // 0.1 s: on the way
    const Vector3 halfway = cashier->moneyModels[0]->GetTransform()->Position();
    EXPECT_GT(Gap(halfway, player->GetTransform()->Position()), 0.1f);
    EXPECT_TRUE(cashier->moneyModels[0]->ActiveSelf());
    // 14 frames in all, a little over 0.23 s, by which time the flight is over.
    RunFrames(8);
    for (int i = 0; i < 2; ++i) {
        GameObject* model = cashier->moneyModels[static_cast<std::size_t>(i)];
        EXPECT_FALSE(model->ActiveSelf());
        EXPECT_NEAR(Gap(model->GetTransform()->Position(), player->GetTransform()->Position()), 0.0f, 1e-4f);
    }
}

TEST_F(CashierTest, APaymentBringsModelsInFlightBackOntoTheCounter) {
    // One VIP payment of 30 puts all three models up, so all three are in flight when the next
    // payment of 10 arrives and only the first may stay visible.
    cashier->AddMoney(true);
    cashier->GetMoney();
    RunFrames(3);
    cashier->AddMoney(false);
    EXPECT_EQ(Shown(), 1);
    // Half a second, well past the 14 frames within which a flight ends, so a flight left running
    // would show in the checks below.
    RunFrames(30);  // the killed flights must not move or hide anything any more
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Transform* model = cashier->moneyModels[i]->GetTransform();
        EXPECT_EQ(model->Parent(), cashier->moneyModelsTransform);
        EXPECT_NEAR(Gap(model->Position(), counterPlaces[i]), 0.0f, 1e-4f);
        EXPECT_NEAR(model->LocalEulerAngles().y, 15.0f * static_cast<float>(i), 1e-3f);
    }
    EXPECT_EQ(Shown(), 1);
}

// The second GetMoney comes in mid-flight with nothing waiting. The position is compared exactly,
// as no frame runs between the two readings, and the second model was never shown, so it must
// still belong to the pile.
TEST_F(CashierTest, NothingWaitingHandsOverNothingAndMovesNoModel) {
    EXPECT_EQ(cashier->GetMoney(), 0);
    cashier->AddMoney(false);
    cashier->GetMoney();
    RunFrames(3);
    const Vector3 inFlight = cashier->moneyModels[0]->GetTransform()->Position();
    EXPECT_EQ(cashier->GetMoney(), 0);
    EXPECT_EQ(cashier->moneyModels[0]->GetTransform()->Position(), inFlight);
    EXPECT_EQ(cashier->moneyModels[1]->GetTransform()->Parent(), cashier->moneyModelsTransform);
}

}  // namespace
