// The short-lived effects: the dissolve, the self-destroying one-offs, the spin, the random
// heading of props and the mown pieces that fly to the character.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/DissolveGhost.h"
#include "game/effects/DissolveScript.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/ItemRotate.h"
#include "game/effects/RandomRota.h"
#include "game/effects/RealMowingEffect.h"
#include "game/effects/SelfDestroyTimer.h"
#include "tests/game/player/PlayerStage.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kStep = 0.05;  // frames whose sums stay exact enough to read a value off

// Makes the object on its own first and then hangs it under the parent. The child is returned, so
// a caller can add components or set its place in the same expression.
GameObject* Child(GameObject& parent, const char* name) {
    GameObject* child = GameObject::Create(name);
    child->GetTransform()->SetParent(parent.GetTransform(), false);
    return child;
}

// --- the dissolve ---

class DissolveScriptTest : public test::EngineTest {
protected:
    // A guest's look: a body and a head sharing one material, and sparks on a child.
    DissolveScript* MakeDissolving(float start, float end, float delay) {
        // While this scope is open the object does not wake, so the three values below are in
        // place before the component first sees them. Setting them after the scope would test a
        // component that woke with its defaults.
        engine::ConstructionScope building;
        GameObject* root = GameObject::Create("Guest");
        for (const char* part : {"Body", "Head"}) {
            // Both renderers get the same material object. That lets a test tell a change to each
            // renderer's own material from a change to the shared one, which would reach
            // everything else that uses it.
            Child(*root, part)->AddComponent<engine::MeshRenderer>(skinMaterial);
        }
        sparks = Child(*root, "Sparks")->AddComponent<engine::ParticleSystem>();
        // With playing on waking turned off, IsPlaying can turn true only through the launch,
        // which is what the tests read it for.
        sparks->playOnAwake = false;
        auto* dissolve = root->AddComponent<DissolveScript>();
        dissolve->startDissolveValue = start;
        dissolve->endDissolveValue = end;
        dissolve->delay = delay;
        return dissolve;
    }
    // What each part's own material says.
    std::vector<float> Values(DissolveScript& dissolve) const {
        std::vector<float> values;
        for (auto* renderer : dissolve.GetComponentsInChildren<engine::MeshRenderer>()) {
            values.push_back(renderer->GetMaterial()->GetFloat(DissolveScript::kDissolveProperty));
        }
        return values;
    }
    void ExpectAll(DissolveScript& dissolve, float value, float tolerance, const char* when) {
        const std::vector<float> values = Values(dissolve);
        // The count guards the loop below, which would pass without checking anything on an empty
        // list. A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_EQ(values.size(), 2u);
        for (float v : values) {
            // A tolerance of zero asks for the exact float, for the start and end values that must
            // be hit precisely. Values part way are built from summed frame times and need a small
            // margin.
            if (tolerance == 0.0f) {
                EXPECT_EQ(v, value) << when;
            } else {
                EXPECT_NEAR(v, value, tolerance) << when;
            }
        }
    }

    std::shared_ptr<engine::Material> skinMaterial = std::make_shared<engine::Material>("Lit", "GuestSkin");
    engine::ParticleSystem* sparks = nullptr;
};

