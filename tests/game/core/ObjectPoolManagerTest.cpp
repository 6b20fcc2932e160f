/*
 * Exercises the object pools on a bare scene with no content of its own: first the pool roots,
 * which are looked up by name, then the copies kept beneath them. A root lives as long as its
 * scene, while the list of roots outlives it, so the tests reload the scene and look at what the
 * list still holds. The copy test walks one template's copies through use, release, reuse and
 * removal to another parent.
 */
#include "game/core/ObjectPoolManager.h"

#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

class ObjectPoolManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        engine->RegisterScene("Stage", [] {});
        engine->LoadScene("Stage");
        RunFrames(1);
    }
    // The root list is static and the first test expects exactly two entries, so no entry may
    // carry over from an earlier test.
    void TearDown() override {
        test::EngineTest::TearDown();
        engine::ProcessState::ResetAll();
    }

    static engine::Template Item(const std::string& name) {
        return engine::Template(
            name, [](GameObject& root) { root.GetTransform()->SetLocalScale(engine::Vector3(1)); });
    }
};

TEST_F(ObjectPoolManagerTest, APoolRootIsFoundByNameAndMadeOnce) {
    GameObject* items = ObjectPoolManager::GetObjectPool("CollectableItemPool");
    GameObject* guests = ObjectPoolManager::GetObjectPool("CustomerPool");
    EXPECT_NE(items, guests);
    EXPECT_EQ(ObjectPoolManager::GetObjectPool("CollectableItemPool"), items);
    EXPECT_EQ(items->Name(), "CollectableItemPool");
    EXPECT_EQ(ObjectPoolManager::_objPoolsList.size(), 2u);
}

TEST_F(ObjectPoolManagerTest, AfterASceneReloadTheRootIsMadeAnewAndTheDeadOnesLeaveTheList) {
    GameObject* before = ObjectPoolManager::GetObjectPool("CustomerPool");
    ObjectPoolManager::GetObjectPool("EffectrPool");
    // The reference turns false once its object is destroyed, whereas the raw pointer could not be
    // asked.
    engine::Ref<GameObject> old(before);
    engine->LoadScene("Stage");
    RunFrames(1);
    ASSERT_FALSE(old) << "pool roots die with their scene";

    GameObject* after = ObjectPoolManager::GetObjectPool("CustomerPool");
    EXPECT_NE(after, nullptr);
    EXPECT_EQ(after->Name(), "CustomerPool");
    ASSERT_EQ(ObjectPoolManager::_objPoolsList.size(), 1u) << "both dead roots were dropped";
    EXPECT_EQ(ObjectPoolManager::_objPoolsList[0].Get(), after);
}

TEST_F(ObjectPoolManagerTest, OnlyAnInactiveDirectChildWithTheCopysNameIsReused) {
    engine::Transform* pool = ObjectPoolManager::GetObjectPool("CollectableItemPool")->GetTransform();
    const engine::Template money = Item("Money");
    const engine::Template towel = Item("Towel");
    const engine::Quaternion none(1, 0, 0, 0);

    GameObject* first = ObjectPoolManager::InstObjInPool(money, pool, {0, 0, 0}, none);
    EXPECT_EQ(first->Name(), "Money(Clone)");
    EXPECT_EQ(first->GetTransform()->Parent(), pool);
    EXPECT_NE(ObjectPoolManager::InstObjInPool(money, pool, {0, 0, 0}, none), first) << "the first is in use";

    first->SetActive(false);
    EXPECT_NE(ObjectPoolManager::InstObjInPool(towel, pool, {0, 0, 0}, none), first)
        << "another template's copy";
    // The template's builder sets the scale to 1, so a 0.5 that survives shows that reuse does not
    // run the builder again.
    first->GetTransform()->SetLocalScale(engine::Vector3(0.5f));
    GameObject* again = ObjectPoolManager::InstObjInPool(money, pool, {1, 2, 3}, engine::Euler(0, 90, 0));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform()->Position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(again->GetTransform()->LocalScale(), engine::Vector3(0.5f)) << "a reused copy keeps its state";

    // A copy its user moved elsewhere is out of the pool, even when inactive.
    GameObject* carried = ObjectPoolManager::InstObjInPool(money, pool, {0, 0, 0}, none);
    GameObject* backpack = GameObject::Create("backpack");
    carried->GetTransform()->SetParent(backpack->GetTransform());
    carried->SetActive(false);
    // Now the copy under the backpack is the only inactive Money copy, so the next request has
    // nothing to reuse beneath the pool and must make a new one.
    again->SetActive(true);
    GameObject* fresh = ObjectPoolManager::InstObjInPool(money, pool, {0, 0, 0}, none);
    EXPECT_NE(fresh, carried);
    EXPECT_EQ(fresh->GetTransform()->Parent(), pool);
}

}  // namespace
