// The balance plot (tools/balanceplot): autoplay reports read with the file and place named
// when they are broken, and drawn as a well-formed SVG whose curves, marks and axes say what
// the reports say.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"
#include "tools/balanceplot/Plot.h"
#include "tools/balanceplot/Report.h"

namespace {

namespace fs = std::filesystem;

// Two stages as the bot writes them: the first cleared at 0:55 after a bed, an area, an
// assistant and an upgrade from the shop; the second still running after 40 s, from a bot that
// did not shop (no upgrade list).
const char* const kReport = R"({
  "seed": 7,
  "stages": [
    {
      "stage": 1, "stageIndex": 0, "cleared": true, "clearSeconds": 55.00, "secondsPlayed": 55.00,
      "moneyEarned": 300, "moneySpent": 290, "moneySold": 100, "guestsServed": 30,
      "unlocksBought": 3,
      "unlocks": [
        {"kind": "Bed", "areaNum": 1, "price": 20, "at": 12.50},
        {"kind": "Area", "areaNum": 2, "price": 50, "at": 25.00},
        {"kind": "Assistant", "areaNum": 2, "price": 120, "at": 41.00}
      ],
      "upgrades": [
        {"line": "PlayerMoveSpeed", "grade": 2, "price": 60, "at": 30.00}
      ],
      "moneyCurve": [
        {"at": 0.00, "money": 0, "earned": 0, "spent": 0, "sold": 0},
        {"at": 10.00, "money": 30, "earned": 30, "spent": 0, "sold": 0},
        {"at": 20.00, "money": 50, "earned": 70, "spent": 20, "sold": 0},
        {"at": 30.00, "money": 60, "earned": 130, "spent": 70, "sold": 0},
        {"at": 40.00, "money": 130, "earned": 200, "spent": 70, "sold": 0},
        {"at": 50.00, "money": 50, "earned": 260, "spent": 210, "sold": 20},
        {"at": 55.00, "money": 10, "earned": 300, "spent": 290, "sold": 100}
      ]
    },
    {
      "stage": 2, "stageIndex": 1, "cleared": false, "clearSeconds": null, "secondsPlayed": 40.00,
      "moneyEarned": 90, "moneySpent": 0, "moneySold": 0, "unlocks": [],
      "moneyCurve": [
        {"at": 0.00, "money": 10, "earned": 0, "spent": 0, "sold": 0},
        {"at": 10.00, "money": 20, "earned": 10, "spent": 0, "sold": 0},
        {"at": 20.00, "money": 40, "earned": 30, "spent": 0, "sold": 0},
        {"at": 30.00, "money": 70, "earned": 60, "spent": 0, "sold": 0},
        {"at": 40.00, "money": 100, "earned": 90, "spent": 0, "sold": 0}
      ]
    }
  ],
  "run": {"frames": 5700, "simulatedSeconds": 95.00, "wallSeconds": 0.7000, "speedRatio": 135.71}
})";

// One element of an XML text: its name and its attributes as written.
struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // Gives the first attribute of that name, or an empty string when there is none, so an absent
    // attribute and an empty one look alike. The dash check further down relies on this: a solid
    // curve reads as "".
    std::string Attribute(const std::string& key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return v;
        return {};
    }
};

