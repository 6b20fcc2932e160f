/*
 * Checks how a resource path without an extension becomes a file in the assets folder, and what
 * happens when it cannot. Every test builds a small folder tree on disk and points the
 * application's assets path at it before asking for anything. LoadText chooses the extensions
 * itself and returns the content, while Resolve takes them from the caller and returns the file's
 * path. Both report failure as an empty optional.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

// An assets folder of our own, with a file outside it that no resource path may reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = test::TestTempPath("motel-resources");
        // Files left at this path, such as a pop.ogg, would change what the tests find. Removing a
        // folder that does not exist is no error.
        fs::remove_all(_root);
        assets = _root / "assets";
        fs::create_directories(assets / "TextAssets/Master");
        fs::create_directories(assets / "Sounds/se");
        Write(assets / "TextAssets/Master/stages.json", R"({"payload":[]})");
        Write(assets / "TextAssets/Master/notes.txt", "plain text");
        Write(assets / "Sounds/se/pop.wav", "RIFF");
        // It has an extension that LoadText does find, so an empty result for "../secret" means
        // the path was refused, not that no file matched.
        Write(_root / "secret.json", "not a resource");
        engine::Application::SetAssetsPath(assets);
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        fs::remove_all(_root);
    }
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path assets;

private:
    fs::path _root;
};

TEST_F(ResourcesTest, TextResourcesAreFoundByPathWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("TextAssets/Master/stages"), R"({"payload":[]})");
    EXPECT_EQ(Resources::LoadText("TextAssets/Master/notes"), "plain text");
}

TEST_F(ResourcesTest, WhatIsNotThereReadsAsNone) {
    struct Case {
        const char* path;
        const char* why;
    };
    for (const Case& c :
         {Case{"TextAssets/Master/missing", "no such file"},
          Case{"TextAssets/Master", "a folder is no resource"}, Case{"Sounds/se/pop", "a sound is no text"},
          Case{"", "empty"}, Case{"../secret", "outside the assets folder"},
          Case{"TextAssets/../../secret", "climbs out on the way"}, Case{"/etc/hostname", "absolute"}}) {
        EXPECT_EQ(Resources::LoadText(c.path), std::nullopt) << c.path << ": " << c.why;
    }
}

TEST_F(ResourcesTest, ResolveTriesTheExtensionsInOrder) {
    // SetUp already wrote pop.wav, so both sounds exist now and the order of the list alone
    // decides between them.
    Write(assets / "Sounds/se/pop.ogg", "OggS");
    EXPECT_EQ(Resources::Resolve("Sounds/se/pop", {".ogg", ".wav"}), assets / "Sounds/se/pop.ogg");
    EXPECT_EQ(Resources::Resolve("Sounds/se/pop", {".mp3", ".wav"}), assets / "Sounds/se/pop.wav");
    EXPECT_EQ(Resources::Resolve("Sounds/se/pop", {".mp3"}), std::nullopt);
}

}  // namespace
