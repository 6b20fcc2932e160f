// Every subsystem is reached the same way: X::Get() gives the running engine's one (made on
// first use, or added beforehand by the set-up code), X::Find() gives it or null.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Errors.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/storage/PrefsAutoFlush.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/draw/InterfaceDrawer.h"
#include "tests/support/EngineTest.h"

namespace {

// Runs the same checks over many unrelated subsystem classes by hiding each type behind a pair of
// functions that return plain addresses. Of builds one row per class, Subsystems holds the rows,
// and the tests loop over them against the engine that the fixture owns. A row stores functions,
// not objects, so the one table serves every test although the engine differs.
struct Access {
    const char* name;
    std::function<const void*()> get;
    std::function<const void*()> find;
    bool madeOnFirstUse;  // else the set-up code adds it with X::Add(engine, ...)
};

// Get gives a reference and Find a pointer; both become const void* so that the tests can compare
// identity by address. Building a row calls neither, so filling the table makes no subsystem.
template <class T>
Access Of(const char* name, bool madeOnFirstUse = true) {
    return {name, [] { return static_cast<const void*>(&T::Get()); },
            [] { return static_cast<const void*>(T::Find()); }, madeOnFirstUse};
}

// Row order matters to the test that expects each subsystem to be absent when its turn comes. Were
// InterfaceDrawer ahead of Layer2D, making the drawer would already have made the layer, and the
// layer's row would fail.
const std::vector<Access>& Subsystems() {
    static const std::vector<Access> all = {
        Of<engine::InputSystem>("InputSystem"),
        Of<engine::EventSystem>("EventSystem"),
        Of<engine::Layer2D>("Layer2D"),
        Of<engine::InterfaceDrawer>("InterfaceDrawer"),  // paints through the Layer2D, made first
        Of<engine::NavMeshSystem>("NavMeshSystem"),
        Of<engine::PhysicsWorld>("PhysicsWorld"),
        Of<engine::TweenManager>("TweenManager"),
        Of<engine::PrefsAutoFlush>("PrefsAutoFlush"),
        Of<engine::AudioSystem>("AudioSystem"),
        Of<engine::RenderScene>("RenderScene"),
        Of<engine::CameraSystem>("CameraSystem"),
        Of<app::Autoplay>("Autoplay", false),
        Of<engine::GlRenderer>("GlRenderer", false),
    };
    return all;
}

class SubsystemAccessTest : public test::EngineTest {};

TEST_F(SubsystemAccessTest, FindIsNullWhileNoEngineRuns) {
    // Ends the fixture's engine early, so Find has none to ask and must answer null rather than
    // throw.
    engine.reset();
    for (const Access& subsystem : Subsystems()) {
        const void* found = nullptr;
        EXPECT_NO_THROW(found = subsystem.find()) << subsystem.name;
        EXPECT_EQ(found, nullptr) << subsystem.name;
    }
}

TEST_F(SubsystemAccessTest, GetMakesItOnFirstUseOrNeedsItAddedAndFindNeverMakesIt) {
    for (const Access& subsystem : Subsystems()) {
        // Must come before get(), which would make the subsystem and hide an early one.
        EXPECT_EQ(subsystem.find(), nullptr) << subsystem.name << " is there before anybody used it";
        if (subsystem.madeOnFirstUse) {
            const void* made = subsystem.get();
            EXPECT_NE(made, nullptr) << subsystem.name;
            EXPECT_EQ(subsystem.find(), made) << subsystem.name;
            EXPECT_EQ(subsystem.get(), made) << subsystem.name << ": a second one";
        } else {
            EXPECT_THROW(subsystem.get(), engine::MisuseError) << subsystem.name << " was never added";
            // The failed Get must leave nothing half-added behind.
            EXPECT_EQ(subsystem.find(), nullptr) << subsystem.name;
        }
    }
}

TEST_F(SubsystemAccessTest, TheBotIsAddedOnceByTheSetUpAndThenReachedLikeTheOthers) {
    app::Autoplay& bot = app::Autoplay::Add(*engine, 7);
    EXPECT_EQ(&app::Autoplay::Get(), &bot);
    EXPECT_EQ(app::Autoplay::Find(), &bot);
    EXPECT_EQ(&app::Autoplay::Add(*engine, 8), &bot) << "a second call gives the bot already there";
    // Still the first seed: the second Add, with 8, neither replaced nor reseeded the bot.
    EXPECT_EQ(bot.Report().seed, 7u);
    // Adding it connects the interface to the input, so its taps reach the buttons.
    EXPECT_NE(engine::InputSystem::Find(), nullptr);
    // Find makes nothing, and this test never asks for either system itself, so their presence
    // shows that Add made them.
    EXPECT_NE(engine::EventSystem::Find(), nullptr);
}

}  // namespace