TEST_F(DissolveScriptTest, RunsFromTheStartValueToExactlyTheEndValueOverItsDelay) {
    struct Case {
        float start, end, delay;
    };
    // One run rises, one falls and one begins and ends inside the 0 to 1 range, so neither a fixed
    // direction nor fixed limits would pass all three.
    const Case cases[] = {{0.0f, 1.0f, 0.5f}, {1.0f, 0.2f, 1.0f}, {0.1f, 0.7f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " over " << c.delay << " s");
        DissolveScript* dissolve = MakeDissolving(c.start, c.end, c.delay);
        RunFrames(3, kStep);
        ExpectAll(*dissolve, c.start, 0.0f, "whole until launched");
        EXPECT_FALSE(sparks->IsPlaying());
        EXPECT_FALSE(skinMaterial->HasFloat(DissolveScript::kDissolveProperty))
            << "the shared material stays as the template made it";

        dissolve->LaunchDissolve();
        EXPECT_TRUE(dissolve->action);
        EXPECT_TRUE(sparks->IsPlaying()) << "the sparks go with the launch";
        // Rounded rather than cut off, since the division may land a hair under a whole number.
        // The three delays give 10, 20 and 6 frames.
        const int frames = static_cast<int>(std::lround(c.delay / kStep));
        RunFrames(frames / 2, kStep);
        // All three frame counts are even, so the share is one half and the expected values are
        // 0.5, 0.6 and 0.4. For the falling case that is 1 + (0.2 - 1) * 0.5 = 0.6.
        const float share = static_cast<float>(frames / 2) / static_cast<float>(frames);
        ExpectAll(*dissolve, c.start + (c.end - c.start) * share, 1e-4f, "part way");
        EXPECT_TRUE(dissolve->action);
        // The remainder is taken by subtraction, so both parts add up to the whole delay even if a
        // new case has an odd number of frames. The last of these frames must both write the end
        // value and clear action.
        RunFrames(frames - frames / 2, kStep);
        ExpectAll(*dissolve, c.end, 0.0f, "at the end, exactly");
        EXPECT_FALSE(dissolve->action);
        RunFrames(10, kStep);
        ExpectAll(*dissolve, c.end, 0.0f, "and it stays there");
        // The cases share one engine, so each guest is removed and a frame run for the removal
        // before the next is built. The sparks pointer is stale from here until MakeDissolving
        // sets it again.
        engine::Destroy(dissolve->GetGameObject());
        RunFrames(1, kStep);
    }
}

TEST_F(DissolveScriptTest, ALaunchAgainStartsOverFromTheStartValue) {
    DissolveScript* dissolve = MakeDissolving(0.0f, 1.0f, 1.0f);
    RunFrames(1, kStep);
    dissolve->LaunchDissolve();
    // 14 frames of 0.05 s are 0.7 s of a one-second run from 0 to 1, hence 0.7.
    RunFrames(14, kStep);
    ExpectAll(*dissolve, 0.7f, 1e-4f, "well under way");

    dissolve->LaunchDissolve();
    // No frame has run since the second launch, so LaunchDissolve itself must write the start
    // value instead of leaving it to the next update.
    ExpectAll(*dissolve, 0.0f, 0.0f, "back to the start at once");
    // 4 frames give 0.2 on the new run; had the first run carried on, the value would be near 0.9.
    // The 16 frames after that complete the 20 that a whole delay takes.
    RunFrames(4, kStep);
    ExpectAll(*dissolve, 0.2f, 1e-4f, "and a whole delay to go again");
    RunFrames(16, kStep);
    ExpectAll(*dissolve, 1.0f, 0.0f, "done a second after the second launch");
}

TEST_F(DissolveScriptTest, NoDelayJumpsToTheEndValue) {
    // With a delay of zero, the elapsed time divided by the delay has no usable value, so the
    // component must reach the end value without relying on that share.
    DissolveScript* dissolve = MakeDissolving(0.0f, 0.8f, 0.0f);
    RunFrames(1, kStep);
    dissolve->LaunchDissolve();
    RunFrames(1, kStep);
    ExpectAll(*dissolve, 0.8f, 0.0f, "one frame after the launch");
    EXPECT_FALSE(dissolve->action);
}

TEST_F(DissolveScriptTest, ALaunchBeforeTheFirstFrameIsNotUndoneByTheStart) {
    // A ghost launched the moment it is made.
    DissolveScript* dissolve = MakeDissolving(0.0f, 1.0f, 0.5f);
    // No frame has run yet, so any first-frame setup comes after this launch. If that setup wrote
    // the start value again or cleared the run, the check after 5 frames, 0.25 s of 0.5 s, would
    // not find 0.5.
    dissolve->LaunchDissolve();
    EXPECT_TRUE(sparks->IsPlaying());
    RunFrames(5, kStep);
    ExpectAll(*dissolve, 0.5f, 1e-4f, "half way after a quarter second");
}

// --- the melting copy a leaving guest leaves behind ---

