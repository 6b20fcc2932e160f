// Particle effects over the real frame loop: how many particles there are as time goes on
// (rate, bursts, lifetime, the cap), stopping, the stop action that sends a pooled effect back,
// and the same particles from the same seed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleCurve;
using engine::ParticleGradient;
using engine::ParticleShape;
using engine::ParticleSimulationSpace;
using engine::ParticleStopAction;
using engine::ParticleStopBehavior;
using engine::ParticleSystem;
using engine::Vector3;

constexpr double kEighth = 0.125;  // exact in binary, so frame sums are too

class ParticleTest : public test::EngineTest {
protected:
    // An effect set up before it wakes, as a template builds one: playOnAwake then starts it
    // with these settings. Defaults here: long-lived particles, no emission.
    ParticleSystem* MakeEffect(const std::function<void(ParticleSystem&)>& configure,
                               GameObject* parent = nullptr) {
        // Holds back waking until this function returns, after configure has run. Otherwise an
        // effect with playOnAwake would start with the component's defaults.
        engine::ConstructionScope scope;
        auto* object = GameObject::Create("effect");
        if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* effect = object->AddComponent<ParticleSystem>();
        // Set before configure is called, so that a test can override them. The long lifetime
        // keeps deaths out of the counts unless a test asks for them.
        effect->rateOverTime = 0.0f;
        effect->startLifetime = 100.0f;
        configure(*effect);
        return effect;
    }
};

struct RateCase {
    float rate;
    int frames;
    double step;
    int expected;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.rate << "/s over " << c.frames << " frames of " << c.step << " s";
}

class ParticleRate : public ParticleTest, public ::testing::WithParamInterface<RateCase> {};

// At 10 a second and 60 frames a second each frame earns a sixth of a particle, so the fraction
// has to be carried from frame to frame. Rounding within each frame would give none at all.
TEST_P(ParticleRate, EmitsTheRateTimesTheTimePassed) {
    auto* effect = MakeEffect([](ParticleSystem& e) { e.rateOverTime = GetParam().rate; });
    RunFrames(GetParam().frames, GetParam().step);
    EXPECT_EQ(effect->ParticleCount(), GetParam().expected);
}

// The expected count is the whole part of rate * frames * step: 0.5 * 30 * 0.1 = 1.5 gives 1. The
// last case runs 6 s, past the end of a cycle, and still gives 10 * 24 * 0.25 = 60, so nothing is
// lost or repeated at the wrap.
INSTANTIATE_TEST_SUITE_P(Render, ParticleRate,
                         ::testing::Values(RateCase{10.0f, 60, 1.0 / 60.0, 10},  // a second at 60 frames
                                           RateCase{30.0f, 30, 1.0 / 60.0, 15}, RateCase{4.0f, 8, kEighth, 4},
                                           RateCase{0.5f, 30, 0.1, 1},          // slower than the frames
                                           RateCase{120.0f, 3, 1.0 / 60.0, 6},  // several a frame
                                           RateCase{10.0f, 24, 0.25, 60}));     // across cycles of 5 s

// expected counts every particle fired so far, since none dies within these runs.
struct BurstCase {
    bool looping;
    int frames;  // of 1/8 s
    int expected;
};

void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << (c.looping ? "looping" : "once") << ", after " << c.frames << " eighths";
}

class ParticleBursts : public ParticleTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBursts, FireAtTheirTimesOncePerCycle) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        e.duration = 1.0f;
        e.looping = GetParam().looping;
        // A burst reads as time, count, number of repeats and the interval between them.
        e.bursts = {{0.0f, 5, 1, 0.0f}, {0.5f, 3, 2, 0.25f}};  // 5 at once; 3 at 0.5 s and again at 0.75 s
    });
    RunFrames(GetParam().frames, kEighth);
    EXPECT_EQ(effect->ParticleCount(), GetParam().expected);
}

