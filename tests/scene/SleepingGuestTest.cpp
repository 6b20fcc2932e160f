// A guest asleep on a bed of the shipped stage, as the player sees it: the body lies along the
// bed, head on the pillow at the headboard, all of it on top of the mattress, in each of the
// three sleeping poses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/InterfaceInput.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"
#include "game/player/HumanAnimation.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The bed's mattress (bed frame): x -0.7 .. 0.7, z -1.0 .. 1.1, its top at y 0.55; the
// headboard at -z, the pillow around z -0.75.
constexpr float kMattressHalfWidth = 0.7f;
constexpr float kMattressHead = -1.0f;
constexpr float kMattressFoot = 1.1f;
constexpr float kMattressTop = 0.55f;

class SleepingGuestTest : public test::ShippedStageTest {
protected:
    // The first guest found lying on the middle of its bed, after up to `seconds` of play.
    Customer* WaitForASleeper(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            RunFrames(1);
            for (GameObject* object : GameObject::FindGameObjectsWithTag("Customer")) {
                auto* guest = object->GetComponent<Customer>();
                if (!guest || !object->ActiveInHierarchy() || !guest->TargetBed()) continue;
                const Vector3 at = BedLocal(*guest, guest->GetTransform()->Position());
                if (Sleeping(*guest) && std::abs(at.x) < 1e-3f && std::abs(at.z) < 1e-3f) return guest;
            }
        }
        return nullptr;
    }
    static engine::Animator& Controller(Customer& guest) {
        return *guest.GetComponentInChildren<engine::Animator>(true);
    }
    static bool Sleeping(Customer& guest) {
        return Controller(guest).GetBool(HumanAnimation::IsSleepingHash);
    }
    static Vector3 BedLocal(Customer& guest, const Vector3& world) {
        return guest.TargetBed()->GetTransform()->InverseTransformPoint(world);
    }
    // Every part of the person (the leaves of its model), in the bed's frame.
    static void Parts(Transform& at, std::vector<std::pair<std::string, Vector3>>& out, Customer& guest) {
        for (Transform* child : at.Children()) {
            if (child->Children().empty()) {
                out.emplace_back(child->GetGameObject()->Name(), BedLocal(guest, child->Position()));
            } else {
                Parts(*child, out, guest);
            }
        }
    }
};

TEST_F(SleepingGuestTest, ASleeperLiesAlongItsBedHeadOnThePillowInEveryPose) {
    engine::ConnectInterfaceToInput(*engine);
    engine->LoadScene(scene::kStageScene);
    RunFrames(2);
    CloseStartPanel();
    // The first bed made up, as the character does, and a guest sent to it.
    GameObject* bedObject = GameObject::FindWithTag("Bed");
    ASSERT_NE(bedObject, nullptr);
    auto* bed = bedObject->GetComponent<Bed>();
    bed->Initialization();
    GameObject::FindWithTag("CustomerMove")->GetComponent<CustomerMove>()->SetCustomerMove(bed);
    Customer* guest = WaitForASleeper(60.0);
    ASSERT_NE(guest, nullptr) << "no guest lay down on a bed within a minute";
    Transform* model = Controller(*guest).GetTransform();

    for (int pose : {1, 2, 3}) {
        SCOPED_TRACE("Sleeping Num " + std::to_string(pose));
        guest->GetComponentInChildren<HumanAnimation>(true)->SetSleepingNum(pose);
        RunFrames(30);  // the pose blends in
        ASSERT_TRUE(Sleeping(*guest)) << "it woke up before the test was done";

        // The long axis (the person's up, feet to head) points at the headboard.
        const Vector3 up = guest->TargetBed()->GetTransform()->InverseTransformDirection(model->Up());
        EXPECT_LT(up.z, -0.97f) << "lying across or the wrong way round: " << up.x << ", " << up.y << ", "
                                << up.z;

        std::vector<std::pair<std::string, Vector3>> parts;
        Parts(*model, parts, *guest);
        ASSERT_FALSE(parts.empty());
        for (const auto& [name, at] : parts) {
            SCOPED_TRACE(name);
            EXPECT_LT(std::abs(at.x), kMattressHalfWidth);
            EXPECT_GT(at.z, kMattressHead);
            EXPECT_LT(at.z, kMattressFoot);
            EXPECT_GT(at.y, kMattressTop - 0.1f) << "sunk into the mattress";
            EXPECT_LT(at.y, kMattressTop + 0.7f)
                << "floating over the bed";  // an arm on top, lying on the side
            if (name == "Head") {
                EXPECT_NEAR(at.z, -0.7f, 0.2f) << "the head is not on the pillow";
            }
        }
    }
}

}  // namespace