// Checks that `text` is well-formed XML of the kind an SVG writer produces (a declaration, one
// root element, elements closed in order, attributes quoted, no stray '<' or '&' in text or
// values) and lists its elements in document order. An empty `error` means well-formed.
std::vector<Element> ParseXml(const std::string& text, std::string& error) {
    // Walks the text once with the byte index `i`, which the lambdas below share. `error` must
    // come in empty: text already in it stops the loop before its first step, and no elements are
    // listed.
    std::vector<Element> elements;
    // Names of the elements opened and not yet closed, innermost last. With a and then b open,
    // closing a fails because b is at the back.
    std::vector<std::string> open;
    int roots = 0;
    std::size_t i = 0;
    // Keeps the first fault alone, since later ones may only follow from it. The byte is where `i`
    // stands at the call, which for a bad attribute value is the value's start.
    auto fail = [&](const std::string& why) {
        if (error.empty()) error = why + " at byte " + std::to_string(i);
    };
    // Reads a name from `i` and leaves `i` on the first byte that cannot belong to one. The result
    // is empty when no name stands there, which its callers treat as a fault. The cast is needed
    // because isalnum is undefined for negative char values.
    auto name = [&] {
        const std::size_t start = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-' ||
                                   text[i] == ':' || text[i] == '_'))
            ++i;
        return text.substr(start, i - start);
    };
    // Accepts the five entities XML predefines; a numeric character reference counts as a bare
    // '&'.
    auto entityOk = [&](std::size_t at) {
        for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
            if (text.compare(at, std::strlen(entity), entity) == 0) return true;
        return false;
    };
    // The declaration may be missing, and reading then starts at byte 0.
    if (text.rfind("<?xml ", 0) == 0) i = text.find("?>") + 2;
    while (i < text.size() && error.empty()) {
        if (text[i] != '<') {
            if (text[i] == '&' && !entityOk(i)) fail("a bare '&'");
            // White space may stand before and after the root, such as the line break that follows
            // the declaration.
            if (open.empty() && !std::isspace(static_cast<unsigned char>(text[i])))
                fail("text outside the root");
            ++i;
            continue;
        }
        ++i;
        if (i < text.size() && text[i] == '/') {
            ++i;
            const std::string closing = name();
            if (open.empty() || open.back() != closing)
                fail("</" + closing + "> closes nothing open");
            else
                open.pop_back();
            if (i >= text.size() || text[i] != '>') fail("a closing tag not ended by '>'");
            ++i;
            continue;
        }
        Element element;
        element.name = name();
        // A comment or a doctype ends up here as well: '!' is not a name byte, so the name comes
        // back empty.
        if (element.name.empty()) fail("a '<' that starts no tag");
        // The && stops early while something is open, so `roots` counts top-level elements and
        // nested ones leave it alone.
        if (open.empty() && ++roots > 1) fail("a second root element");
        // Leaves `i` on the '>' or the '/' that ends the tag, so the code after the loop can tell
        // an opening tag from a self-closed one.
        for (;;) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (i >= text.size()) {
                fail("a tag left open at the end");
                break;
            }
            if (text[i] == '>' || text.compare(i, 2, "/>") == 0) break;
            const std::string key = name();
            // The length tests come before the indexing they guard. Spaces around '=' and
            // single-quoted values are refused, though XML itself allows them.
            if (key.empty() || i >= text.size() || text[i] != '=' || i + 1 >= text.size() ||
                text[i + 1] != '"') {
                fail("an attribute without a quoted value in <" + element.name + ">");
                break;
            }
            i += 2;
            const std::size_t end = text.find('"', i);
            if (end == std::string::npos) {
                fail("an unterminated attribute value");
                break;
            }
            const std::string value = text.substr(i, end - i);
            // `i` still marks the value's start, so value[k] is text[i + k] and the entity check
            // can look in `text` itself.
            for (std::size_t k = 0; k < value.size(); ++k) {
                if (value[k] == '<' || (value[k] == '&' && !entityOk(i + k)))
                    fail("a raw '<' or '&' in " + key);
            }
            element.attributes.emplace_back(key, value);
            i = end + 1;
        }
        // The breaks above leave just the attribute loop. Stopping here keeps a half-read element
        // out of the list and avoids judging the tag's end when `i` may already be at the end of
        // the text.
        if (!error.empty()) break;
        if (text[i] == '>') {
            open.push_back(element.name);
            ++i;
        } else {
            // Steps over "/>". A self-closed element is not put on `open`, since no closing tag
            // will come to take it off.
            i += 2;
        }
        // Listed when its opening tag has been read, not when it closes, so a parent comes before
        // its children and the root is elements[0].
        elements.push_back(std::move(element));
    }
    if (error.empty() && !open.empty()) error = "<" + open.back() + "> is never closed";
    // Zero is the one count left to catch, as a second root has already set `error`. An empty text
    // ends here.
    if (error.empty() && roots != 1) error = "no root element";
    return elements;
}