class DissolveGhostTest : public test::EngineTest {
protected:
    // A guest in its pool: a body and a hat on show, a hidden prop, at a place of its own.
    GameObject* MakeGuest() {
        engine::ConstructionScope building;
        GameObject* pool = GameObject::Create("CustomerPool");
        GameObject* guest = Child(*pool, "Customer1(Clone)");
        // The guest stands away from the origin and the body is offset and scaled below it. A copy
        // that took local values for world ones would therefore end up in the wrong place.
        guest->GetTransform()->SetPosition(Vector3(3.0f, 0.0f, -2.0f));
        GameObject* body = Child(*guest, "Body");
        body->GetTransform()->SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        body->GetTransform()->SetLocalScale(Vector3(0.5f, 2.0f, 0.5f));
        // All three parts carry a mesh and a renderer, so the umbrella differs from the others
        // only in being switched off below. Its absence from the ghost can then have no other
        // cause.
        for (GameObject* part : {body, Child(*guest, "Hat"), Child(*guest, "Umbrella")}) {
            part->AddComponent<engine::MeshFilter>(mesh);
            part->AddComponent<engine::MeshRenderer>(skin);
        }
        guest->GetTransform()->Find("Umbrella")->GetGameObject()->SetActive(false);
        // 0.4 s is 8 frames of kStep; the frame counts in the melting test are worked out from it.
        guest->AddComponent<DissolveGhost>()->dissolveTime = 0.4f;
        return guest;
    }
    static std::vector<GameObject*> Ghosts() {
        std::vector<GameObject*> ghosts;
        // Looks through every object in the engine, because a ghost is not under the guest or its
        // pool. The match is on the full name, the guest's own name followed by " Ghost", so
        // renaming the guest in MakeGuest means changing it here too.
        for (GameObject* object : engine::Engine::Current().AllObjects()) {
            if (object->Name() == "Customer1(Clone) Ghost") ghosts.push_back(object);
        }
        return ghosts;
    }

    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>("Box");
    std::shared_ptr<engine::Material> skin = std::make_shared<engine::Material>("Lit", "GuestSkin");
};

