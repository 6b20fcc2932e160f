// Buying the first locked bed of the shipped stage by standing on its pad with money.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "game/core/Game.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;

class ShippedUnlockTest : public test::ShippedStageTest {
protected:
    // The order matters. The data path is switched after the base set-up and before the stage
    // opens, so it already points at the test's folder while the stage loads. The controller is
    // looked up last, because its object has to be in the scene by then.
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        // What the purchase reports stays in the test's own folder.
        _data = test::TestTempPath("motel-unlocks-shipped");
        std::filesystem::create_directories(_data);
        engine::Application::SetPersistentDataPath(_data);
        OpenStagePlaying();
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
    }
    // The base is torn down first and the folder deleted after it, so the folder is still there
    // during the base's own teardown.
    void TearDown() override {
        test::ShippedStageTest::TearDown();
        std::filesystem::remove_all(_data);
    }

    Game* game = nullptr;

private:
    std::filesystem::path _data;
};

TEST_F(ShippedUnlockTest, StandingOnTheFirstLockedBedsPadWithMoneyBuysItAndAGuestComes) {
    ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
    // The first stage's first bed is free; the second is the first one for sale.
    Bed* bed = nullptr;
    OpenConditionController* lock = nullptr;
    // Takes the first bed in list order whose lock still accepts payment. The `true` in the parent
    // lookup includes inactive objects, which a locked bed needs because it is hidden in the
    // hierarchy.
    for (Bed* candidate : game->BedList()) {
        auto* controller = candidate->GetComponentInParent<OpenConditionController>(true);
        if (controller->IsContributable()) {
            bed = candidate;
            lock = controller;
            break;
        }
    }
    ASSERT_NE(lock, nullptr) << "no bed for sale";
    ASSERT_TRUE(lock->unOpenModel->ActiveInHierarchy());
    ASSERT_FALSE(bed->GetGameObject()->ActiveInHierarchy());
    const int price = lock->OpenMoney();
    ASSERT_GT(price, 0);

    // The surplus of 15 shows that exactly the price is taken: with a price of 100 the player
    // starts with 115 and must end with 15.
    Store::PermanentStore::Instance().player->stock->money = price + 15;
    GameObject* player = GameObject::FindWithTag("Player");
    player->GetTransform()->SetPosition(
        lock->GetComponentInChildren<ContributionArea>(true)->GetTransform()->Position());
    // Steps one frame at a time and stops at the purchase, or after 300 frames, so the checks
    // below see the state right after buying.
    for (int frame = 0; frame < 5 * 60 && lock->IsContributable(); ++frame) RunFrames(1);

    EXPECT_FALSE(lock->IsContributable());
    EXPECT_TRUE(bed->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(lock->unOpenModel->ActiveSelf());
    EXPECT_EQ(Store::PermanentStore::Instance().player->stock->money, 15);
    EXPECT_TRUE(bed->IsBlank());

    // A guest is sent to the clean bed and walks there.
    Customer* guest = nullptr;
    // The pool's children include inactive ones, so only an active customer whose target is this
    // bed counts.
    for (engine::Transform* child : game->CustomerPool()->Children()) {
        auto* customer = child->GetGameObject()->GetComponent<Customer>();
        if (child->GetGameObject()->ActiveSelf() && customer && customer->TargetBed() == bed)
            guest = customer;
    }
    ASSERT_NE(guest, nullptr) << "no guest heads for the bought bed";
    // The guest need not arrive: after 180 frames it must be more than one unit closer than it was
    // here.
    const float before = glm::length(guest->GetTransform()->Position() - bed->GetTransform()->Position());
    RunFrames(3 * 60);
    EXPECT_LT(glm::length(guest->GetTransform()->Position() - bed->GetTransform()->Position()),
              before - 1.0f);
}

}  // namespace