// The numbers of an SVG points list "x,y x,y ...".
std::vector<std::pair<double, double>> Points(const std::string& list) {
    // "10,20 30,40" gives (10, 20) and (30, 40). std::stod throws on a part that does not start
    // with a number, which fails the test.
    std::vector<std::pair<double, double>> points;
    std::istringstream in(list);
    std::string pair;
    while (in >> pair) {
        const std::size_t comma = pair.find(',');
        points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
    }
    return points;
}

// Gives each test a folder of its own, named by process id and test name, so tests run at once in
// several processes do not touch each other's files.
class BalancePlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("motel-balanceplot-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a killed run could otherwise lend its
        // files to this test.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // GoogleTest calls this after a failed ASSERT too, so the folder goes however the test body
    // ended.
    void TearDown() override { fs::remove_all(root); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = root / name;
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before its path is handed back to be read.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path root;
};

// The ASSERTs on sizes stop the test before an index could run past a list. The 100 expected at 25
// s lies midway between the samples of 70 at 20 s and 130 at 30 s.
TEST_F(BalancePlotTest, AReportIsReadWithItsCurveAndUnlocks) {
    const balanceplot::Report report = balanceplot::ReadReport(Write("bal.json", kReport));
    EXPECT_EQ(report.seed, 7);
    ASSERT_EQ(report.stages.size(), 2u);
    const balanceplot::Stage& first = report.stages[0];
    ASSERT_TRUE(first.clearSeconds.has_value());
    EXPECT_DOUBLE_EQ(*first.clearSeconds, 55.0);
    ASSERT_EQ(first.unlocks.size(), 3u);
    EXPECT_EQ(first.unlocks[2].kind, "Assistant");
    ASSERT_EQ(first.upgrades.size(), 1u);
    EXPECT_EQ(first.upgrades[0].line, "PlayerMoveSpeed");
    EXPECT_EQ(first.upgrades[0].grade, 2);
    EXPECT_EQ(first.upgrades[0].price, 60);
    EXPECT_DOUBLE_EQ(first.upgrades[0].at, 30.0);
    // The second stage has no "upgrades" key at all, and that reads as an empty list; a missing
    // "moneyCurve" is refused instead.
    EXPECT_TRUE(report.stages[1].upgrades.empty());
    ASSERT_EQ(first.moneyCurve.size(), 7u);
    EXPECT_EQ(first.moneyCurve[5].sold, 20);
    // A null "clearSeconds" means not cleared. The key itself must be there, as the program's test
    // below shows.
    EXPECT_FALSE(report.stages[1].clearSeconds.has_value());
    // Between two samples the money earned is read off the straight line joining them.
    EXPECT_DOUBLE_EQ(first.EarnedAt(25.0), 100.0);
    EXPECT_DOUBLE_EQ(first.EarnedAt(0.0), 0.0);
    // Past the last sample, at 55 s, the amount stays at its final 300 instead of running on along
    // the slope.
    EXPECT_DOUBLE_EQ(first.EarnedAt(1000.0), 300.0);
}

TEST_F(BalancePlotTest, TheSvgIsWellFormedAndDrawsEveryStageUnlockAndClear) {
    const balanceplot::Report report = balanceplot::ReadReport(Write("bal.json", kReport));
    const std::string svg = balanceplot::PlotSvg({report});
    std::string error;
    const std::vector<Element> elements = ParseXml(svg, error);
    ASSERT_EQ(error, "") << svg;
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements[0].name, "svg");
    EXPECT_EQ(elements[0].Attribute("xmlns"), "http://www.w3.org/2000/svg");
    const double width = std::stod(elements[0].Attribute("width"));
    const double height = std::stod(elements[0].Attribute("height"));

    // Pointers into `elements`, which stay valid because that vector is const and does not change
    // again.
    std::vector<const Element*> curves, unlocks, upgrades, clears;
    for (const Element& element : elements) {
        const std::string cls = element.Attribute("class");
        if (cls == "curve") curves.push_back(&element);
        if (cls == "unlock") unlocks.push_back(&element);
        if (cls == "upgrade") upgrades.push_back(&element);
        if (cls == "clear") clears.push_back(&element);
    }
    // One curve per stage with a point per sample, the unfinished one dashed; a mark per
    // unlock, its shape telling the kind; one clear.
    ASSERT_EQ(curves.size(), 2u);
    const auto first = Points(curves[0]->Attribute("points"));
    const auto second = Points(curves[1]->Attribute("points"));
    ASSERT_EQ(first.size(), 7u);
    ASSERT_EQ(second.size(), 5u);
    // Curves come in the order of the report's stages, so the first is the cleared one.
    EXPECT_EQ(curves[0]->Attribute("stroke-dasharray"), "");
    EXPECT_NE(curves[1]->Attribute("stroke-dasharray"), "");
    EXPECT_NE(curves[0]->Attribute("stroke"), curves[1]->Attribute("stroke")) << "a colour per stage";
    ASSERT_EQ(unlocks.size(), 3u);
    // The marks follow the report's order of unlocks: bed, area, assistant.
    EXPECT_EQ(unlocks[0]->name, "circle");
    EXPECT_EQ(unlocks[1]->name, "rect");
    EXPECT_EQ(unlocks[2]->name, "polygon");
    ASSERT_EQ(upgrades.size(), 1u) << "a mark per upgrade bought in the shop";
    EXPECT_EQ(upgrades[0]->name, "path");
    EXPECT_NE(svg.find("upgrade PlayerMoveSpeed to grade 2 for 60 at 0:30"), std::string::npos);
    ASSERT_EQ(clears.size(), 1u);

    // Time runs to the right and money up, inside the picture; the clear sits on the curve's
    // last point.
    for (const auto& points : {first, second}) {
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_GT(points[k].first, 0.0);
            EXPECT_LT(points[k].first, width);
            EXPECT_GT(points[k].second, 0.0);
            EXPECT_LT(points[k].second, height);
            // The first point has no point before it, and k - 1 would wrap round. In SVG y grows
            // downwards, so money going up means y going down; equal heights are allowed for a
            // stretch where nothing is earned.
            if (k == 0) continue;
            EXPECT_GT(points[k].first, points[k - 1].first);
            EXPECT_LE(points[k].second, points[k - 1].second);
        }
    }
    EXPECT_LT(first.back().second, second.back().second) << "300 earned stands above 90";
    // Corners 0 and 2 are the diamond's opposite ends on the vertical line through its centre, so
    // corner 0 gives the centre's x and the mean of their y values its height.
    const auto diamond = Points(clears[0]->Attribute("points"));
    ASSERT_EQ(diamond.size(), 4u);
    EXPECT_NEAR(diamond[0].first, first.back().first, 0.11);
    EXPECT_NEAR((diamond[0].second + diamond[2].second) / 2, first.back().second, 0.11);

    // Labelled axes, and the stages in the legend with their clear times.
    EXPECT_NE(svg.find(">game time in the stage (minutes)</text>"), std::string::npos);
    // The '>' in front and the closing tag behind make the search match a whole label: 1300 on the
    // axis would not pass for 300.
    EXPECT_NE(svg.find(">money earned in the stage</text>"), std::string::npos);
    EXPECT_NE(svg.find(">stage 1: clear 0:55</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">0 of 1 runs cleared</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">300</text>"), std::string::npos) << "the money axis reaches the most earned";

    // Without the stage the run stopped in: one curve, and the legend says nothing of it.
    balanceplot::PlotOptions clearedOnly;
    clearedOnly.clearedOnly = true;
    const std::string cleared = balanceplot::PlotSvg({report}, clearedOnly);
    // `error` can be used again because the ASSERT above proved it still empty.
    ParseXml(cleared, error);
    EXPECT_EQ(error, "");
    std::size_t curveCount = 0;
    for (std::size_t at = cleared.find("class=\"curve\""); at != std::string::npos;
         at = cleared.find("class=\"curve\"", at + 1))
        ++curveCount;
    EXPECT_EQ(curveCount, 1u);
    EXPECT_EQ(cleared.find("stage 2"), std::string::npos);
    EXPECT_EQ(cleared.find(">not cleared</text>"), std::string::npos);
    // The full plot does carry this legend entry, which shows that its absence just above comes
    // from the option.
    EXPECT_NE(svg.find(">not cleared</text>"), std::string::npos);
}

