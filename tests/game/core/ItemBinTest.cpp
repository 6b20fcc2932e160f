// The bin beside the item servers, on the character's small stage: the character stands still
// in the bin's volume and its stack leaves it, one item at a time, back into the item pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/core/ItemBin.h"
#include "game/sound/SE.h"
#include "tests/game/player/PlayerStage.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Where the bin stands: on the character's floor, away from where it starts.
const Vector3 kBinPlace = test::kPlayerStart + Vector3(6.0f, 0.0f, 0.0f);

class ItemBinTest : public test::PlayerStageTest {
protected:
    void SetUp() override {
        test::PlayerStageTest::SetUp();
        GameObject* object = GameObject::Create("ItemBin");
        object->SetTag("ItemBin");
        object->GetTransform()->SetPosition(kBinPlace);
        auto* volume = object->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize(Vector3(1.5f, 2.0f, 1.5f));
        volume->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        bin = object->AddComponent<ItemBin>();
        bin->mouth = test::ChildOf(*object, "Mouth", Vector3(0.0f, 0.7f, 0.0f))->GetTransform();

        // The character's model reports its parameters, as the shipped one does.
        GameObject* model = player->modelNormal1->GetGameObject();
        animator = model->AddComponent<engine::Animator>();
        HumanAnimation::AddParameters(*animator);
        player->modelNormal1->controller = animator;
        RunFrames(2, kStep);
    }

    // Loads the stack with `types`, bottom first, as the item servers would.
    void Carry(const std::vector<ItemType>& types) {
        for (const ItemType type : types) player->PutItem(type, nullptr);
        RunFrames(1, kStep);
    }
    Store::PlayerStock& Stock() const { return *Store::PermanentStore::Instance().player->stock; }
    int Carried() const {
        int total = 0;
        for (const int count : Stock().fieldItems) total += count;
        return total;
    }
    bool IsItem() const { return animator->GetBool(HumanAnimation::IsItemHash); }
    // The pooled items: all copies, and the ones free for the next user.
    int PoolSize() const { return static_cast<int>(game->CollectableItemPool()->Children().size()); }
    int FreeInPool() const {
        int free = 0;
        for (engine::Transform* child : game->CollectableItemPool()->Children())
            if (!child->GetGameObject()->ActiveSelf()) ++free;
        return free;
    }
    void StandInBin() {
        player->GetTransform()->SetPosition(kBinPlace);
        Body()->SetVelocity(Vector3(0.0f));
    }
    void StandAway() { player->GetTransform()->SetPosition(test::kPlayerStart); }
    static engine::AudioSource* EffectChannel(SE key) {
        GameObject* sound = GameObject::Find("Sound");
        if (!sound) return nullptr;
        const auto sources = sound->GetComponents<engine::AudioSource>();
        const auto at = static_cast<std::size_t>(key) + 1;  // the music's source comes first
        return at < sources.size() ? sources[at] : nullptr;
    }

    ItemBin* bin = nullptr;
    engine::Animator* animator = nullptr;
};

using enum ItemType;

