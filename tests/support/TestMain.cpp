// The main of every test program: GoogleTest's own, with the process-state check after each test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/ProcessStateGuard.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Appended after the result printer, so it runs before the printer hears of the test's end
    // and the printed result counts its failures.
    ::testing::UnitTest::GetInstance()->listeners().Append(new test::ProcessStateGuard);
    return RUN_ALL_TESTS();
}
