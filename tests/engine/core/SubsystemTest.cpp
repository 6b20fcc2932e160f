// Subsystems take their turns in the frame in the order they were added.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

class Turns : public engine::Subsystem {
public:
    Turns(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    std::function<void()> onEarlyUpdate;

    void EarlyUpdate() override {
        _log.push_back(_name + ".EarlyUpdate");
        if (onEarlyUpdate) onEarlyUpdate();
    }
    void Render() override { _log.push_back(_name + ".Render"); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

class SubsystemTest : public test::EngineTest {};

TEST_F(SubsystemTest, OneAddedDuringAnothersTurnJoinsFromTheNextTurnOn) {
    std::vector<std::string> log;
    auto* input = engine->AddSubsystem(std::make_unique<Turns>(log, "input"));
    input->onEarlyUpdate = [&] {
        // Many at once, so the list must grow while it is being walked.
        if (engine->GetSubsystem<Turns>() == input && log.size() == 1) {
            for (int i = 0; i < 16; ++i) engine->AddSubsystem(std::make_unique<Turns>(log, "audio"));
        }
    };
    RunFrames(1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "input.EarlyUpdate");
    EXPECT_EQ(log[1], "input.Render") << "the new ones wait for the next turn: " << log[1];
    EXPECT_EQ(log.size(), 2u + 16u) << "but take the frame's later turns";
}

}  // namespace
