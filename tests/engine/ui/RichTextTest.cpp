/*
 * Checks how a rich-text label is split into styled runs, first by calling the parser directly and
 * then through the text component. Tables of cases feed one parameterized test that compares the
 * parsed runs with expected ones; well-formed and malformed labels are two instantiations of it.
 * Italics and tag stripping have a plain test of their own. The component tests use the engine
 * fixture because they create game objects.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Color;
using engine::RichText;
using engine::TextRun;

// Filled by position, so it depends on the member order of TextRun. A sprite index of -1 is what
// the parser must give for a text run, and an empty colour means no colour tag applies to it.
TextRun Run(std::string text, float size, std::optional<Color> color = std::nullopt) {
    return {std::move(text), -1, size, color, false, false};
}
TextRun SpriteRun(int index, float size) {
    return {"", index, size, std::nullopt, false, false};
}

// The name becomes the suffix of the generated test, so it must be unique within its instantiation
// and hold only letters, digits and underscores.
struct ParseCase {
    std::string name;
    std::string text;
    // The label's own size, against which percent, signed and em sizes are resolved.
    float fontSize;
    std::vector<TextRun> runs;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its name and
// not as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, ReadsTheLabelIntoRuns) {
    const ParseCase& c = GetParam();
    const std::vector<TextRun> runs = RichText::Parse(c.text, c.fontSize);
    // Must be an ASSERT: the loop indexes both vectors with the same i, so going on after a
    // mismatch could read past the end of the shorter one.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, c.runs[i].text);
        EXPECT_EQ(runs[i].spriteIndex, c.runs[i].spriteIndex);
        EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
        // Stops here when one side lacks a colour, since the block below dereferences both.
        ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value());
        if (runs[i].color) {
            // One step of an 8-bit channel is 1/255, about 0.0039, so this tolerance absorbs float
            // rounding but still catches a channel that is off by one.
            EXPECT_NEAR(runs[i].color->r, c.runs[i].color->r, 1e-6f);
            EXPECT_NEAR(runs[i].color->g, c.runs[i].color->g, 1e-6f);
            EXPECT_NEAR(runs[i].color->b, c.runs[i].color->b, 1e-6f);
            EXPECT_NEAR(runs[i].color->a, c.runs[i].color->a, 1e-6f);
        }
        EXPECT_EQ(runs[i].bold, c.runs[i].bold);
    }
}

// Percent sizes count from the label's font size, not from the enclosing tag: with size 10, 50%
// inside 200% gives 5, not 10. With size 20, +8 gives 28, -8 gives 12 and 1.5em gives 30, and a
// size tag left open holds to the end. In colours, #f00 reads as #ff0000, and a fourth hex pair is
// the alpha: 80 is 128/255.
INSTANTIATE_TEST_SUITE_P(
    GameStrings, RichTextParse,
    ::testing::Values(
        // The contribution balloon's level label.
        ParseCase{"level_label", "LEVEL<size=140%>3</size>", 50, {Run("LEVEL", 50), Run("3", 70)}},
        // The rising money text: the coin sprite, then the amount.
        ParseCase{"money_text", "<sprite=0>+1250", 40, {SpriteRun(0, 40), Run("+1250", 40)}},
        ParseCase{"absolute_size", "<size=40>x</size>y", 20, {Run("x", 40), Run("y", 20)}},
        ParseCase{"colour",
                  "<color=#ff8000>a</color>b",
                  30,
                  {Run("a", 30, Color(1.0f, 128.0f / 255.0f, 0.0f)), Run("b", 30)}},
        ParseCase{
            "sprite_inside_a_size", "<size=50%>x<sprite=12></size>", 30, {Run("x", 15), SpriteRun(12, 15)}},
        ParseCase{"nested_sizes_return_to_the_outer_one",
                  "<size=200%>a<size=50%>b</size>c</size>d",
                  10,
                  {Run("a", 20), Run("b", 5), Run("c", 20), Run("d", 10)}},
        ParseCase{"relative_and_em_sizes",
                  "<size=+8>a</size><size=-8>b</size><size=1.5em>c",
                  20,
                  {Run("a", 28), Run("b", 12), Run("c", 30)}},
        ParseCase{"quoted_and_short_and_alpha_colours",
                  "<color=\"#f00\">a<color=#00ff0080>b</color></color>",
                  10,
                  {Run("a", 10, Color(1, 0, 0)), Run("b", 10, Color(0, 1, 0, 128.0f / 255.0f))}},
        ParseCase{"named_colour_any_case", "<COLOR=White>w", 10, {Run("w", 10, Color(1, 1, 1))}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// A tag that can't be read stays in the text and does not split the run, so "a<foo>b" is one run.
// In "a<b<size=20>c" the first bracket opens no tag, yet the size tag after it must still be
// found. A closing tag with nothing open vanishes, and an empty label gives no runs at all.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RichTextParse,
    ::testing::Values(
        ParseCase{"unknown_tag_shown_as_written", "a<foo>b", 10, {Run("a<foo>b", 10)}},
        ParseCase{"bad_size_shown_as_written", "<size=big>x", 10, {Run("<size=big>x", 10)}},
        ParseCase{"negative_sprite_shown_as_written", "<sprite=-1>", 10, {Run("<sprite=-1>", 10)}},
        ParseCase{"bad_colour_shown_as_written", "<color=#12345>x", 10, {Run("<color=#12345>x", 10)}},
        ParseCase{"lone_angle_brackets_are_text", "1 < 2 > 0", 10, {Run("1 < 2 > 0", 10)}},
        ParseCase{"a_lone_bracket_before_a_tag", "a<b<size=20>c", 10, {Run("a<b", 10), Run("c", 20)}},
        ParseCase{"unclosed_tag_at_the_end", "x<size=20", 10, {Run("x<size=20", 10)}},
        ParseCase{"closing_tag_without_opening_is_dropped", "</size>x</color>", 10, {Run("x", 10)}},
        ParseCase{"empty", "", 10, {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// The runs are "big " in bold, "deal" in bold and italic, and " done" in neither, so closing the
// inner tag must leave the outer one in force. A sprite adds nothing to the stripped text.
TEST(RichTextTest, BoldAndItalicNestAndStripTagsKeepsTheReadableText) {
    const std::vector<TextRun> runs = RichText::Parse("<b>big <i>deal</i></b> done", 10);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].bold && !runs[0].italic);
    EXPECT_TRUE(runs[1].bold && runs[1].italic);
    EXPECT_FALSE(runs[2].bold || runs[2].italic);
    EXPECT_EQ(RichText::StripTags("LEVEL<size=140%>3</size>"), "LEVEL3");
    EXPECT_EQ(RichText::StripTags("<sprite=0>+20"), "+20");
}

class TextTest : public test::UiTest {};

// The font size and the switch are plain fields, so Runs() has to notice their change without a
// new SetText: 140% of 50 is 70, and of 100 it is 140. With rich text off the label is a single
// run, tags included.
TEST_F(TextTest, RunsFollowTheTextTheFontSizeAndTheRichTextSwitch) {
    auto* text = engine::GameObject::Create("gradeText")->AddComponent<engine::Text>();
    text->fontSize = 50;
    text->SetText("LEVEL<size=140%>2</size>");
    EXPECT_EQ(text->PlainText(), "LEVEL2");
    EXPECT_FLOAT_EQ(text->Runs().back().size, 70.0f);

    text->fontSize = 100;
    EXPECT_FLOAT_EQ(text->Runs().back().size, 140.0f);

    text->richText = false;
    ASSERT_EQ(text->Runs().size(), 1u);
    EXPECT_EQ(text->Runs()[0].text, "LEVEL<size=140%>2</size>");
}

// Setting an equal string must leave the version alone. The test compares versions for equality
// and does not fix by how much they move.
TEST_F(TextTest, TheVersionMovesOnlyWhenTheTextChanges) {
    auto* text = engine::GameObject::Create("countText")->AddComponent<engine::Text>();
    const auto start = text->Version();
    text->SetText("500");
    const auto afterFirst = text->Version();
    text->SetText("500");
    EXPECT_NE(afterFirst, start);
    EXPECT_EQ(text->Version(), afterFirst);
    text->SetText("499");
    EXPECT_NE(text->Version(), afterFirst);
    EXPECT_EQ(text->GetText(), "499");
}

}  // namespace
