#include <gtest/gtest.h>

// The test reads the pictures back with its own copy of the PNG reader.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Desktop.h"
#include "scene/Showcase.h"
#include "tests/engine/render/gl/GlDriverLeaks.h"

namespace {

// The picture a run wrote, as RGB rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture Load(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data) {
        picture.rgb.assign(data, data + picture.width * picture.height * 3);
        stbi_image_free(data);
    }
    return picture;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::KeepGlDriversLoaded();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir = std::filesystem::temp_directory_path() / ("motel-desktop-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        engine::ProcessState::ResetAll();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    // A run of the showcase on a manual clock, as the program makes it for a screenshot.
    int Shoot(const std::filesystem::path& file, double seconds, std::uint32_t seed = 1) {
        engine::EngineSettings settings;
        settings.clock = std::make_shared<engine::ManualClock>();
        settings.seed = seed;
        engine::Engine engine(settings);
        scene::RegisterShowcase(engine);
        engine.LoadScene(scene::kShowcaseScene);
        engine::DesktopSettings desktop;
        desktop.screenshot = file;
        desktop.seconds = seconds;
        desktop.width = 320;
        desktop.height = 180;
        return engine::RunDesktop(engine, desktop);
    }

    std::filesystem::path dir;
};

TEST_F(DesktopTest, ScreenshotOfTheShowcaseIsWrittenAndRepeats) {
    ASSERT_EQ(Shoot(dir / "a.png", 0.5), 0);
    ASSERT_EQ(Shoot(dir / "b.png", 0.5), 0);
    const Picture a = Load(dir / "a.png");
    const Picture b = Load(dir / "b.png");
    ASSERT_EQ(a.width, 320);
    ASSERT_EQ(a.height, 180);
    // The same seed and the same fixed steps give the same picture, sparkles included.
    EXPECT_TRUE(a.rgb == b.rgb);
    // And it is a picture of something: far from one flat colour.
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        colours.insert(a.rgb[i] << 16 | a.rgb[i + 1] << 8 | a.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u);
}

TEST_F(DesktopTest, TimeMovesOnTheManualClockOneSixtiethAFrame) {
    engine::EngineSettings settings;
    auto clock = std::make_shared<engine::ManualClock>();
    settings.clock = clock;
    engine::Engine engine(settings);
    engine::DesktopSettings desktop;
    desktop.screenshot = dir / "frames.png";
    desktop.frames = 30;
    desktop.width = 64;
    desktop.height = 64;
    ASSERT_EQ(engine::RunDesktop(engine, desktop), 0);
    EXPECT_EQ(engine.FrameCount(), 30);
    EXPECT_NEAR(clock->Now(), 0.5, 1e-9);
    EXPECT_TRUE(std::filesystem::exists(dir / "frames.png"));
}

TEST_F(DesktopTest, NoWindowMeansExitCodeOneWithTheReason) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    engine::Engine engine(engine::EngineSettings{std::make_shared<engine::ManualClock>()});
    engine::DesktopSettings desktop;
    desktop.frames = 1;
    testing::internal::CaptureStderr();
    const int code = engine::RunDesktop(engine, desktop);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("video"), std::string::npos) << said;
}

TEST_F(DesktopTest, AnUnwritablePictureIsExitCodeOne) {
    // A folder that cannot be made, and a device that takes no byte (the write or the flush
    // fails, not the opening).
    for (const char* file : {"/proc/no-such-place/shot.png", "/dev/full"}) {
        SCOPED_TRACE(file);
        engine::Engine engine(engine::EngineSettings{std::make_shared<engine::ManualClock>()});
        engine::DesktopSettings desktop;
        desktop.screenshot = std::filesystem::path(file);
        desktop.width = 32;
        desktop.height = 32;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(engine::RunDesktop(engine, desktop), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find(std::string("cannot write the picture ") + file), std::string::npos) << said;
        EXPECT_EQ(printed.find("wrote"), std::string::npos) << printed;
    }
}

TEST_F(DesktopTest, PhoneScreenIsPortraitWithItsSafeArea) {
    engine::Engine engine(engine::EngineSettings{std::make_shared<engine::ManualClock>()});
    engine::PixelRect safe;
    int w = 0, h = 0;
    // Looked at from inside a frame, while the window is up.
    auto* probe = engine::GameObject::Create("probe");
    (void)probe;
    engine::DesktopSettings desktop;
    desktop.phone = true;
    desktop.screenshot = dir / "phone.png";
    engine.RegisterScene("probe", [&] {});
    struct Probe : engine::Component {
        engine::PixelRect* safe;
        int *w, *h;
        void Update() override {
            *safe = engine::Screen::SafeArea();
            *w = engine::Screen::Width();
            *h = engine::Screen::Height();
        }
    };
    auto* p = probe->AddComponent<Probe>();
    p->safe = &safe;
    p->w = &w;
    p->h = &h;
    ASSERT_EQ(engine::RunDesktop(engine, desktop), 0);
    ASSERT_GT(w, 0);
    EXPECT_NEAR(float(h) / float(w), 19.5f / 9.0f, 0.01f);
    EXPECT_NEAR(h - (safe.y + safe.height), 0.06f * h, 1.0f);
    EXPECT_NEAR(safe.y, 0.03f * h, 1.0f);
    const Picture picture = Load(dir / "phone.png");
    // No ads were asked for: just above the home bar, where a banner would be, the empty scene
    // shows as it does in the middle of the screen.
    auto pixel = [&](int x, int yFromBottom) {
        const int row = picture.height - 1 - yFromBottom;
        const unsigned char* p = &picture.rgb[(row * picture.width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> middle = pixel(picture.width / 2, picture.height / 2);
    for (int x : {3, picture.width / 2, picture.width - 4}) {
        for (int dy : {4, 30, 58}) {
            EXPECT_EQ(pixel(x, static_cast<int>(safe.y) + dy), middle) << "at " << x << ", " << dy;
        }
    }
}

}  // namespace
