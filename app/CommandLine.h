#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or a test asked for on the command line.
struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;       // stop after this much game time
    std::optional<std::uint32_t> seed;
    std::filesystem::path dataDir;    // empty: the user's data directory
    std::filesystem::path assetsDir;  // empty: found next to the program or in the source tree
    bool help = false;

    // Tools for players and testers: read what the game has stored, then exit.
    std::optional<std::string> printPref;  // the stored text of one key
    bool listPrefs = false;                // every stored key
    // A play session's input, written to a file, or read back and played frame by frame.
    std::filesystem::path recordFile;
    std::filesystem::path replayFile;

    // The desktop window.
    bool phone = false;                    // a portrait phone-shaped window with a notch and a home bar
    std::filesystem::path screenshotFile;  // write a picture of the frame at --seconds/--frames, then exit
    bool fastForward = false;              // with a screenshot: only the picture's frame is drawn
    std::string scene;                     // the scene to start in; empty: the stage
    bool skipStart = false;                // the first stage's start panel closes in its first frame

    // Simulated ads (the desktop's ad service fills them, asks for consent once); without it no
    // ad is ever shown.
    bool ads = false;

    // The bot plays, through the same pointer input a player uses; its report goes to a file.
    bool autoplay = false;
    std::filesystem::path reportFile;  // only with autoplay
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
    bool Ok() const { return error.empty(); }
};

// `args` excludes the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
