// What a physics step may take over from the last one, and when it must look again: which body
// a collider belongs to (until the hierarchy changes), and whether two colliders touch (until
// one of them moves). Each test changes just that and watches the simulation follow.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class StepUpkeepTest : public test::PhysicsFixture {};

TEST_F(StepUpkeepTest, AColliderPutUnderABodyPushesWithItAndStaysBehindWhenTakenOut) {
    auto* wall = Make("wall", Vector3(5.0f, 0.0f, 0.0f));
    AddBox(wall, Vector3(1.0f, 4.0f, 4.0f));  // its face at x = 4.5
    auto* cart = Make("cart", Vector3(0.0f, 0.0f, 0.0f));
    AddSphere(cart, 0.5f);
    auto* body = AddBody(cart, false);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    Drive(cart, [body](test::FixedDriver&) { body->SetVelocity({2.0f, 0.0f, 0.0f}); });
    // A crate standing on its own, then loaded onto the cart's front.
    auto* crate = Make("crate", Vector3(1.2f, 0.0f, 3.0f));
    AddBox(crate, Vector3(1.0f));
    RunSteps(2);
    crate->GetTransform()->SetPosition({cart->GetTransform()->Position().x + 1.2f, 0.0f, 0.0f});
    crate->GetTransform()->SetParent(cart->GetTransform(), true);

    RunSteps(150);
    EXPECT_NEAR(cart->GetTransform()->Position().x, 4.5f - 1.7f, 0.05f) << "the crate reaches the wall first";

    // Unloaded where it stands: a fixed box now, in the cart's way.
    crate->GetTransform()->SetParent(nullptr, true);
    RunSteps(100);
    EXPECT_NEAR(crate->GetTransform()->Position().x, 4.0f, 0.05f);
    EXPECT_NEAR(cart->GetTransform()->Position().x, 3.0f, 0.05f);
}

TEST_F(StepUpkeepTest, APairAtRestStaysInContactUntilOneOfThemMoves) {
    auto* bed = Make("bed", Vector3(0.0f, 0.0f, 0.0f));
    AddBox(bed, Vector3(2.0f), true);
    auto* bedProbe = Probe(bed);
    // A guest lying still: a body that keeps its place to the bit from step to step.
    auto* guest = Make("guest", Vector3(0.5f, 0.0f, 0.0f));
    AddSphere(guest, 0.25f);
    auto* body = AddBody(guest, false);
    RunSteps(5);
    EXPECT_EQ(bedProbe->heard, (std::vector<std::string>{"Enter(guest)", "Stay(guest)", "Stay(guest)",
                                                         "Stay(guest)", "Stay(guest)"}));
    bedProbe->heard.clear();

    // The bed is moved by its Transform just so far that the guest lies beside its corner:
    // their boxes still overlap, the shapes no longer touch, and the contact ends.
    bed->GetTransform()->SetPosition({0.5f - 1.2f, -1.2f, 0.0f});
    RunSteps(2);
    EXPECT_EQ(bedProbe->heard, (std::vector<std::string>{"Exit(guest)"}));
    bedProbe->heard.clear();
    bed->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
    RunSteps(1);
    EXPECT_EQ(bedProbe->heard, (std::vector<std::string>{"Enter(guest)"}));
    bedProbe->heard.clear();

    // The guest gets up and walks out under the physics.
    body->SetVelocity({10.0f, 0.0f, 0.0f});
    RunSteps(10);
    ASSERT_FALSE(bedProbe->heard.empty());
    EXPECT_EQ(bedProbe->heard.back(), "Exit(guest)");
}

}  // namespace