TEST_F(DissolveGhostTest, ALeavingGuestLeavesAMeltingCopyOfWhatWasOnShowThatEndsItself) {
    GameObject* guest = MakeGuest();
    // The guest has to be on show for some frames first: one switched off before its first frame
    // leaves no ghost, as the next test shows.
    RunFrames(3, kStep);
    ASSERT_TRUE(Ghosts().empty());

    // The ghost is looked for right after this call with no frame between, so it must be made
    // while the guest is being switched off.
    guest->SetActive(false);
    EXPECT_FALSE(guest->ActiveSelf()) << "the guest itself is off at once, as the rules have it";
    const std::vector<GameObject*> ghosts = Ghosts();
    ASSERT_EQ(ghosts.size(), 1u);
    // A Ref turns false once its object is destroyed, which the last check on the ghost needs. The
    // plain pointer in the list would be left dangling by then.
    engine::Ref<GameObject> ghost(ghosts[0]);
    EXPECT_EQ(ghost->GetTransform()->Parent(), nullptr) << "not in the pool";
    const auto parts = ghost->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_EQ(parts.size(), 2u) << "the body and the hat, not the hidden umbrella";
    // The first part is taken to be the body because MakeGuest adds it before the hat. Changing
    // that order would make the place and scale checks below look at the wrong part.
    const engine::Transform* body = parts[0]->GetTransform();
    // The guest at (3, 0, -2) plus the body's offset of (0, 1, 0) gives (3, 1, -2). Neither guest
    // nor pool is scaled, so the body's own scale is also its world scale.
    EXPECT_NEAR(glm::length(body->Position() - Vector3(3.0f, 1.0f, -2.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(body->LossyScale() - Vector3(0.5f, 2.0f, 0.5f)), 0.0f, 1e-5f);
    EXPECT_EQ(parts[0]->GetComponent<engine::MeshFilter>()->sharedMesh, mesh);
    EXPECT_EQ(ghost->GetComponentsInChildren<engine::Collider>().size(), 0u) << "a look, nothing to touch";

    auto* dissolve = ghost->GetComponent<DissolveScript>();
    ASSERT_NE(dissolve, nullptr);
    // The test never launches the dissolve, so a value of 0.5 after 4 frames, 0.2 s of 0.4 s, also
    // shows that the ghost came already launched.
    RunFrames(4, kStep);
    EXPECT_NEAR(parts[0]->GetMaterial()->GetFloat(DissolveScript::kDissolveProperty), 0.5f, 1e-4f);
    EXPECT_FALSE(skin->HasFloat(DissolveScript::kDissolveProperty)) << "the guest's own look is untouched";
    // That makes 10 frames, 0.5 s in all, so the ghost may outlast its 0.4 s melt by no more than
    // about 0.1 s.
    RunFrames(6, kStep);
    EXPECT_FALSE(ghost) << "gone soon after it has melted";

    // Back from the pool and away again: a ghost each time.
    guest->SetActive(true);
    RunFrames(2, kStep);
    guest->SetActive(false);
    // The first ghost was already gone, so the one counted here comes from the second leaving.
    EXPECT_EQ(Ghosts().size(), 1u);
}

TEST_F(DissolveGhostTest, NoCopyWhenThePoolFillsTheStageUnloadsOrAParentGoesOff) {
    // Made and put straight into the pool, before it ever played.
    GameObject* fresh = MakeGuest();
    // Switched off before any frame has run, which is what sets this apart from a guest that
    // leaves after being seen.
    fresh->SetActive(false);
    RunFrames(2, kStep);
    EXPECT_TRUE(Ghosts().empty()) << "filling the pool";

    GameObject* guest = MakeGuest();
    RunFrames(2, kStep);
    // Only the pool is switched off. The guest's own switch stays on although it is no longer
    // active in the scene, and the component has to tell this from the guest itself leaving.
    guest->GetTransform()->Parent()->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Ghosts().empty()) << "the pool switched off";
    // The guest is put back on show for a frame before the pool is destroyed; otherwise it would
    // already be off and the destruction would have nothing to prove.
    guest->GetTransform()->Parent()->GetGameObject()->SetActive(true);
    RunFrames(1, kStep);
    engine::Destroy(guest->GetTransform()->Parent()->GetGameObject());
    RunFrames(1, kStep);
    EXPECT_TRUE(Ghosts().empty()) << "destroyed with the stage";
}

// --- the timer that ends a one-off ---

class SelfDestroyTimerTest : public test::EngineTest {
protected:
    engine::Ref<GameObject> MakeOneOff(float destroyTime) {
        engine::ConstructionScope building;
        // The holder is there to give the effect a parent that can be switched off without
        // touching the effect's own switch.
        GameObject* holder = GameObject::Create("Holder");
        GameObject* effect = Child(*holder, "Ghost");
        effect->AddComponent<SelfDestroyTimer>()->destroyTime = destroyTime;
        return effect;
    }
};

TEST_F(SelfDestroyTimerTest, DestroysItsObjectOnTimeWhetherOrNotItWasSwitchedOff) {
    enum class Meanwhile { Nothing, ObjectOff, ParentOff, ComponentOff };
    // Each way of switching off gets a new effect and the same timing, so the wait must run on
    // through all of them. The trace shows the number of the enumerator, from 0 for Nothing to 3
    // for ComponentOff.
    for (Meanwhile meanwhile :
         {Meanwhile::Nothing, Meanwhile::ObjectOff, Meanwhile::ParentOff, Meanwhile::ComponentOff}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        engine::Ref<GameObject> effect = MakeOneOff(1.0f);
        RunFrames(8, kStep);  // 0.4 s into the wait, which began with the first frame
        switch (meanwhile) {
            case Meanwhile::Nothing:
                break;
            case Meanwhile::ObjectOff:
                effect->SetActive(false);
                break;
            case Meanwhile::ParentOff:
                effect->GetTransform()->Parent()->GetGameObject()->SetActive(false);
                break;
            case Meanwhile::ComponentOff:
                effect->GetComponent<SelfDestroyTimer>()->SetEnabled(false);
                break;
        }
        // With the 8 frames before, this makes 19, one short of the 20 that fill a second. Two
        // more make 21, so the end is pinned to within a frame on either side.
        RunFrames(11, kStep);
        EXPECT_TRUE(effect) << "still there at 0.95 s";
        RunFrames(2, kStep);
        EXPECT_FALSE(effect) << "gone after its second";
    }
}

TEST_F(SelfDestroyTimerTest, GameTimeStandingStillHoldsTheWait) {
    engine::Ref<GameObject> effect = MakeOneOff(0.5f);
    // One frame at normal speed lets the wait begin before time is stopped. The 40 frames that
    // follow would be 2 s, four times the wait, if they counted.
    RunFrames(1, kStep);
    engine->SetTimeScale(0.0f);
    RunFrames(40, kStep);
    EXPECT_TRUE(effect);
    engine->SetTimeScale(1.0f);
    RunFrames(11, kStep);
    EXPECT_FALSE(effect);
}

// --- the spin ---

class ItemRotateTest : public test::EngineTest {};

TEST_F(ItemRotateTest, TurnsTheSameAngleEverySecondWhateverTheFrameRate) {
    struct Case {
        Vector3 perSecond;
        double frameStep;
    };
    // The same turn per second is tried at different frame rates, so an angle added per frame
    // without regard to its length fails. At 60 frames a second, 90 degrees is 1.5 a frame; at 30
    // it is 3.
    const Case cases[] = {
        {{0.0f, 90.0f, 0.0f}, 1.0 / 60.0}, {{0.0f, 90.0f, 0.0f}, 1.0 / 30.0},
        {{0.0f, 90.0f, 0.0f}, 1.0 / 24.0}, {{60.0f, 0.0f, 0.0f}, 1.0 / 60.0},
        {{60.0f, 0.0f, 0.0f}, 1.0 / 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.perSecond.y << " at " << 1.0 / c.frameStep << " fps");
        // Tilted and turned on its parent, so "about its own axes" shows.
        const engine::Quaternion tilt = engine::Euler(0.0f, 120.0f, 30.0f);
        GameObject* item;
        {
            engine::ConstructionScope building;
            GameObject* stack = GameObject::Create("Stack");
            stack->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
            item = Child(*stack, "Package");
            item->GetTransform()->SetLocalRotation(tilt);
            item->AddComponent<ItemRotate>()->rotateVector3 = c.perSecond;
        }
        // Rounds to 60, 30 or 24 frames, one second in each case, so the total turn equals the
        // per-second angles.
        RunFrames(static_cast<int>(std::lround(1.0 / c.frameStep)), c.frameStep);
        // Multiplying on the right turns about the item's own tilted axes; on the left it would be
        // the parent's. Each case turns about a single axis, so the many small turns add up to
        // this one large turn.
        const engine::Quaternion expected = tilt * engine::Euler(c.perSecond);
        const engine::Quaternion turned = item->GetTransform()->LocalRotation();
        // Compares where the two rotations send each axis rather than their components, since a
        // quaternion and its negative are the same rotation.
        for (const Vector3& axis : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}) {
            EXPECT_NEAR(glm::length(turned * axis - expected * axis), 0.0f, 2e-3f);
        }
        engine::Destroy(item->GetTransform()->Parent()->GetGameObject());
        RunFrames(1);
    }
}