// The clears are at 55, 65 and 95 s. The median is 65 s, written 1:05, while the mean would be
// about 72 s, so the label tells the two apart.
TEST_F(BalancePlotTest, SeveralRunsShareAStagesColourAndItsMedianClear) {
    std::string later = kReport;
    // 21 is the length of the text being replaced, and 9 that of the seed's below. Both must
    // change along with those texts.
    later.replace(later.find("\"clearSeconds\": 55.00"), 21, "\"clearSeconds\": 65.00");
    later.replace(later.find("\"seed\": 7"), 9, "\"seed\": 8");
    std::string latest = kReport;
    latest.replace(latest.find("\"clearSeconds\": 55.00"), 21, "\"clearSeconds\": 95.00");
    const std::string svg =
        balanceplot::PlotSvg({balanceplot::ParseReport(kReport, "a"), balanceplot::ParseReport(later, "b"),
                              balanceplot::ParseReport(latest, "c")});
    std::string error;
    const std::vector<Element> elements = ParseXml(svg, error);
    ASSERT_EQ(error, "");
    std::vector<std::string> strokes;
    for (const Element& element : elements)
        if (element.Attribute("class") == "curve") strokes.push_back(element.Attribute("stroke"));
    ASSERT_EQ(strokes.size(), 6u);
    // The three runs draw two curves each, run after run, so places 0, 2 and 4 are stage 1.
    EXPECT_EQ(strokes[0], strokes[2]);
    EXPECT_EQ(strokes[0], strokes[4]);
    EXPECT_NE(svg.find(">stage 1: clear 1:05 (median)</text>"), std::string::npos) << svg;
    // Seeds are listed in the order the reports were given, with the repeated 7 kept.
    EXPECT_NE(svg.find("seeds 7, 8, 7"), std::string::npos);
}