// A burst belongs to the frame that starts at its time: the one at 0.5 s is missing after 4 frames
// and there after the 5th (5 + 3 = 8), and its repeat at 0.75 s comes with the 7th (11). Looping,
// frame 9 opens the second cycle with 5 more (16), and after frame 15 both repeats have fired
// again: 11 + 5 + 3 + 3 = 22.
INSTANTIATE_TEST_SUITE_P(Render, ParticleBursts,
                         ::testing::Values(BurstCase{false, 1, 5}, BurstCase{false, 4, 5},
                                           BurstCase{false, 5, 8}, BurstCase{false, 6, 8},
                                           BurstCase{false, 7, 11}, BurstCase{false, 16, 11},
                                           BurstCase{true, 8, 11}, BurstCase{true, 9, 16},
                                           BurstCase{true, 15, 22}));

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifeAndThenTheEffectHasStopped) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        e.looping = false;
        e.duration = 0.25f;
        e.startLifetime = 0.5f;
        e.bursts = {{0.0f, 10, 1, 0.0f}};
    });
    EXPECT_TRUE(effect->IsPlaying()) << "played when it woke";
    RunFrames(1, kEighth);
    // Particles are born at age 0 and do not age in their first frame. After n frames they are (n
    // - 1) / 8 s old.
    EXPECT_EQ(effect->ParticleCount(), 10);
    RunFrames(1, kEighth);
    EXPECT_FALSE(effect->IsEmitting()) << "its one cycle is over";
    EXPECT_TRUE(effect->IsPlaying()) << "while particles are out";
    RunFrames(2, kEighth);
    EXPECT_EQ(effect->ParticleCount(), 10);
    // Four frames have run, three of which aged the particles: 3 * 0.125 = 0.375.
    for (const auto& p : effect->Particles()) EXPECT_FLOAT_EQ(p.age, 0.375f);
    // The fifth frame brings the age to 0.5, equal to the lifetime. That already counts as dead,
    // so a particle is never seen with its age at or past its lifetime.
    RunFrames(1, kEighth);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(effect->GetGameObject()->ActiveSelf()) << "no stop action asked for";
}

TEST_F(ParticleTest, RandomLifetimesEndOneByOne) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        e.startLifetime = engine::FloatRange(0.2f, 1.0f);
        e.bursts = {{0.0f, 50, 1, 0.0f}};
    });
    RunFrames(1, kEighth);
    int last = effect->ParticleCount();
    EXPECT_EQ(last, 50);
    // After these nine frames the age would be 1.125 s, beyond the longest lifetime of 1 s, so
    // none can be left.
    for (int frame = 0; frame < 9; ++frame) {
        RunFrames(1, kEighth);
        EXPECT_LE(effect->ParticleCount(), last);
        for (const auto& p : effect->Particles()) EXPECT_LT(p.age, p.lifetime);
        last = effect->ParticleCount();
    }
    EXPECT_EQ(last, 0);
}

TEST_F(ParticleTest, NoMoreThanMaxParticlesAndRoomIsMadeAsTheyDie) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        // Earns 125 particles a frame against a cap of 20, so the cap fills at once and emission
        // is always pressing against it.
        e.rateOverTime = 1000.0f;
        e.maxParticles = 20;
        e.startLifetime = 0.5f;
    });
    RunFrames(4, kEighth);
    EXPECT_EQ(effect->ParticleCount(), 20);
    RunFrames(1, kEighth);  // the first twenty die; twenty new take their place
    EXPECT_EQ(effect->ParticleCount(), 20);
    // Age 0 on all twenty shows that the dead are removed before new ones are emitted in the same
    // frame. The other way round the count would fall to 0 here.
    for (const auto& p : effect->Particles()) EXPECT_EQ(p.age, 0.0f);
}

TEST_F(ParticleTest, TheDisableStopActionSwitchesThePooledEffectOffAfterItsLastParticleAndAgainOnEveryReuse) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        e.looping = false;
        e.duration = 0.25f;
        e.startLifetime = 0.5f;
        e.bursts = {{0.0f, 3, 1, 0.0f}};
        e.stopAction = ParticleStopAction::Disable;
    });
    GameObject* object = effect->GetGameObject();
    // The second round shows that switching back on clears the finished state, so the stop action
    // fires again and not just the first time.
    for (int use = 0; use < 2; ++use) {
        RunFrames(4, kEighth);
        EXPECT_TRUE(object->ActiveSelf()) << "use " << use << ": particles still out";
        EXPECT_EQ(effect->ParticleCount(), 3);
        RunFrames(1, kEighth);
        EXPECT_FALSE(object->ActiveSelf()) << "use " << use;
        // No Play call is needed, because playOnAwake acts on every activation. The count stays 0
        // until the next frame fires the burst.
        object->SetActive(true);  // the pool hands it out again: it plays from the start
        EXPECT_TRUE(effect->IsEmitting());
        EXPECT_EQ(effect->ParticleCount(), 0);
    }
}

