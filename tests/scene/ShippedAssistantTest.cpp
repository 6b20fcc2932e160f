// The shipped stage's assistant, hired: a character of its own that fetches towels from the
// stage's first item server and carries them on its back like the character.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/assistants/Assistant.h"
#include "game/core/Game.h"
#include "game/economy/Collectable.h"
#include "game/guests/Bed.h"
#include "game/player/HumanAnimation.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;

const engine::Material* BodyMaterial(const engine::Transform& person) {
    const engine::Transform* model = person.Find("Model");
    const engine::Transform* body = model ? model->Find("Body") : nullptr;
    if (!body) return nullptr;
    const auto* renderer = body->GetGameObject()->GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->SharedMaterial().get() : nullptr;
}

class ShippedAssistantTest : public test::ShippedStageTest {
protected:
    // The first stage with its first assistant slot bought (and with every bed, if asked),
    // loaded as a restart loads it.
    Game& LoadWithTheAssistantHired(bool everyBed = false) {
        engine->LoadScene(scene::kStageScene);
        RunFrames(1);
        Store::PermanentStore& store = Store::PermanentStore::Instance();
        for (auto& condition : store.areaOpenConditions) condition->grade = 3;
        store.assistantOpenConditions.at(0)->grade = 3;
        if (everyBed) {
            for (auto& condition : store.bedOpenConditions) condition->grade = 3;
        }
        store.SaveNow();
        engine->LoadScene(scene::kStageScene);
        RunFrames(1);
        return *GameObject::FindWithTag("GameController")->GetComponent<Game>();
    }
};

TEST_F(ShippedAssistantTest, AHiredAssistantLooksItsOwnAndCarriesTowelsOnItsBack) {
    Game& game = LoadWithTheAssistantHired();
    ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
    ASSERT_FALSE(game.AssistantList().empty());
    Assistant& assistant = *game.AssistantList()[0];
    ASSERT_TRUE(assistant.IsActiveAndEnabled());
    ASSERT_NE(assistant.agent, nullptr);
    ASSERT_NE(assistant.animation, nullptr);

    // Its uniform is not the character's shirt, nor any guest's.
    const engine::Material* uniform = BodyMaterial(*assistant.GetTransform());
    ASSERT_NE(uniform, nullptr);
    EXPECT_NE(uniform, BodyMaterial(*GameObject::FindWithTag("Player")->GetTransform()));
    for (const engine::Template& guest : game.customerTemplates) {
        GameObject* copy = engine::Instantiate(guest);
        EXPECT_NE(uniform, BodyMaterial(*copy->GetTransform())) << guest.Name();
        engine::Destroy(copy);
    }
    // A solid body that the character bumps into, moved by its agent.
    const auto* collider = assistant.GetGameObject()->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->IsTrigger());
    ASSERT_NE(collider->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(collider->AttachedRigidbody()->IsKinematic());

    // Off to the first server: towels stack on its back, on its model.
    const engine::Vector3 server = game.ItemServers()[0]->GetTransform()->Position();
    bool filled = false;
    for (int frame = 0; frame < 60 * 40 && !filled; ++frame) {
        RunFrames(1);
        filled = assistant.FieldItemTotal() >= 2;
    }
    ASSERT_TRUE(filled);
    const engine::Vector3 at = assistant.GetTransform()->Position();
    EXPECT_LT(std::hypot(at.x - server.x, at.z - server.z), 3.0f);
    ASSERT_GE(assistant.Backpack().size(), 2u);
    for (const Assistant::BackpackEntry& entry : assistant.Backpack()) {
        EXPECT_EQ(entry.itemType, game.ItemServers()[0]->GetComponent<Collectable>()->GetItemType());
        EXPECT_TRUE(entry.item->GetTransform()->IsChildOf(assistant.animation->GetTransform()));
        EXPECT_TRUE(entry.item->GetGameObject()->ActiveInHierarchy());
    }
    // Items ride above the shoulders, behind the back.
    const engine::Vector3 first = assistant.Backpack()[0].item->GetTransform()->Position();
    EXPECT_GT(first.y, at.y + 1.0f);
}

// Round the shipped stage's furniture and through the doorways of its partitions: the hired
// assistant reaches a dirty bed at the far end of the motel that wants its towels, cleans it, and
// goes back to the server for more.
TEST_F(ShippedAssistantTest, AHiredAssistantCleansTheFarthestDirtyBedThatWantsItsItem) {
    Game& game = LoadWithTheAssistantHired(true);
    ASSERT_EQ(engine::Application::FatalError().value_or(""), "");
    Assistant& assistant = *game.AssistantList().at(0);
    const ItemType towel = game.ItemServers()[0]->GetComponent<Collectable>()->GetItemType();
    const engine::Vector3 server = game.ItemServers()[0]->GetTransform()->Position();

    // Every bed the assistant could choose wants something else, but the farthest one.
    Bed* farthest = nullptr;
    float farthestDistance = 0.0f;
    for (Bed* bed : game.BedList()) {
        if (!bed->GetGameObject()->ActiveInHierarchy()) continue;
        const engine::Vector3 at = bed->GetTransform()->Position();
        const float distance = std::hypot(at.x - server.x, at.z - server.z);
        if (distance > farthestDistance) {
            farthest = bed;
            farthestDistance = distance;
        }
    }
    ASSERT_NE(farthest, nullptr);
    ASSERT_GT(farthestDistance, 15.0f) << "a bed in the last area";
    const ItemType other = towel == ItemType::FieldItem1 ? ItemType::FieldItem2 : ItemType::FieldItem1;
    for (Bed* bed : game.BedList()) bed->SetTargetItemType(other);
    farthest->Dirty();
    farthest->SetTargetItemType(towel);
    ASSERT_FALSE(farthest->IsBlank());

    bool cleaned = false;
    for (int frame = 0; frame < 60 * 60 && !cleaned; ++frame) {
        RunFrames(1);
        cleaned = farthest->IsBlank();
    }
    ASSERT_TRUE(cleaned) << "the assistant stands at " << assistant.GetTransform()->Position().x << ", "
                         << assistant.GetTransform()->Position().z;
    const engine::Vector3 at = assistant.GetTransform()->Position();
    const engine::Vector3 bed = farthest->GetTransform()->Position();
    EXPECT_LT(std::hypot(at.x - bed.x, at.z - bed.z), 3.0f) << "cleaned by the assistant, beside it";
}

}  // namespace
