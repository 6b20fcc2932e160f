// The motel program's command line: what each list of arguments asks for, and what a wrong one
// tells the player.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using app::Options;
using app::ParseCommandLine;
using Args = std::vector<std::string>;

// One accepted argument list and the complete Options it must produce. Every case passes through
// the same loop, so a new option is tested by adding a row here and, if it brings a new field, a
// comparison in that loop.
struct GoodCase {
    // Used only as the trace label, so a failed check tells which row it came from.
    const char* name;
    Args args;
    // Holds untouched defaults as well as the changed fields, so a parser that sets something
    // extra fails the row too.
    Options expected;
};

// Builds an expected value by letting the callback edit a default-constructed Options, so each row
// states only what differs from the defaults. The parameter is a plain function pointer: the
// lambdas convert to it because they capture nothing, and one with a capture would not compile.
Options With(void (*change)(Options&)) {
    Options options;
    change(options);
    return options;
}

// Parses each row and compares the result field by field. Rows cover both spellings of a value
// ("--seed 7" and "--seed=12"), the limits that are still accepted, and combinations that must not
// be mistaken for conflicts.
TEST(CommandLineTest, UnderstoodArgumentsGiveTheirOptions) {
    const GoodCase cases[] = {
        {"nothing", {}, Options{}},
        {"headless", {"--headless"}, With([](Options& o) { o.headless = true; })},
        {"frames", {"--frames", "120"}, With([](Options& o) { o.frames = 120; })},
        {"no frames at all", {"--frames", "0"}, With([](Options& o) { o.frames = 0; })},
        {"many frames", {"--frames", "9000000000"}, With([](Options& o) { o.frames = 9000000000; })},
        {"the longest run in frames", {"--frames", "60000000000"}, With([](Options& o) {
             // The highest accepted count; the table of wrong arguments refuses 60000000001. It
             // equals 60 frames for each of the 1000000000 seconds allowed by --seconds, and it
             // does not fit in 32 bits.
             o.frames = 60000000000;
         })},
        {"the longest run in seconds", {"--seconds", "1e9"}, With([](Options& o) { o.seconds = 1e9; })},
        {"seconds", {"--seconds", "2.5"}, With([](Options& o) { o.seconds = 2.5; })},
        {"whole seconds", {"--seconds", "60"}, With([](Options& o) { o.seconds = 60.0; })},
        {"no seconds at all", {"--seconds", "0"}, With([](Options& o) { o.seconds = 0.0; })},
        {"seed", {"--seed", "7"}, With([](Options& o) { o.seed = 7u; })},
        {"seed 0", {"--seed", "0"}, With([](Options& o) { o.seed = 0u; })},
        {"largest seed", {"--seed", "4294967295"}, With([](Options& o) { o.seed = 4294967295u; })},
        {"data folder", {"--data-dir", "/tmp/motel saves"}, With([](Options& o) {
             // The space survives because the arguments arrive already separated; the parser must
             // not split them again.
             o.dataDir = "/tmp/motel saves";
         })},
        {"assets folder", {"--assets", "../assets"}, With([](Options& o) { o.assetsDir = "../assets"; })},
        {"help", {"--help"}, With([](Options& o) { o.help = true; })},
        {"short help", {"-h"}, With([](Options& o) { o.help = true; })},
        {"name=value", {"--frames=3", "--seed=12", "--data-dir=/d", "--assets=a=b"}, With([](Options& o) {
             o.frames = 3;
             o.seed = 12u;
             o.dataDir = "/d";
             o.assetsDir = "a=b";  // only the first '=' splits
         })},
        {"seconds as name=value", {"--seconds=0.25"}, With([](Options& o) { o.seconds = 0.25; })},
        {"the later of a repeated option", {"--seed", "1", "--seed=2"}, With([](Options& o) {
             // Repeating an option is not an error. The two spellings share one field: "--seed 1"
             // stores 1, then "--seed=2" replaces it.
             o.seed = 2u;
         })},
        {"print a stored key", {"--print-pref", "PermanentStore", "--data-dir", "d"}, With([](Options& o) {
             o.printPref = "PermanentStore";
             o.dataDir = "d";
         })},
        {"list stored keys", {"--list-prefs"}, With([](Options& o) { o.listPrefs = true; })},
        {"record input", {"--record", "bug.input"}, With([](Options& o) { o.recordFile = "bug.input"; })},
        {"replay input", {"--replay=bug.input"}, With([](Options& o) { o.replayFile = "bug.input"; })},
        {"phone window", {"--phone"}, With([](Options& o) { o.phone = true; })},
        {"simulated ads on the phone, headless bot",
         {"--ads", "--phone", "--headless", "--autoplay"},
         With([](Options& o) {
             o.ads = true;
             o.phone = true;
             o.headless = true;
             o.autoplay = true;
         })},
        {"screenshot", {"--screenshot", "shot.png", "--seconds", "3"}, With([](Options& o) {
             o.screenshotFile = "shot.png";
             o.seconds = 3.0;
         })},
        {"a picture of the stage in play",
         {"--screenshot", "play.png", "--seconds", "4", "--skip-start"},
         With([](Options& o) {
             o.screenshotFile = "play.png";
             o.seconds = 4.0;
             o.skipStart = true;
         })},
        {"a quick picture", {"--fast-forward", "--screenshot=late.png", "--seconds=90"}, With([](Options& o) {
             // --fast-forward is accepted only together with --screenshot, yet here it comes
             // first. The parser therefore cannot refuse it on sight; the rule has to take the
             // whole list into account.
             o.fastForward = true;
             o.screenshotFile = "late.png";
             o.seconds = 90.0;
         })},
        {"a replay past the start panel",
         {"--skip-start", "--headless", "--replay=walk.input"},
         With([](Options& o) {
             // Unlike --fast-forward, --skip-start is not tied to --screenshot and works with a
             // replay as well.
             o.skipStart = true;
             o.headless = true;
             o.replayFile = "walk.input";
         })},
        {"another scene", {"--scene=Showcase"}, With([](Options& o) { o.scene = "Showcase"; })},
        {"the bot plays", {"--autoplay"}, With([](Options& o) { o.autoplay = true; })},
        {"the bot plays headless and reports",
         {"--headless", "--autoplay", "--seconds", "600", "--seed", "4", "--report", "out/report.json"},
         With([](Options& o) {
             // --report is valid here because --autoplay is present; without it the same option is
             // refused.
             o.headless = true;
             o.autoplay = true;
             o.seconds = 600.0;
             o.seed = 4u;
             o.reportFile = "out/report.json";
         })},
        {"the bot records its input", {"--autoplay", "--record=bot.input"}, With([](Options& o) {
             // The bot may be combined with recording but not with a replay, which is a conflict
             // in the other table.
             o.autoplay = true;
             o.recordFile = "bot.input";
         })},
        {"everything, as CI runs it",
         {"--headless", "--seconds", "2", "--seed", "7", "--data-dir", "out/data", "--assets", "assets"},
         With([](Options& o) {
             o.headless = true;
             o.seconds = 2.0;
             o.seed = 7u;
             o.dataDir = "out/data";
             o.assetsDir = "assets";
         })},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const app::ParseResult result = ParseCommandLine(c.args);
        // ASSERT rather than EXPECT: after a failed parse the field comparisons would mean little.
        // It leaves the whole test, so later rows do not run until this one passes.
        ASSERT_TRUE(result.Ok()) << result.error;
        // Fields are compared one at a time, so a failure names the field that differs. A field
        // added to Options goes unchecked until it gets its own line here.
        EXPECT_EQ(result.options.headless, c.expected.headless);
        EXPECT_EQ(result.options.frames, c.expected.frames);
        // Exact comparison of seconds works because the values in the table, such as 2.5, 0.25 and
        // 1e9, have exact binary forms. A value like 0.1 would depend on both sides rounding
        // alike.
        EXPECT_EQ(result.options.seconds, c.expected.seconds);
        EXPECT_EQ(result.options.seed, c.expected.seed);
        EXPECT_EQ(result.options.dataDir, c.expected.dataDir);
        EXPECT_EQ(result.options.assetsDir, c.expected.assetsDir);
        EXPECT_EQ(result.options.help, c.expected.help);
        EXPECT_EQ(result.options.printPref, c.expected.printPref);
        EXPECT_EQ(result.options.listPrefs, c.expected.listPrefs);
        EXPECT_EQ(result.options.recordFile, c.expected.recordFile);
        EXPECT_EQ(result.options.replayFile, c.expected.replayFile);
        EXPECT_EQ(result.options.phone, c.expected.phone);
        EXPECT_EQ(result.options.ads, c.expected.ads);
        EXPECT_EQ(result.options.screenshotFile, c.expected.screenshotFile);
        EXPECT_EQ(result.options.scene, c.expected.scene);
        EXPECT_EQ(result.options.skipStart, c.expected.skipStart);
        EXPECT_EQ(result.options.fastForward, c.expected.fastForward);
        EXPECT_EQ(result.options.autoplay, c.expected.autoplay);
        EXPECT_EQ(result.options.reportFile, c.expected.reportFile);
    }
}

