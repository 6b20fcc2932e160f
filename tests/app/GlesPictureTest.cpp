// The phones draw with OpenGL ES 3.0. The program drawn with MOTEL_GL=es must show the picture
// desktop OpenGL shows for the same seed and frames: the stage with its outlines, shadows,
// sprites and the interface's text, in the phone's shape. Both pictures come from this build, so
// a change to the looks changes both.

#include <gtest/gtest.h>

// The pictures are read back with the test's own copy of the PNG reader.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct StagePicture {
    test::ProgramRun run;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows from the top
};

class GlesPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::TestTempPath("motel-gles-picture");
        fs::remove_all(root);
        fs::create_directories(root);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Mesa's software driver keeps a few hundred bytes at exit (see ProgramRequestsTest).
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override {
        unsetenv("MOTEL_GL");
        unsetenv("MESA_GLES_VERSION_OVERRIDE");
        fs::remove_all(root);
    }

    // The stage after a few frames, on a save of its own, drawn with the OpenGL named.
    StagePicture Shoot(const std::string& api) {
        const fs::path file = root / (api + ".png");
        setenv("MOTEL_GL", api.c_str(), 1);
        // Mesa held at the phones' OpenGL ES 3.0, as the drawing tests hold it.
        if (api == "es") setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
        StagePicture picture;
        picture.run = test::RunProgram("--screenshot '" + file.string() + "' --phone --frames 20 --seed 3" +
                                       " --data-dir '" + (root / api).string() + "'");
        int channels = 0;
        if (unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3)) {
            picture.rgb.assign(data, data + picture.width * picture.height * 3);
            stbi_image_free(data);
        }
        return picture;
    }

    fs::path root;
};

TEST_F(GlesPictureTest, TheStageOnOpenGlEsIsThePictureDesktopOpenGlDraws) {
    const StagePicture desktop = Shoot("desktop");
    // No GL at all (no window can be made), or none but ES: nothing to compare with.
    if (desktop.run.status != 0 && (test::Contains(desktop.run.output, "no window could be opened") ||
                                    test::Contains(desktop.run.output, "no OpenGL 3.3 context"))) {
        GTEST_SKIP() << "no desktop OpenGL to compare with: " << desktop.run.output;
    }
    ASSERT_EQ(desktop.run.status, 0) << desktop.run.output;
    const StagePicture es = Shoot("es");
    // A machine with GL has Mesa's EGL, and with it OpenGL ES: failing to get it is a fault.
    ASSERT_EQ(es.run.status, 0) << es.run.output;
    // Two pictures from one kind of context would be the same picture too.
    EXPECT_TRUE(test::Contains(es.run.output, "drawing on OpenGL ES 3")) << es.run.output;
    EXPECT_FALSE(test::Contains(desktop.run.output, "drawing on OpenGL ES")) << desktop.run.output;
    ASSERT_EQ(es.width, desktop.width);
    ASSERT_EQ(es.height, desktop.height);
    ASSERT_FALSE(es.rgb.empty());

    // Nearly the same picture: the two rasterise the same triangles, so only pixels here and there
    // along an edge may come out a shade apart.
    int differ = 0, far = 0;
    for (std::size_t i = 0; i < es.rgb.size(); i += 3) {
        int most = 0;
        for (int k = 0; k < 3; ++k)
            most = std::max(most, std::abs(int(es.rgb[i + k]) - int(desktop.rgb[i + k])));
        differ += most > 4 ? 1 : 0;
        far += most > 48 ? 1 : 0;
    }
    const int total = es.width * es.height;
    EXPECT_LT(differ, total / 200) << differ << " of " << total << " pixels differ";
    EXPECT_LT(far, total / 1000) << far << " of " << total << " pixels differ a lot";

    // And a picture of the stage: many colours, dark outlines, light text of the interface.
    std::set<int> colours;
    int dark = 0, white = 0;
    for (std::size_t i = 0; i < es.rgb.size(); i += 3) {
        const int r = es.rgb[i], g = es.rgb[i + 1], b = es.rgb[i + 2];
        colours.insert(r << 16 | g << 8 | b);
        const int luma = (299 * r + 587 * g + 114 * b) / 1000;
        dark += luma < 60 ? 1 : 0;
        white += std::min({r, g, b}) > 235 ? 1 : 0;
    }
    EXPECT_GT(colours.size(), 300u);
    EXPECT_GT(dark, total / 200);
    EXPECT_GT(white, total / 500);
}

// A name the program does not know is refused before anything is drawn, naming the variable.
TEST_F(GlesPictureTest, AnUnknownOpenGlNameIsRefused) {
    setenv("MOTEL_GL", "gles", 1);
    const test::ProgramRun run =
        test::RunProgram("--screenshot '" + (root / "shot.png").string() + "' --frames 1 --data-dir '" +
                         (root / "data").string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(test::Contains(run.output, "MOTEL_GL is 'gles': it may be 'es', 'desktop' or empty"))
        << run.output;
    EXPECT_FALSE(fs::exists(root / "shot.png"));
}

}  // namespace
