#pragma once

// The check every test program makes after each test: the process-wide state (the screen, the
// application's folders, the log's sinks, the key-value store, the game's tables and records...)
// must be as a fresh program has it. A test that leaves any of it changed fails, with one line
// per piece naming what was left, and everything is put back so the tests after it start fresh.

#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"

namespace test {

class ProcessStateGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { Check(); }

    // Fails the running test for every piece left changed, and resets every piece.
    static void Check();
};

// Puts every piece back when it goes: for a plain test that changes process-wide state on
// purpose (loads the shipped tables, say), however it ends.
struct ResetProcessStateOnExit {
    ResetProcessStateOnExit() = default;
    ResetProcessStateOnExit(const ResetProcessStateOnExit&) = delete;
    ResetProcessStateOnExit& operator=(const ResetProcessStateOnExit&) = delete;
    ~ResetProcessStateOnExit() { engine::ProcessState::ResetAll(); }
};

}  // namespace test