TEST_F(ParticleTest, TheDestroyStopActionRemovesTheObjectOnceItHasFinished) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        e.looping = false;
        e.duration = 0.125f;
        e.startLifetime = 0.25f;
        e.bursts = {{0.0f, 2, 1, 0.0f}};
        e.stopAction = ParticleStopAction::Destroy;
    });
    // A Ref can be asked whether its object still exists, whereas a plain pointer would dangle
    // once the stop action has destroyed it.
    engine::Ref<GameObject> object(effect->GetGameObject());
    RunFrames(2, kEighth);
    EXPECT_TRUE(object.IsAlive());
    // The particles reach their age of 0.25 s in the third frame; by the end of the fourth the
    // object must be gone.
    RunFrames(2, kEighth);
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(ParticleTest, TheStopActionWaitsForTheEffectsBelowIt) {
    auto* root = MakeEffect([](ParticleSystem& e) {
        e.looping = false;
        e.duration = 0.125f;
        e.startLifetime = 0.25f;
        e.bursts = {{0.0f, 1, 1, 0.0f}};
        e.stopAction = ParticleStopAction::Disable;
    });
    auto* trail = MakeEffect(
        [](ParticleSystem& e) {
            e.looping = false;
            e.duration = 0.125f;
            e.startLifetime = 1.0f;
            e.bursts = {{0.0f, 1, 1, 0.0f}};
        },
        root->GetGameObject());
    // The root's own particle died in the third frame, so from here on just the child keeps it
    // from being switched off.
    RunFrames(4, kEighth);
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_TRUE(trail->IsPlaying());
    EXPECT_TRUE(root->GetGameObject()->ActiveSelf()) << "the trail's sparkle is still out";
    // Eight frames in all: the trail's particle is 0.875 s old and still has one frame to go.
    RunFrames(4, kEighth);
    EXPECT_TRUE(root->GetGameObject()->ActiveSelf());
    RunFrames(2, kEighth);  // the trail's spark dies at 1 s; the root sees that by the next frame
    EXPECT_FALSE(root->GetGameObject()->ActiveSelf());
}

TEST_F(ParticleTest, StopEndsTheEmissionAndLetsParticlesLiveOutUnlessToldToClear) {
    int stopped = 0;
    auto* effect = MakeEffect([&](ParticleSystem& e) {
        // Exactly one particle per frame of 1/8 s, which makes the counts below easy to follow.
        e.rateOverTime = 8.0f;
        e.startLifetime = 0.5f;
        e.stopAction = ParticleStopAction::Callback;
        e.onStopped = [&] { ++stopped; };
    });
    RunFrames(4, kEighth);
    const int out = effect->ParticleCount();
    EXPECT_EQ(out, 4);
    effect->Stop();
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_TRUE(effect->IsPlaying());
    // In the fifth frame the first particle reaches 0.5 s. Had emission gone on, a new one would
    // have replaced it and the count would still be 4.
    RunFrames(1, kEighth);
    EXPECT_EQ(effect->ParticleCount(), out - 1) << "the oldest died, none came";
    // The other three were born one frame apart, so they die in the next three frames, one in
    // each.
    RunFrames(3, kEighth);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(stopped, 1);

    effect->Play();
    RunFrames(2, kEighth);
    EXPECT_EQ(effect->ParticleCount(), 2);
    // The first argument includes the effects below, as the parent and child test shows. Clearing
    // removes the particles within the call, without waiting for a frame.
    effect->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());
    RunFrames(1, kEighth);
    EXPECT_EQ(stopped, 2);
    // Further frames must not report the same stop again, although the effect stays idle
    // throughout.
    RunFrames(4, kEighth);
    EXPECT_EQ(stopped, 2) << "once per stop";
}

TEST_F(ParticleTest, PlayWhileEmittingChangesNothingAndPlayAfterAStopStartsANewCycle) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        e.duration = 1.0f;
        e.bursts = {{0.0f, 4, 1, 0.0f}};
    });
    RunFrames(2, kEighth);
    effect->Play();  // as the game does right after taking an effect from the pool
    RunFrames(2, kEighth);
    EXPECT_EQ(effect->ParticleCount(), 4);
    // Four eighths have passed since waking. Had Play restarted the effect, the clock would read
    // 0.25 and the burst would have fired twice.
    EXPECT_FLOAT_EQ(effect->PlaybackTime(), 0.5f);
    effect->Stop();
    effect->Play();
    RunFrames(1, kEighth);
    // A plain Stop keeps the four old particles, which live for 100 s, and the new cycle adds
    // four.
    EXPECT_EQ(effect->ParticleCount(), 8) << "the burst at 0 fires again";
}

