/*
 * Turns the program's arguments into an Options value or a single error text. One table holds, for
 * each option, its spelling, the placeholder of its value, its help line and a function that
 * checks and stores the value. The parser looks arguments up in that table and the usage text is
 * printed from it, so an option added there is both understood and listed. Parsing runs left to
 * right and stops at the first bad argument; options that exclude or need one another are compared
 * only after the last argument has been read.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace app {
namespace {

// One row of the option table. Whether `argument` is null decides how the parser treats the
// option: with a placeholder a value is demanded, without one an inline value is refused.
struct OptionRule {
    const char* name;
    const char* argument;  // nullptr for a switch
    const char* help;
    // Gets an empty string for a switch. Each rule stores into the options only after its checks
    // have passed, and its error text reaches ParseResult unchanged.
    std::function<std::string(Options&, const std::string&)> apply;  // returns an error or ""
};

// The longest run the command line takes: far beyond any session, and small enough that the
// frame counter and the clock's 1/60 s steps stay exact over the whole of it.
constexpr std::int64_t kMaxWholeSeconds = 1'000'000'000;
constexpr double kMaxSeconds = static_cast<double>(kMaxWholeSeconds);
// 60,000,000,000 does not fit in 32 bits; the product is exact because kMaxWholeSeconds is already
// 64 bits wide. The help line of --frames spells this number out by hand and has to change with
// it.
constexpr std::int64_t kMaxFrames = kMaxWholeSeconds * 60;
// Worded by hand from kMaxWholeSeconds, so it must be changed together with it.
constexpr const char* kMaxTimeText = "about 31 years";

// "Whole" refers to the text, not the number: it serves doubles too, and succeeds only when every
// character was used. "12x" stops at the x and fails, as do an empty text, a leading space or plus
// sign, and a number too large for T. After a failure `out` may still have been written ("12x"
// leaves 12), so callers parse into a local first.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid. Its order is the order of the help text.
const std::vector<OptionRule>& OptionTable() {
    static const std::vector<OptionRule> table = {
        {"--headless", nullptr, "run without a window or sound (tests, servers, autoplay)",
         [](Options& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "run N frames (at most 60000000000), then exit 0",
         [](Options& o, const std::string& value) {
             std::int64_t frames = 0;
             // "-5" parses, since the type is signed, and is refused by the second test. A number
             // beyond 64 bits fails to parse and gets this message, not the one about the limit.
             if (!ParseWhole(value, frames) || frames < 0) {
                 return "--frames needs a whole number of frames (0 or more), got '" + value + "'";
             }
             if (frames > kMaxFrames) {
                 return "--frames takes at most " + std::to_string(kMaxFrames) + " frames (" + kMaxTimeText +
                        " at 60 frames a second), got '" + value + "'";
             }
             o.frames = frames;
             return std::string();
         }},
        {"--seconds", "S", "run S seconds of game time (at most 1e9), then exit 0",
         [](Options& o, const std::string& value) {
             double seconds = 0.0;
             // from_chars accepts "inf" and "nan" for a double. NaN compares false with
             // everything, so without the isfinite test it would pass both range checks.
             if (!ParseWhole(value, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
                 return "--seconds needs a number of seconds (0 or more), got '" + value + "'";
             }
             if (seconds > kMaxSeconds) {
                 // The integer constant is printed because std::to_string of the double would add
                 // six decimals.
                 return "--seconds takes at most " + std::to_string(kMaxWholeSeconds) + " seconds (" +
                        kMaxTimeText + "), got '" + value + "'";
             }
             o.seconds = seconds;
             return std::string();
         }},
        {"--seed", "N", "seed of the game's random numbers (same seed, same game)",
         [](Options& o, const std::string& value) {
             std::uint32_t seed = 0;
             // The unsigned 32-bit type sets the range by itself: "-1" and "4294967296" both fail
             // to parse.
             if (!ParseWhole(value, seed)) {
                 return "--seed needs a whole number from 0 to 4294967295, got '" + value + "'";
             }
             o.seed = seed;
             return std::string();
         }},
        {"--data-dir", "DIR", "where saves live (default: the user's data directory; --autoplay: a new one)",
         [](Options& o, const std::string& value) {
             // "--data-dir=" arrives here as an empty value. An empty path in Options means the
             // default, so storing it would silently ignore the request.
             if (value.empty()) return std::string("--data-dir needs a folder");
             o.dataDir = value;
             return std::string();
         }},
        {"--assets", "DIR", "where the game's assets are (default: next to the program or the source tree)",
         [](Options& o, const std::string& value) {
             if (value.empty()) return std::string("--assets needs a folder");
             o.assetsDir = value;
             return std::string();
         }},
        {"--print-pref", "KEY", "print the stored text of KEY and exit (2 when there is none)",
         [](Options& o, const std::string& value) {
             if (value.empty()) return std::string("--print-pref needs a key");
             o.printPref = value;
             return std::string();
         }},
        {"--list-prefs", nullptr, "list the stored keys and exit",
         [](Options& o, const std::string&) {
             o.listPrefs = true;
             return std::string();
         }},
        {"--record", "FILE", "write this session's input and screen size to FILE (to report a bug)",
         [](Options& o, const std::string& value) {
             if (value.empty()) return std::string("--record needs a file");
             o.recordFile = value;
             return std::string();
         }},
        {"--replay", "FILE",
         "play the input recorded in FILE (a regular file, at most 64 MiB) instead of the player's",
         [](Options& o, const std::string& value) {
             if (value.empty()) return std::string("--replay needs a file");
             o.replayFile = value;
             return std::string();
         }},
        {"--phone", nullptr, "open a phone-shaped window (portrait, notch, home bar)",
         [](Options& o, const std::string&) {
             o.phone = true;
             return std::string();
         }},
        {"--ads", nullptr,
         "show simulated ads (banner, an interstitial every 2 minutes, consent asked once); none without it",
         [](Options& o, const std::string&) {
             o.ads = true;
             return std::string();
         }},
        {"--screenshot", "FILE", "write a PNG of the frame at --seconds S (or --frames N) and exit",
         [](Options& o, const std::string& value) {
             if (value.empty()) return std::string("--screenshot needs a file");
             o.screenshotFile = value;
             return std::string();
         }},
        {"--fast-forward", nullptr,
         "with --screenshot: play undrawn up to the picture's frame, as fast as headless (same picture)",
         [](Options& o, const std::string&) {
             o.fastForward = true;
             return std::string();
         }},
        {"--scene", "NAME",
         "start in another scene (Stage, Showcase, panel-start, panel-clear, panel-worldmap, panel-shop, "
         "stage-shop, balloons)",
         [](Options& o, const std::string& value) {
             if (value.empty()) return std::string("--scene needs a name");
             o.scene = value;
             return std::string();
         }},
        {"--skip-start", nullptr,
         "close the stage's start panel in the first frame, as a tap does (pictures, replays)",
         [](Options& o, const std::string&) {
             o.skipStart = true;
             return std::string();
         }},
        {"--autoplay", nullptr, "let the bot play (headless: as fast as the machine allows)",
         [](Options& o, const std::string&) {
             o.autoplay = true;
             return std::string();
         }},
        {"--report", "FILE", "with --autoplay: write the bot's report (JSON) to FILE",
         [](Options& o, const std::string& value) {
             if (value.empty()) return std::string("--report needs a file");
             o.reportFile = value;
             return std::string();
         }},
        {"--help", nullptr, "show this help (also -h)",
         [](Options& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
    };
    return table;
}

}  // namespace

// An option given twice is applied twice, and the last value wins. After an error the options hold
// whatever was read before it, so check Ok() before using them.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Splits at the first equals sign only, so "--data-dir=a=b" names the folder "a=b".
        if (auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasInlineValue = true;
        }
        if (arg == "-h") arg = "--help";
        const OptionRule* rule = nullptr;
        for (const auto& candidate : OptionTable()) {
            if (arg == candidate.name) rule = &candidate;
        }
        if (!rule) {
            // Quotes the argument as it was typed, including any "=value" already cut off `arg`.
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        if (rule->argument) {
            if (!hasInlineValue) {
                // "--data-dir --frames 3" forgot the folder; it does not name a folder "--frames".
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                    result.error = std::string(rule->name) + " needs a value (" + rule->argument + ")";
                    return result;
                }
                // Stepping `i` keeps the value from being read as the next option. A value with a
                // single dash gets this far, so "--frames -5" is refused by the rule itself; one
                // that begins with two dashes can only be given inline, as in "--scene=--x".
                value = args[++i];
            }
        } else if (hasInlineValue) {
            // "--headless=" is refused too, because the flag and not the text tells that a value
            // was given.
            result.error = std::string(rule->name) + " takes no value";
            return result;
        }
        if (std::string error = rule->apply(result.options, value); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    const Options& o = result.options;
    // Tests whether the options were given, not their numbers: "--frames 0 --seconds 0" is a
    // conflict as well. The chain reports just the first conflict it meets.
    if (o.frames && o.seconds) {
        result.error = "use --frames or --seconds, not both";
    } else if (o.printPref && o.listPrefs) {
        result.error = "use --print-pref or --list-prefs, not both";
    } else if (!o.recordFile.empty() && !o.replayFile.empty()) {
        result.error = "use --record or --replay, not both";
    } else if (!o.reportFile.empty() && !o.autoplay) {
        result.error = "--report writes the bot's report: it needs --autoplay";
    } else if (o.fastForward && o.screenshotFile.empty()) {
        result.error = "--fast-forward hurries a picture along: it needs --screenshot";
    } else if (o.autoplay && !o.replayFile.empty()) {
        result.error = "use --autoplay or --replay, not both: each plays the game by itself";
    }
    return result;
}

std::string Usage() {
    std::string text =
        "usage: motel [options]\n\nPlays the motel game in a window; headless with --headless.\n\noptions:\n";
    for (const auto& rule : OptionTable()) {
        std::string left =
            std::string("  ") + rule.name + (rule.argument ? std::string(" ") + rule.argument : "");
        // Pads the left column to 20 characters: "  --print-pref KEY" has 18 and gets two spaces.
        // The size test matters because resize would cut a longer entry short.
        if (left.size() < 20) left.resize(20, ' ');
        text += left + " " + rule.help + "\n";
    }
    return text;
}

}  // namespace app