// One refused argument list. It has no name because the loop builds the label from the arguments
// themselves.
struct BadCase {
    Args args;
    std::string error;  // a piece of the message the player sees
};

// Checks that each list is refused with a message naming the problem. Besides malformed values,
// the rows fix the rules between options: pairs that exclude each other in either order, and
// options that need another one present.
TEST(CommandLineTest, WrongArgumentsSayWhatIsWrong) {
    // What follows an option decides the message. In "--data-dir --frames 3" the next argument
    // starts with "--", so the value counts as missing, but "-1" is taken as a value and quoted
    // back. An empty value is present but invalid, so "--frames=" asks for a whole number. Numbers
    // too big to represent, such as 99999999999999999999 or 1e999, get the same message as text,
    // while 9223372036854775807 and 1e300 can be read and are told the limit instead.
    const BadCase cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--frobnicate=3"}, "unknown option '--frobnicate=3'"},
        {{"frames"}, "unknown option 'frames'"},
        {{"-frames", "3"}, "unknown option '-frames'"},
        {{"--Headless"}, "unknown option '--Headless'"},
        {{"--headless", "10"}, "unknown option '10'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--headless", "--seconds"}, "--seconds needs a value"},
        {{"--seed"}, "--seed needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--assets"}, "--assets needs a value"},
        {{"--data-dir", "--frames", "3"}, "--data-dir needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "1.5"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames (0 or more), got '-1'"},
        {{"--frames", "12abc"}, "got '12abc'"},
        {{"--frames", ""}, "--frames needs a whole number"},
        {{"--frames="}, "--frames needs a whole number"},
        {{"--frames", "99999999999999999999"}, "--frames needs a whole number"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds (0 or more), got '-1'"},
        {{"--seconds", "-0.5"}, "--seconds needs a number"},
        {{"--seconds", "soon"}, "--seconds needs a number"},
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--seconds", "inf"}, "--seconds needs a number"},
        {{"--seconds", "1e999"}, "--seconds needs a number"},
        // Too long for the frame counter and the clock: the run would never end.
        {{"--seconds", "1e300"}, "--seconds takes at most 1000000000 seconds (about 31 years), got '1e300'"},
        {{"--seconds", "1000000000.5"}, "--seconds takes at most 1000000000 seconds"},
        {{"--frames", "60000000001"}, "--frames takes at most 60000000000 frames"},
        {{"--frames", "9223372036854775807"}, "--frames takes at most 60000000000 frames"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, got '-1'"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--seed", "0x10"}, "--seed needs a whole number"},
        {{"--seed", "1.0"}, "--seed needs a whole number"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--assets="}, "--assets needs a folder"},
        {{"--frames", "10", "--seconds", "2"}, "use --frames or --seconds, not both"},
        {{"--seconds=2", "--headless", "--frames=10"}, "use --frames or --seconds, not both"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--headless="}, "--headless takes no value"},
        {{"--print-pref"}, "--print-pref needs a value"},
        {{"--print-pref="}, "--print-pref needs a key"},
        {{"--print-pref", "a", "--list-prefs"}, "use --print-pref or --list-prefs, not both"},
        {{"--list-prefs=yes"}, "--list-prefs takes no value"},
        {{"--record", "a", "--replay", "b"}, "use --record or --replay, not both"},
        {{"--replay"}, "--replay needs a value"},
        {{"--record="}, "--record needs a file"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--scene="}, "--scene needs a name"},
        {{"--phone=yes"}, "--phone takes no value"},
        {{"--ads=1"}, "--ads takes no value"},
        {{"--skip-start=yes"}, "--skip-start takes no value"},
        {{"--fast-forward", "--seconds", "30"},
         "--fast-forward hurries a picture along: it needs --screenshot"},
        {{"--headless", "--fast-forward"}, "it needs --screenshot"},
        {{"--report", "r.json"}, "--report writes the bot's report: it needs --autoplay"},
        {{"--headless", "--report=r.json", "--seconds", "60"}, "it needs --autoplay"},
        {{"--autoplay", "--report"}, "--report needs a value"},
        {{"--autoplay", "--report="}, "--report needs a file"},
        {{"--autoplay=yes"}, "--autoplay takes no value"},
        {{"--autoplay", "--replay", "bug.input"}, "use --autoplay or --replay, not both"},
    };
    for (const BadCase& c : cases) {
        std::string shown;
        // Brackets keep empty arguments and spaces visible: {"--frames", ""} becomes "[--frames]
        // [] ".
        for (const std::string& arg : c.args) shown += "[" + arg + "] ";
        SCOPED_TRACE(shown);
        const app::ParseResult result = ParseCommandLine(c.args);
        // EXPECT lets the message check and the remaining rows run, so one pass shows all the
        // wrong messages.
        EXPECT_FALSE(result.Ok());
        // Looks for the expected text anywhere in the message, so rows can give just the part that
        // matters. An empty expected text would match any message.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << "error was: " << result.error;
    }
}

// Ties the help text to the options by a handwritten list, so a new option must be added here
// before its absence from the usage text is noticed.
TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string usage = app::Usage();
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(usage.rfind("usage: motel", 0), 0u) << usage;
    // Options that take a value are listed with their placeholder, so the usage text must show
    // "--frames N" and not just "--frames".
    for (const char* option : {"--headless", "--frames N", "--seconds S", "--seed N", "--data-dir DIR",
                               "--assets DIR", "--print-pref KEY", "--list-prefs", "--record FILE",
                               "--replay FILE", "--phone", "--ads", "--screenshot FILE", "--scene NAME",
                               "--fast-forward", "--skip-start", "--autoplay", "--report FILE", "--help"}) {
        // Prints the whole usage text on failure, and carries on to report each missing option.
        EXPECT_NE(usage.find(option), std::string::npos) << option << " missing from:\n" << usage;
    }
}

}  // namespace