// --- the random heading of props ---

class RandomRotaTest : public test::EngineTest {
protected:
    // A row of fence posts, each put down at a slant the heading must replace.
    std::vector<GameObject*> MakeRow(int count) {
        std::vector<GameObject*> posts;
        for (int i = 0; i < count; ++i) {
            engine::ConstructionScope building;
            GameObject* post = GameObject::Create("Post");
            post->GetTransform()->SetPosition(Vector3(static_cast<float>(i), 0.0f, 3.0f));
            // The slant on x and z gives the upright check something to catch: a component that
            // set only the y angle would leave the post leaning.
            post->GetTransform()->SetLocalEulerAngles(Vector3(10.0f, 0.0f, 5.0f));
            post->AddComponent<RandomRota>();
            posts.push_back(post);
        }
        return posts;
    }
    static std::vector<float> Headings(const std::vector<GameObject*>& posts) {
        std::vector<float> headings;
        for (GameObject* post : posts) headings.push_back(post->GetTransform()->LocalEulerAngles().y);
        return headings;
    }
};

TEST_F(RandomRotaTest, EachPropFacesItsOwnWayAboutTheUprightOnly) {
    const std::vector<GameObject*> posts = MakeRow(8);
    RunFrames(1);
    std::set<float> distinct;
    for (GameObject* post : posts) {
        const Vector3 up = post->GetTransform()->Up();
        EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "stands upright: no x or z turn";
        const float heading = post->GetTransform()->LocalEulerAngles().y;
        EXPECT_GE(heading, 0.0f);
        EXPECT_LT(heading, 360.0f);
        // Rounded to whole degrees so that tiny differences do not count as separate headings.
        // Asking for 6 of 8 leaves room for a chance match or two.
        distinct.insert(std::round(heading));
    }
    EXPECT_GE(distinct.size(), 6u) << "not all the same way";
}