TEST_F(ParticleTest, PlayAndStopReachTheEffectsBelow) {
    auto* root = MakeEffect([](ParticleSystem& e) { e.playOnAwake = false; });
    // The child must not play on waking either, or it would be emitting before the root's Play
    // could be shown to reach it.
    auto* child = MakeEffect([](ParticleSystem& e) { e.playOnAwake = false; }, root->GetGameObject());
    EXPECT_FALSE(child->IsPlaying());
    root->Play();
    EXPECT_TRUE(child->IsEmitting());
    // False limits the call to the root. The default, used two lines further on, includes the
    // children.
    root->Stop(false);
    EXPECT_TRUE(child->IsEmitting());
    root->Stop();
    EXPECT_FALSE(child->IsEmitting());
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // Each run starts the engine anew, so the random state begins from the given seed and not from
    // where the previous run left it.
    const auto run = [this](std::uint32_t engineSeed, bool autoSeed) {
        engine::EngineSettings settings;
        settings.seed = engineSeed;
        StartEngine(settings);
        auto* effect = MakeEffect([&](ParticleSystem& e) {
            e.useAutoRandomSeed = autoSeed;
            e.randomSeed = 42;
            e.rateOverTime = 20.0f;
            e.startSpeed = engine::FloatRange(1.0f, 3.0f);
            e.startSize = engine::FloatRange(0.1f, 0.4f);
            e.shape = ParticleShape::Sphere;
        });
        RunFrames(30);
        // The values are copied out because the effect belongs to this run's engine, which the
        // next run replaces.
        std::vector<float> values;
        for (const auto& p : effect->Particles())
            values.insert(values.end(), {p.position.x, p.position.y, p.size});
        return values;
    };
    const auto first = run(7, true);
    // Without this, two runs that emitted nothing would count as equal and the test would prove
    // nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(7, true), first) << "the game's seed decides";
    EXPECT_NE(run(8, true), first);
    // Both runs use randomSeed 42 and differ just in the engine's seed, which must not leak in
    // when automatic seeding is off.
    EXPECT_EQ(run(1, false), run(2, false)) << "a fixed seed ignores the game's";
}

TEST_F(ParticleTest, TimeStandingStillFreezesTheEffect) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        e.rateOverTime = 8.0f;
        e.startLifetime = 0.5f;
    });
    RunFrames(2, kEighth);
    // A copy, not a reference, so later frames cannot change what the loop below compares against.
    const auto before = effect->Particles();
    engine::Time::SetTimeScale(0.0f);
    // These frames add up to 2.5 s, five times the lifetime, so a step that ignored the time scale
    // would replace every particle.
    RunFrames(20, kEighth);
    ASSERT_EQ(effect->ParticleCount(), static_cast<int>(before.size()));
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(effect->Particles()[i].age, before[i].age);
        EXPECT_EQ(effect->Particles()[i].position, before[i].position);
    }
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindWhenTheEmitterMovesAndLocalOnesGoWithIt) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        auto* effect = MakeEffect([&](ParticleSystem& e) {
            e.simulationSpace = space;
            // With no speed and a point shape the particle is born exactly at the emitter and
            // stays put, which allows an exact comparison.
            e.startSpeed = 0.0f;
            e.shape = ParticleShape::Point;
            e.bursts = {{0.0f, 1, 1, 0.0f}};
        });
        // Moved before the first frame, so the burst fires at x = 1 and not at the origin.
        effect->GetTransform()->SetPosition({1, 0, 0});
        RunFrames(1, kEighth);
        ASSERT_EQ(effect->ParticleCount(), 1);
        effect->GetTransform()->SetPosition({5, 0, 0});
        RunFrames(1, kEighth);
        const Vector3 expected =
            space == ParticleSimulationSpace::World ? Vector3(1, 0, 0) : Vector3(5, 0, 0);
        // The stored position is relative to the emitter in local space and absolute in world
        // space. WorldPosition hides the difference, so read positions through it.
        EXPECT_EQ(effect->WorldPosition(effect->Particles()[0]), expected);
    }
}

