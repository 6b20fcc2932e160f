// What the program does with requests it cannot carry out as asked: a run too long to count, a
// replay that is not a file of its own, a picture that cannot be written. And what it leaves
// behind: a recording that names the window it was made in, no save folders of killed runs.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/input/InputReplayer.h"
#include "tests/support/Program.h"

namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::RunProgram;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ProgramRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("motel-requests-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        data = root / "data";
        // Pictures are drawn off screen, display or not.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string DataDir() const { return " --data-dir '" + data.string() + "'"; }

    fs::path root;
    fs::path data;
};

TEST_F(ProgramRequestsTest, APictureThatCannotBeWrittenIsAnErrorNamingTheFile) {
    for (const char* file : {"/dev/full", "/proc/no-such-place/shot.png"}) {
        SCOPED_TRACE(file);
        const ProgramRun run = RunProgram(std::string("--screenshot '") + file + "' --frames 2" + DataDir());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(Contains(run.output, std::string("cannot write the picture ") + file)) << run.output;
        EXPECT_FALSE(Contains(run.output, "wrote")) << run.output;
    }
}

}  // namespace
