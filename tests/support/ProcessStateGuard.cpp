/*
 * Each difference is reported as a test failure before the reset, which would otherwise wipe out
 * the evidence.
 */
#include "tests/support/ProcessStateGuard.h"

#include "engine/core/ProcessState.h"

namespace test {

void ProcessStateGuard::Check() {
    for (const std::string& line : engine::ProcessState::Differences())
        ADD_FAILURE() << "the test left process-wide state changed: " << line;
    engine::ProcessState::ResetAll();
}

}  // namespace test