TEST_F(RandomRotaTest, LeavesTheGamesRandomStreamAloneAndRepeatsForASeed) {
    // The two generators are seeded apart: this one stands for the game's draws, the next for the
    // headings. A prop that drew from the wrong one would fail one of the checks below.
    engine::Random::InitState(77);
    EffectRandom::InitState(5);
    // The row is built and given its frame inside the lambda, so the headings are read only after
    // the props have turned.
    const std::vector<float> first = Headings([&] {
        auto row = MakeRow(5);
        RunFrames(1);
        return row;
    }());
    const float drawnAfter = engine::Random::Value();
    // Seeding again and drawing once gives the first number for this seed. It matches the number
    // drawn after the row only if the props took none in between.
    engine::Random::InitState(77);
    EXPECT_EQ(engine::Random::Value(), drawnAfter) << "the game's next number is as if no prop had turned";

    EffectRandom::InitState(5);
    auto again = MakeRow(5);
    RunFrames(1);
    EXPECT_EQ(Headings(again), first) << "the same seed, the same headings";
}

// --- the mown pieces ---

class RealMowingEffectTest : public test::PlayerStageTest {
protected:
    RealMowingEffect* MakeMower() {
        engine::ConstructionScope building;
        auto* mower = GameObject::Create("Mower")->AddComponent<RealMowingEffect>();
        // The template carries a name and a function that builds the piece. Copies show up as
        // "Ear(Clone)", the name the test searches for.
        mower->earTemplate = engine::Template(
            "Ear", [](GameObject& root) { Child(root, "Blade")->AddComponent<engine::MeshRenderer>(); });
        return mower;
    }
    Vector3 Backpack() const { return player->backpackContainer->GetTransform()->Position(); }
};

TEST_F(RealMowingEffectTest, EachPieceFliesToTheBackpackAndIsGoneOnArrival) {
    RealMowingEffect* mower = MakeMower();
    Run(0.02);
    // Seeded after the stage has run, and no frame runs until the comparison draw below, so only
    // Play could use up a number in between.
    engine::Random::InitState(41);
    const Vector3 cut = test::kPlayerStart + Vector3(2.5f, 0.0f, 1.0f);

    // Held as Refs so that each can be asked later whether its piece still exists.
    std::vector<engine::Ref<GameObject>> pieces;
    std::vector<Vector3> headings;
    for (int i = 0; i < 3; ++i) {
        mower->Play(cut);
        GameObject* piece = nullptr;
        // The test gets no handle from Play, so it searches all objects for a piece by name that
        // is not yet in the list. If Play reused an earlier piece, nothing new would be found and
        // the assertion after the loop would stop the test.
        for (GameObject* object : engine->AllObjects()) {
            if (object->Name() == "Ear(Clone)" &&
                std::none_of(pieces.begin(), pieces.end(), [&](const auto& p) { return p == object; })) {
                piece = object;
            }
        }
        ASSERT_NE(piece, nullptr) << "a fresh copy for each play";
        pieces.emplace_back(piece);
        EXPECT_NEAR(glm::length(piece->GetTransform()->Position() - cut), 0.0f, 1e-4f) << "starts where cut";
        const Vector3 forward = piece->GetTransform()->Forward();
        EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "pointed across the floor";
        headings.push_back(forward);
    }
    // The two gaps are added, so the check fails only when all three headings are nearly the same;
    // two alike by chance still pass.
    EXPECT_GT(glm::length(headings[0] - headings[1]) + glm::length(headings[1] - headings[2]), 0.01f)
        << "each its own way";
    const float drawnAfter = engine::Random::Value();
    engine::Random::InitState(41);
    EXPECT_EQ(engine::Random::Value(), drawnAfter) << "the pieces' headings are not the game's draws";

    // Taken before the flight as the distance to beat. Later distances use the backpack's position
    // at that time, as Backpack reads it anew on each call.
    const float startGap = glm::length(cut - Backpack());
    Run(0.1);
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece) << "still on its way";
        EXPECT_LT(glm::length(piece->GetTransform()->Position() - Backpack()), startGap);
    }
    // With the 0.1 s before, 0.24 s have passed, which leaves 0.04 s after the flight for the
    // piece to be removed.
    Run(0.14);  // the flight takes 0.2 s
    for (const auto& piece : pieces) EXPECT_FALSE(piece) << "destroyed on arrival, not pooled";
    EXPECT_EQ(GameObject::Find("Ear(Clone)"), nullptr);
}

}  // namespace