TEST_F(ItemBinTest, StandingStillEmptiesAFullStackOneItemAtATimeBackIntoThePool) {
    Stock().money = 37;
    const int poolSize = PoolSize();
    const int freeBefore = FreeInPool();
    const std::vector<ItemType> load = {FieldItem1, FieldItem2, FieldItem1, FieldItem2, FieldItem2,
                                        FieldItem1, FieldItem1, FieldItem2, FieldItem1, FieldItem2};
    Carry(load);
    ASSERT_EQ(Carried(), 10);
    ASSERT_FALSE(player->CanPutItem(FieldItem1, 1)) << "the stack should be full";
    ASSERT_TRUE(IsItem());
    EXPECT_EQ(FreeInPool(), freeBefore - 10);
    const engine::AudioSource* channel = EffectChannel(SE::FactoryShop);
    EXPECT_TRUE(!channel || !channel->Clip()) << "nothing has landed in the bin yet";

    StandInBin();
    // A short stop costs nothing; then one item leaves every interval, the top one first.
    Run(ItemBin::kFirstDropDelay - 0.06);
    EXPECT_EQ(Carried(), 10);
    double waited = ItemBin::kFirstDropDelay - 0.06;
    for (int left = 9; left >= 0; --left) {
        const double due = ItemBin::kFirstDropDelay + ItemBin::kDropInterval * (9 - left) + 0.06;
        Run(due - waited);
        waited = due;
        ASSERT_EQ(Carried(), left) << "after " << waited << " s in the bin";
        ASSERT_EQ(static_cast<int>(player->Backpack().size()), left);
        if (left > 0) {
            // What stays is the bottom of the stack, in its order.
            EXPECT_EQ(player->Backpack().back().itemType, load[static_cast<std::size_t>(left - 1)]);
        }
    }

    Run(ItemBin::kFlightTime + 0.1);
    EXPECT_EQ(Stock().fieldItems, std::vector<int>(Stock().fieldItems.size(), 0));
    EXPECT_FALSE(IsItem()) << "the character still holds its arms for a load";
    EXPECT_EQ(bin->ItemsInFlight(), 0);
    EXPECT_EQ(PoolSize(), poolSize) << "items lost from the pool or made anew";
    EXPECT_EQ(FreeInPool(), freeBefore) << "every binned item should be free for the next user";
    for (engine::Transform* child : game->CollectableItemPool()->Children())
        EXPECT_FLOAT_EQ(child->LocalScale().x, 1.0f) << child->GetGameObject()->Name();
    EXPECT_EQ(Stock().money, 37) << "the bin never takes money";
    channel = EffectChannel(SE::FactoryShop);
    ASSERT_NE(channel, nullptr);
    EXPECT_NE(channel->Clip(), nullptr) << "items landed in the bin without a sound";

    // Carried again, the binned items serve like new ones.
    StandAway();
    RunFrames(2, kStep);
    Carry({FieldItem2});
    EXPECT_EQ(player->Backpack().back().item->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(ItemBinTest, WalkingOffStopsItAndComingBackStartsAgainAfterTheShortStop) {
    Carry({FieldItem1, FieldItem1, FieldItem2, FieldItem2, FieldItem1, FieldItem2});
    StandInBin();
    Run(ItemBin::kFirstDropDelay + ItemBin::kDropInterval + 0.06);
    ASSERT_EQ(Carried(), 4);

    StandAway();
    Run(1.0);
    EXPECT_EQ(Carried(), 4) << "items left the stack away from the bin";

    StandInBin();
    Run(ItemBin::kFirstDropDelay - 0.06);
    EXPECT_EQ(Carried(), 4) << "back in the bin, the first item should wait for the short stop";
    Run(0.12);
    EXPECT_EQ(Carried(), 3);
}

TEST_F(ItemBinTest, WalkingThroughTheBinKeepsTheStack) {
    Carry({FieldItem1, FieldItem2, FieldItem1});
    // A drag to the right of the screen walks along the camera's right: from 3 m before the bin
    // straight across its volume and on.
    const float yaw = test::kCameraYaw * 3.14159265f / 180.0f;
    const Vector3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    player->GetTransform()->SetPosition(kBinPlace - right * 3.0f);
    RunFrames(2, kStep);
    Drag(Vector2(test::kMaxSwipe, 0.0f));
    float nearest = 1e9f;
    for (int i = 0; i < 200 && glm::dot(Position() - kBinPlace, right) < 3.0f; ++i) {
        RunFrames(1, kStep);
        nearest = std::min(nearest, glm::length(Flat(Position() - kBinPlace)));
    }
    Release(kCentre);
    ASSERT_LT(nearest, 0.3f) << "the walk did not pass over the bin";
    EXPECT_EQ(Carried(), 3);
}

TEST_F(ItemBinTest, AnEmptyStackOrMoneyOnlyGivesTheBinNothing) {
    Stock().money = 120;
    StandInBin();
    Run(2.0);
    EXPECT_EQ(Stock().money, 120);
    EXPECT_EQ(Carried(), 0);
    EXPECT_EQ(bin->ItemsInFlight(), 0);
}

}  // namespace