TEST_F(ParticleTest, GravitySizeAndColourActOverEachParticlesLife) {
    auto* effect = MakeEffect([](ParticleSystem& e) {
        e.startSpeed = 0.0f;
        e.startLifetime = 1.0f;
        e.gravityModifier = 2.0f;
        e.startSize = 0.5f;
        e.startColor = Color(1, 1, 1, 1);
        // The curve scales startSize: halfway through the life it gives 0.5, so the size is 0.5 *
        // 0.5 = 0.25. The gradient works the same way on the start colour.
        e.sizeOverLifetime = ParticleCurve{{0.0f, 1.0f}, {1.0f, 0.0f}};
        e.colorOverLifetime = ParticleGradient{{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 0, 0, 0)}};
        e.bursts = {{0.0f, 1, 1, 0.0f}};
    });
    // Turned the way the effect templates are: gravity still pulls down in the world.
    effect->GetTransform()->SetLocalEulerAngles({-90, 0, 0});
    RunFrames(5, kEighth);  // born in the first frame, then four eighths old
    ASSERT_EQ(effect->ParticleCount(), 1);
    const auto& p = effect->Particles()[0];
    EXPECT_FLOAT_EQ(p.age, 0.5f);
    // The particle's velocity is kept in the emitter's own turned space, so it has to be turned
    // back before "down" can be checked.
    const Vector3 worldVelocity = effect->GetTransform()->TransformDirection(p.velocity);
    // Speed is gravity times the modifier times the age: 9.81 * 2 * 0.5 = 9.81 downwards.
    EXPECT_NEAR(worldVelocity.y, -2.0f * 9.81f * 0.5f, 1e-4f);
    EXPECT_NEAR(worldVelocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(worldVelocity.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.size, 0.25f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
}

TEST_F(ParticleTest, ConesSpreadWithinTheirAngleAroundForwardAndSpheresEmitOutwardsFromInside) {
    auto* cone = MakeEffect([](ParticleSystem& e) {
        e.shape = ParticleShape::Cone;
        e.angle = 20.0f;
        e.radius = 0.5f;
        e.startSpeed = 1.0f;
        // World space makes the stored velocities and positions directly comparable with the
        // world's up axis, despite the turned emitter.
        e.simulationSpace = ParticleSimulationSpace::World;
        e.bursts = {{0.0f, 200, 1, 0.0f}};
    });
    cone->GetTransform()->SetLocalEulerAngles({-90, 0, 0});  // as the templates stand: pointing up
    auto* ball = MakeEffect([](ParticleSystem& e) {
        e.shape = ParticleShape::Sphere;
        e.radius = 2.0f;
        e.startSpeed = 1.0f;
        e.bursts = {{0.0f, 200, 1, 0.0f}};
    });
    // After one frame the particles are at age 0, so their positions are still the ones the shape
    // gave them.
    RunFrames(1, kEighth);
    ASSERT_EQ(cone->ParticleCount(), 200);
    const float cosine = std::cos(glm::radians(20.0f));
    for (const auto& p : cone->Particles()) {
        // A direction lies within 20 degrees of up when the y of its unit vector is at least
        // cos(20), about 0.94.
        EXPECT_GE(glm::normalize(p.velocity).y, cosine - 1e-5f);
        // The cone starts from a disc of the given radius, which lies flat in x and z now that the
        // emitter points up.
        EXPECT_LE(std::hypot(p.position.x, p.position.z), 0.5f + 1e-5f);
        EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
    }
    ASSERT_EQ(ball->ParticleCount(), 200);
    for (const auto& p : ball->Particles()) {
        EXPECT_LE(glm::length(p.position), 2.0f + 1e-5f);
        // A positive dot product means the velocity leads away from the centre. The ball stands at
        // the origin, so a particle's position is also its offset from that centre.
        EXPECT_GT(glm::dot(p.velocity, p.position), 0.0f);
    }
}

TEST_F(ParticleTest, TheRenderSceneListsTheEffectsThatAreOn) {
    auto* a = MakeEffect([](ParticleSystem&) {});
    auto* b = MakeEffect([](ParticleSystem&) {});
    // Held by reference, so the second check sees the list change when the effect is switched off,
    // without asking again and without running a frame.
    const auto& listed = engine::RenderScene::Get().ParticleSystems();
    EXPECT_THAT(listed, ::testing::UnorderedElementsAre(a, b));
    a->GetGameObject()->SetActive(false);
    EXPECT_THAT(listed, ::testing::ElementsAre(b));
}

TEST(ParticleCurve, KeysAreJoinedByStraightLinesAndHeldFlatOutside) {
    const ParticleCurve curve{{0.25f, 2.0f}, {0.5f, 4.0f}, {1.0f, 0.0f}};
    // 0.375 is halfway between the keys at 0.25 and 0.5, giving (2 + 4) / 2 = 3. Times before the
    // first key read 2, and times after the last read 0.
    const std::pair<float, float> cases[] = {{0.0f, 2.0f},  {0.25f, 2.0f}, {0.375f, 3.0f}, {0.5f, 4.0f},
                                             {0.75f, 2.0f}, {1.0f, 0.0f},  {2.0f, 0.0f}};
    for (const auto& [t, expected] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(t), expected) << t;
    EXPECT_EQ(ParticleCurve{}.Evaluate(0.3f), 1.0f) << "an unset curve changes nothing";
    EXPECT_EQ(ParticleGradient{}.Evaluate(0.3f), Color::White());
}

}  // namespace