TEST(BalancePlotTicks, StepsAreRoundAndFew) {
    struct Case {
        double top;
        // The most steps that may fit between zero and `top`.
        int most;
        double step;
    };
    // The expected step is the smallest round one that fits. For 13 in 12, a step of 1 would need
    // 13, so it is 2. For 4000 in 8, 500 fits exactly 8 times, while 4100 needs more than 8 of
    // them and goes up to 1000. A top of 0 still gets a step of 1, not 0.
    for (const Case& c : {Case{10.0, 12, 1.0}, Case{13.0, 12, 2.0}, Case{300.0, 8, 50.0}, Case{1.0, 8, 0.2},
                          Case{4100.0, 8, 1000.0}, Case{4000.0, 8, 500.0}, Case{0.0, 8, 1.0}}) {
        EXPECT_DOUBLE_EQ(balanceplot::TickStep(c.top, c.most), c.step) << c.top << " in " << c.most;
    }
}

// A broken report stops the plot with the file's name and the place of the fault.
TEST_F(BalancePlotTest, ABrokenReportIsRefusedNamingTheFileAndThePlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // after the file's name
    };
    // Changes the first place where `from` stands in the good report. If it is not there, replace
    // throws on the position npos, so an edit to the report cannot quietly turn a case into an
    // unbroken one.
    auto with = [](const char* from, const char* to) {
        std::string text = kReport;
        text.replace(text.find(from), std::strlen(from), to);
        return text;
    };
    // Indexes in the messages count from 0. The older bot's case picks the second stage by its
    // first sample's money of 10, as the first stage starts with 0. The empty curve's case moves
    // the old samples under the key "x", which keeps the JSON valid. In the last case the fourth
    // sample, at 3 s, follows one at 20 s.
    const Case cases[] = {
        {"not JSON", "{\"seed\": 7,\n  \"stages\": [\n", "line 3, column 1"},
        {"no stages", "{\"seed\": 7}", "missing key \"stages\""},
        {"a report of an older bot",
         with("\"moneyCurve\": [\n        {\"at\": 0.00, \"money\": 10",
              "\"oldCurve\": [\n        {\"at\": 0.00, \"money\": 10"),
         "at stages[1]: missing key \"moneyCurve\""},
        {"a sample of the wrong type",
         with("\"earned\": 70, \"spent\": 20", "\"earned\": \"70\", \"spent\": 20"),
         "at stages[0].moneyCurve[2].earned: expected an integer, found a string"},
        {"an empty curve",
         with("\"unlocks\": [],\n      \"moneyCurve\": [", "\"unlocks\": [], \"moneyCurve\": [], \"x\": ["),
         "at stages[1].moneyCurve: the money curve is empty"},
        {"time going backwards", with("{\"at\": 30.00, \"money\": 60", "{\"at\": 3.00, \"money\": 60"),
         "at stages[0].moneyCurve[3].at: the money curve's times go backwards"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to the failures raised in this round, as the cases share the same
        // checks.
        SCOPED_TRACE(c.what);
        const fs::path file = Write("broken.json", c.text);
        try {
            balanceplot::ReadReport(file);
            // Reached when nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "read without complaint";
        } catch (const balanceplot::ReportError& error) {
            const std::string message = error.what();
            // rfind from position 0 can match just at the start, so this asks whether the message
            // begins with the file's name.
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    try {
        balanceplot::ReadReport(root / "missing.json");
        ADD_FAILURE() << "a missing file read without complaint";
    } catch (const balanceplot::ReportError& error) {
        // With no text there is no place to name, so the whole message can be compared.
        EXPECT_EQ(std::string(error.what()), (root / "missing.json").string() + ": cannot read the file");
    }
}

// The program as it is run for docs/balance.md: a plot of good reports, a refusal of a broken
// one that names it and writes nothing.
TEST_F(BalancePlotTest, TheProgramWritesThePlotAndRefusesABrokenReport) {
    const fs::path good = Write("bal-7.json", kReport);
    const fs::path svg = root / "plot.svg";
    // The paths are in single quotes because RunProgram hands its command line to a shell.
    const test::ProgramRun run = test::RunProgram("--out '" + svg.string() + "' '" + good.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::string error;
    // ReadText gives an empty text for a file it cannot read, and ParseXml then reports no root
    // element, so a plot that was not written fails here too.
    ParseXml(test::ReadText(svg), error);
    EXPECT_EQ(error, "");

    // Column 13 is the '{' that opens the stage: a missing key is placed at the start of the
    // object that lacks it.
    const fs::path broken = Write("bal-8.json", "{\"stages\": [{\"stage\": 1}]}");
    const fs::path none = root / "none.svg";
    const test::ProgramRun refused =
        test::RunProgram("--out '" + none.string() + "' '" + good.string() + "' '" + broken.string() + "'");
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find(broken.string() +
                                  ": line 1, column 13, at stages[0]: missing key \"clearSeconds\""),
              std::string::npos)
        << refused.output;
    // The good report came first on the command line, yet one refused report is enough for no plot
    // to be written.
    EXPECT_FALSE(fs::exists(none));

    const test::ProgramRun usage = test::RunProgram("'" + good.string() + "'");
    // Wrong arguments exit with 2, apart from the 1 of a refused report, so a caller can tell them
    // apart.
    EXPECT_EQ(usage.status, 2) << usage.output;
    EXPECT_NE(usage.output.find("--out is needed"), std::string::npos) << usage.output;
}

}  // namespace
