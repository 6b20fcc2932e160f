/*
 * Checks how text labels turn into drawn triangles: where the glyphs land, how lines wrap, and how
 * sizes, colours, inline sprites, outlines and best fit show up. A test places labels on a canvas,
 * changes their settings, calls Draw() and then picks triangles out of the list by vertex colour
 * or by texture. Colour therefore serves as the key that tells labels, or runs within one label,
 * apart. The glyphs come from a real font, so positions and sizes are mostly compared with
 * tolerances. The cache tests instead change a label between draws and watch the drawer's
 * counters.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Outline.h"
#include "engine/ui/draw/InterfaceDrawer.h"
#include "engine/ui/draw/TextSpriteAsset.h"
#include "engine/ui/draw/TextSpriteSheet.h"
#include "tests/engine/ui/draw/DrawTest.h"

namespace {

using engine::Color32;
using engine::PixelRect;
using engine::TextAnchor;
using test::DrawTest;
using namespace test::colors;

class TextDrawTest : public DrawTest {
protected:
    // A skip raised in SetUp keeps the test body from running, so a machine without the font
    // reports skipped tests instead of failures in the glyph checks.
    void SetUp() override {
        DrawTest::SetUp();
        if (FontsMissing()) GTEST_SKIP() << "the default font (fonts-dejavu-core) cannot be opened here";
    }

    // Returns the Text so a test can still change alignment, style or sheets before drawing. Two
    // labels measured in one test need different colours, because the helpers find their glyphs by
    // colour.
    engine::Text* Label(engine::Component* parent, const PixelRect& at, const std::string& text, float size,
                        const engine::Color& color = kRed) {
        auto* label = Place("label", parent, at.x, at.y, at.width, at.height)
                          ->GetGameObject()
                          ->AddComponent<engine::Text>();
        label->fontSize = size;
        label->color = color;
        label->SetText(text);
        return label;
    }

    // The line box of one line at a size: ascent + descent in pixels.
    float LineBox(float size) {
        // Style fields other than the size keep their defaults, so this is the box of unstyled
        // text. Asking the font for its metrics keeps the expected values right for whichever font
        // file is loaded.
        engine::TextStyle style;
        style.size = size;
        const auto metrics = Layer().Fonts().Metrics(style);
        return metrics.ascent + metrics.descent;
    }

    // One box around everything drawn in the colour: a run that spans two lines gives the height
    // of both, which the wrapping tests rely on.
    static PixelRect Ink(const engine::DrawList2D& list, const Color32& color) {
        return test::BoundsOf(OfColor(list, color));
    }
};

// --- alignment ---------------------------------------------------------------------------------------

struct AlignCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold just
    // letters, digits and underscores.
    std::string name;
    TextAnchor anchor;
    // The expected sides are written out beside the anchor, not computed from it, so the test does
    // not depend on the order of the enum's values.
    int horizontal;  // -1 left, 0 centre, 1 right
    int vertical;    // 1 top, 0 middle, -1 bottom
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << c.name;
}

class TextAlignment : public TextDrawTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PutsTheTextWhereTheAlignmentAsks) {
    const AlignCase& c = GetParam();
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    // Spans x from 100 to 700 and y from 100 to 400. The y axis points up here: the checks take
    // rect.y + rect.height as the top edge.
    const PixelRect rect{100, 100, 600, 300};
    Label(canvas, rect, "Hello", 40)->alignment = c.anchor;

    const PixelRect ink = Ink(Draw(), kRed32);
    // Stops here when nothing was drawn, since the bounds of no triangles would say nothing about
    // alignment.
    ASSERT_GT(ink.width, 0.0f);
    // Inside the rectangle whatever the alignment.
    EXPECT_GE(ink.x, rect.x);
    EXPECT_LE(ink.x + ink.width, rect.x + rect.width);
    EXPECT_GE(ink.y, rect.y);
    EXPECT_LE(ink.y + ink.height, rect.y + rect.height);
    // Side bearings are a few pixels; the line box is a little taller than capitals.
    if (c.horizontal < 0) {
        EXPECT_NEAR(ink.x, rect.x, 5.0f);
    }
    // The rectangle's centre is x = 400, so the middle of the ink has to fall between 397 and 403.
    if (c.horizontal == 0) {
        EXPECT_NEAR(ink.x + ink.width * 0.5f, rect.x + rect.width * 0.5f, 3.0f);
    }
    if (c.horizontal > 0) {
        EXPECT_NEAR(ink.x + ink.width, rect.x + rect.width, 5.0f);
    }
    // The top edge is at 400, so the ink must reach above 386; the check above already keeps it
    // from passing 400.
    if (c.vertical > 0) {
        EXPECT_LT(rect.y + rect.height - (ink.y + ink.height), 14.0f);
    }
    // "Hello" has no descenders while the line box leaves room for them, so its ink sits a little
    // off the middle; that is why 6 pixels are allowed here and 3 horizontally.
    if (c.vertical == 0) {
        EXPECT_NEAR(ink.y + ink.height * 0.5f, rect.y + rect.height * 0.5f, 6.0f);
    }
    if (c.vertical < 0) {
        EXPECT_LT(ink.y - rect.y, 14.0f);
    }
}

// The nine anchors are the three horizontal sides times the three vertical ones. The closing
// lambda names the instances after the cases, so a single one can be picked with a filter such as
// *upper_left.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         ::testing::Values(AlignCase{"upper_left", TextAnchor::UpperLeft, -1, 1},
                                           AlignCase{"upper_center", TextAnchor::UpperCenter, 0, 1},
                                           AlignCase{"upper_right", TextAnchor::UpperRight, 1, 1},
                                           AlignCase{"middle_left", TextAnchor::MiddleLeft, -1, 0},
                                           AlignCase{"middle_center", TextAnchor::MiddleCenter, 0, 0},
                                           AlignCase{"middle_right", TextAnchor::MiddleRight, 1, 0},
                                           AlignCase{"lower_left", TextAnchor::LowerLeft, -1, -1},
                                           AlignCase{"lower_center", TextAnchor::LowerCenter, 0, -1},
                                           AlignCase{"lower_right", TextAnchor::LowerRight, 1, -1}),
                         [](const ::testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

// Green marks the start of the first line, red the rest of it and blue the whole second line, so
// both line ends can be measured within one label. The right edge is 100 + 600 = 700.
TEST_F(TextDrawTest, EveryLineIsAlignedOnItsOwn) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    Label(canvas, {100, 100, 600, 300}, "<color=#00ff00>a</color> wide first line\n<color=#0000ff>b</color>",
          40)
        ->alignment = TextAnchor::UpperRight;

    const auto& list = Draw();
    // The short second line ends at the right edge too, not under the first line's start.
    EXPECT_NEAR(Ink(list, kBlue32).x + Ink(list, kBlue32).width, 700.0f, 5.0f);
    EXPECT_NEAR(Ink(list, kRed32).x + Ink(list, kRed32).width, 700.0f, 5.0f);
    // The first line is more than 200 pixels wide, so its start lies far left of the lone "b". If
    // both lines were shifted by one common offset, the "b" would sit below the "a" instead.
    EXPECT_LT(Ink(list, kGreen32).x, Ink(list, kBlue32).x - 200.0f);
}

// --- lines ---------------------------------------------------------------------------------------------

TEST_F(TextDrawTest, ALongTextWrapsInsideItsWidth) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    const std::string sentence = "Guests pay at the cashier on their way out of the motel";
    Label(canvas, {100, 100, 300, 600}, sentence, 40);
    // The same words at half the size in a box more than three times as wide, as the counterpart
    // that needs no wrapping.
    Label(canvas, {0, 0, 1000, 90}, sentence, 20, kBlue);

    const auto& list = Draw();
    const PixelRect wrapped = Ink(list, kRed32);
    EXPECT_GE(wrapped.x, 100.0f);
    // The label's right edge is 100 + 300 = 400; the extra half pixel allows for rounding.
    EXPECT_LE(wrapped.x + wrapped.width, 400.5f);
    EXPECT_GT(wrapped.height, 3 * 40.0f) << "at least four lines";
    // With room enough, one line.
    EXPECT_LT(Ink(list, kBlue32).height, 1.5f * 20.0f);
}

TEST_F(TextDrawTest, WrappingKeepsEveryWordOnOneLine) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    // Words of about 100 pixels in a 265-pixel label: two to a line, with room left for a
    // letter or two of the third, which a break-anywhere wrap would cut off.
    Label(canvas, {100, 100, 265, 600},
          "<color=#00ff00>bbbb</color> dddd <color=#0000ff>bbbb</color> dddd <color=#ffff00>bbbb</color> "
          "dddd <color=#00ffff>bbbb</color>",
          40);

    const auto& list = Draw();
    // The red "dddd" words are spread over the lines, so their common box shows that the text did
    // wrap.
    EXPECT_GT(Ink(list, kRed32).height, 2 * 40.0f);
    for (const Color32& word : {kGreen32, kBlue32, kYellow32, kCyan32}) {
        const PixelRect ink = Ink(list, word);
        // One quad per letter: all four letters of the word were drawn.
        EXPECT_EQ(QuadBoxes(OfColor(list, word)).size(), 4u);
        // A word split over two lines would have a box more than one line step tall, and a step at
        // size 40 is over 40 pixels by itself. Staying below 48 means the letters share a line.
        EXPECT_LT(ink.height, 1.2f * 40.0f);
        EXPECT_LE(ink.x + ink.width, 365.5f);
    }
}

TEST_F(TextDrawTest, ABreakStartsANewLineOneLineHeightDown) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    // Both labels have the same rectangle and letters, and differ in the break alone. Overlapping
    // does no harm, as the colours keep them apart.
    Label(canvas, {100, 100, 800, 600}, "one two", 40);
    Label(canvas, {100, 100, 800, 600}, "one\ntwo", 40, kBlue);

    const auto& list = Draw();
    // Roughly the line step. It comes out slightly smaller, because the tall "t" tops the one-line
    // ink while the lower "o" and "n" top the two-line ink.
    const float extra = Ink(list, kBlue32).height - Ink(list, kRed32).height;
    EXPECT_GT(extra, 1.0f * 40.0f);
    EXPECT_LT(extra, 1.4f * 40.0f);
}

TEST_F(TextDrawTest, AWordWiderThanTheLabelIsBrokenBetweenLetters) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    // There is no space to break at and the word is far wider than 120 pixels, so staying left of
    // 220 is possible only by breaking inside it. Ink over 80 pixels tall then shows more than one
    // line.
    Label(canvas, {100, 100, 120, 600}, "Supercalifragilistic", 40);

    const PixelRect ink = Ink(Draw(), kRed32);
    EXPECT_GE(ink.x, 100.0f);
    EXPECT_LE(ink.x + ink.width, 220.5f);
    EXPECT_GT(ink.height, 2 * 40.0f);
}

// --- sizes and colours within a line ----------------------------------------------------------------------

TEST_F(TextDrawTest, ABiggerSizeMakesTallerGlyphsOnTheSameBaseline) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    // The same digit twice, so the ratio of the ink heights is the ratio of the sizes: 140% of 40
    // is 56.
    Label(canvas, {100, 100, 800, 300}, "<color=#00ff00>3</color><size=140%>3</size>", 40);

    const auto& list = Draw();
    const PixelRect plain = Ink(list, kGreen32);
    const PixelRect big = Ink(list, kRed32);
    ASSERT_GT(plain.height, 0.0f);
    EXPECT_NEAR(big.height / plain.height, 1.4f, 0.08f);
    // With y pointing up, ink.y is the lower edge; equal lower edges for the same digit mean a
    // shared baseline.
    EXPECT_NEAR(big.y, plain.y, 1.5f);
    EXPECT_GT(big.x, plain.x + plain.width - 1.0f);
}

TEST_F(TextDrawTest, RunColoursAndTheLabelsFadeBothReachTheGlyphs) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    engine::Text* label = Label(canvas, {100, 100, 800, 300}, "+<color=#00ff00>120</color> coins", 40);
    // The green run's tag gives no alpha, so the label's alpha has to be applied to it as well:
    // 0.5 * 255 = 127.5, which rounds to the 128 checked below.
    label->color.a = 0.5f;

    const auto& list = Draw();
    // The faded glyphs are still found by their full colours, so the match has to leave alpha out.
    const auto green = OfColor(list, kGreen32);
    const auto red = OfColor(list, kRed32);
    EXPECT_EQ(QuadBoxes(green).size(), 3u);
    // "+" and the five letters of "coins" make six quads; the space draws none.
    EXPECT_EQ(QuadBoxes(red).size(), 6u);
    for (const auto* part : {&green, &red}) {
        for (const auto& t : *part) EXPECT_EQ(t.v[0].color.a, 128);
    }
}

// --- inline sprites --------------------------------------------------------------------------------------

TEST_F(TextDrawTest, AnInlineSpriteIsASquareOfTheLineBoxInAGapOfItsOwn) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto coin = MakeSprite("coin", 32, 32);
    // The labels name no sheet, so "<sprite=0>" is looked up in this registered one.
    engine::TextSpriteAsset::Register(std::make_shared<engine::TextSpriteAsset>("icons", std::vector{coin}));
    Label(canvas, {100, 500, 800, 100}, "a<sprite=0>b", 40);
    // Starts at the same x as the label with the icon, so the letters' x positions can be compared
    // directly.
    Label(canvas, {100, 100, 800, 100}, "ab", 40, kBlue);

    const auto& list = Draw();
    const auto icons = QuadBoxes(OfTexture(list, coin->texture));
    ASSERT_EQ(icons.size(), 1u);
    const PixelRect icon = icons[0];
    EXPECT_NEAR(icon.width, icon.height, 1e-3f);
    EXPECT_NEAR(icon.height, LineBox(40), 1.0f);
    const auto letters = QuadBoxes(OfColor(list, kRed32));
    ASSERT_EQ(letters.size(), 2u);
    // The quads come in text order: "a" must end before the icon starts and "b" must start after
    // it ends, give or take half a pixel.
    EXPECT_LE(letters[0].x + letters[0].width, icon.x + 0.5f);
    EXPECT_GE(letters[1].x, icon.x + icon.width - 0.5f);
    // The 'b' moved right by the icon's width against the same text without it.
    const auto plain = QuadBoxes(OfColor(list, kBlue32));
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_NEAR(letters[1].x - plain[1].x, icon.width, 1.0f);
    // Icons keep their colours; the label's alpha still fades them.
    const auto drawnIcon = OfTexture(list, coin->texture);
    // The vertex colour multiplies the picture, so white on a red label means the icon is not
    // tinted.
    EXPECT_EQ(drawnIcon[0].v[0].color, kWhite32);
}

TEST_F(TextDrawTest, TheLabelsOwnSheetComesFirstThenTheNamedSheetThenTheDefault) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    // Three sprites with textures of their own, so the texture of a drawn quad tells which sheet
    // it was taken from.
    auto fromDefault = MakeSprite("default coin", 8, 8);
    auto fromNamed = MakeSprite("item coin", 8, 8);
    auto fromLabel = MakeSprite("own coin", 8, 8);
    engine::TextSpriteAsset::Register(
        std::make_shared<engine::TextSpriteAsset>("hud", std::vector{fromDefault}));
    engine::TextSpriteAsset::Register(
        std::make_shared<engine::TextSpriteAsset>("items", std::vector{fromNamed}));
    engine::Text* own = Label(canvas, {0, 600, 500, 100}, "<sprite=0>", 40);
    own->spriteSheet = {fromLabel};
    auto* panel = Place("balloon", canvas, 0, 0, 1000, 500);
    // The sheet is named on the panel, not on the label, so the lookup has to go up through the
    // label's parents.
    panel->GetGameObject()->AddComponent<engine::TextSpriteSheet>()->assetName = "items";
    Label(panel, {0, 300, 500, 100}, "<sprite=0>", 40);
    Label(canvas, {500, 600, 500, 100}, "<sprite=0>", 40);

    const auto& list = Draw();
    // Two triangles make one quad: each sprite is shown exactly once, by the label meant to find
    // it.
    EXPECT_EQ(OfTexture(list, fromLabel->texture).size(), 2u);
    EXPECT_EQ(OfTexture(list, fromNamed->texture).size(), 2u);
    EXPECT_EQ(OfTexture(list, fromDefault->texture).size(), 2u);
}

TEST_F(TextDrawTest, WithoutASpriteTheIconsPlaceShowsADiscInTheTextsColour) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    // This test registers no sheet, so index 3 leads to no sprite.
    Label(canvas, {100, 100, 800, 100}, "<sprite=3>+120", 40);

    const auto& list = Draw();
    const auto discs = OfTexture(list, Layer().CircleSprite()->texture);
    ASSERT_EQ(QuadBoxes(discs).size(), 1u);
    EXPECT_TRUE(test::SameRgb(discs[0].v[0].color, kRed32));
    EXPECT_NEAR(QuadBoxes(discs)[0].height, LineBox(40), 1.0f);
}

TEST_F(TextDrawTest, ASheetNameNobodyRegisteredIsSaidOnceAndTheDefaultServes) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto coin = MakeSprite("coin", 8, 8);
    engine::TextSpriteAsset::Register(std::make_shared<engine::TextSpriteAsset>("hud", std::vector{coin}));
    canvas->GetGameObject()->AddComponent<engine::TextSpriteSheet>()->assetName = "missing";
    Label(canvas, {100, 100, 800, 100}, "<sprite=0>", 40);

    // Must exist before the first Draw(), because the sheet's name is looked up, and the warning
    // written, while drawing. Two draws follow, so a count of 1 shows that the second one stays
    // silent.
    engine::LogCapture log;
    Draw();
    EXPECT_EQ(OfTexture(Draw(), coin->texture).size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "missing"));
}

TEST_F(TextDrawTest, OnTheScreenGlyphsLandOnWholePixelsWhereverTheLabelIs) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    // Fractions on both axes, so glyphs placed without rounding would end up between pixels.
    Label(canvas, {100.37f, 100.61f, 600, 100}, "Crisp money 12,345", 40);

    const auto glyphs = OfColor(Draw(), kRed32);
    // Without this the loop would pass on an empty list.
    ASSERT_FALSE(glyphs.empty());
    for (const auto& t : glyphs) {
        for (const auto& v : t.v) {
            EXPECT_FLOAT_EQ(v.position.x, std::round(v.position.x));
            EXPECT_FLOAT_EQ(v.position.y, std::round(v.position.y));
        }
    }
}

// --- scale, planes and the cache -----------------------------------------------------------------------

TEST_F(TextDrawTest, ACanvasScaledByTwoDrawsTheTextTwiceAsLarge) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    Label(canvas, {10, 10, 400, 100}, "Motel", 30);
    const float single = Ink(Draw(), kRed32).height;
    // One canvas unit now covers two pixels, so the label's left edge moves from 10 to 20, the
    // bound checked below.
    canvas->SetScaleFactor(2);
    const PixelRect twice = Ink(Draw(), kRed32);
    EXPECT_NEAR(twice.height, 2 * single, 1.5f);
    EXPECT_GE(twice.x, 20.0f);
}

TEST_F(TextDrawTest, ALabelOnAWorldCanvasIsDrawnOnTheCanvasPlane) {
    auto* object = engine::GameObject::Create("balloon");
    auto* balloon = object->AddComponent<engine::Canvas>();
    balloon->renderMode = engine::RenderMode::WorldSpace;
    balloon->GetRectTransform()->SetSizeDelta({300, 100});
    object->GetTransform()->SetPosition({5, 3, 0});
    // Makes the 300 x 100 canvas 3 x 1 units large in the world.
    object->GetTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    Label(balloon, {0, 0, 300, 100}, "LEVEL<size=140%>3</size>", 36)->alignment = TextAnchor::MiddleCenter;

    const auto& list = Draw();
    const auto glyphs = OfColor(list, kRed32);
    ASSERT_FALSE(glyphs.empty());
    for (const auto& t : glyphs) EXPECT_GE(t.batch->world, 0);
    // In canvas units around the balloon's centre, inside its 300 x 100.
    const PixelRect ink = test::BoundsOf(glyphs);
    // The vertices stay in canvas units with the origin at the centre, so x runs from -150 to 150.
    // Neither the object's position of 5 nor its scale of 0.01 shows in them.
    EXPECT_GE(ink.x, -150.0f);
    EXPECT_LE(ink.x + ink.width, 150.0f);
    EXPECT_NEAR(ink.x + ink.width * 0.5f, 0.0f, 3.0f);
}

TEST_F(TextDrawTest, TheLayoutIsMadeAgainOnlyWhenTheLabelChanges) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    engine::Text* money = Label(canvas, {100, 100, 400, 100}, "12,345", 40);
    Draw();
    // Taken after the first draw, so the checks below count just the layouts made from here on.
    const auto built = drawer->TextLayoutsBuilt();

    Draw();
    money->color.a = 0.3f;  // a fade is applied when drawing
    // Setting the text it already has must not count as a change.
    money->SetText("12,345");
    Draw();
    EXPECT_EQ(drawer->TextLayoutsBuilt(), built);

    money->SetText("12,346");
    Draw();
    EXPECT_EQ(drawer->TextLayoutsBuilt(), built + 1);
    // The width decides wrapping and alignment, so a new size needs a new layout even though the
    // text is the same.
    money->GetRectTransform()->SetSizeDelta({500, 100});
    Draw();
    EXPECT_EQ(drawer->TextLayoutsBuilt(), built + 2);
    // A breathing button's few per cent of scale keep the glyphs.
    money->GetTransform()->SetLocalScale({1.025f, 1.025f, 1});
    Draw();
    EXPECT_EQ(drawer->TextLayoutsBuilt(), built + 2);
}

TEST_F(TextDrawTest, LayoutsOfLabelsThatAreGoneAreLetGo) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    engine::Text* label = Label(canvas, {100, 100, 400, 100}, "gone soon", 40);
    Draw();
    EXPECT_EQ(drawer->TextLayoutsKept(), 1u);
    engine::Destroy(label->GetGameObject());
    Draw();
    // A layout may outlive its label for a while; the test asks only that it is gone after this
    // many further recordings.
    for (int i = 0; i < 300; ++i) Layer().Record();
    EXPECT_EQ(drawer->TextLayoutsKept(), 0u);
}

// --- best fit, style and outline -------------------------------------------------------------------

TEST_F(TextDrawTest, BestFitShrinksALongWordOntoOneLineAndLeavesAShortOneAtTheLargestSize) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    const PixelRect box{100, 100, 300, 100};
    engine::Text* longWord = Label(canvas, box, "<b>MISSISSIPPI</b>", 70);
    engine::Text* shortWord = Label(canvas, {100, 300, 300, 100}, "<b>OHIO</b>", 70, kBlue);
    for (engine::Text* label : {longWord, shortWord}) {
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 20;
        label->resizeTextMaxSize = 70;
    }
    const auto& list = Draw();
    const PixelRect ink = Ink(list, kRed32);
    EXPECT_LE(ink.width, box.width);
    // One line's ink fits in the line box of the largest size, while two lines would be taller.
    EXPECT_LT(ink.height, LineBox(70)) << "broken over lines";
    // Hides the fixture's pointer of the same name for the rest of this test.
    auto& drawer = engine::InterfaceDrawer::Get();
    EXPECT_LT(drawer.ShownFontSize(*longWord), 70.0f);
    EXPECT_GE(drawer.ShownFontSize(*longWord), 20.0f);
    // Stops the test before the next line dereferences a null layout.
    ASSERT_NE(drawer.LaidOut(*longWord), nullptr);
    EXPECT_TRUE(drawer.LaidOut(*longWord)->Fits());
    EXPECT_EQ(drawer.ShownFontSize(*shortWord), 70.0f);

    // One size larger would not fit: the largest that does was taken.
    const float chosen = drawer.ShownFontSize(*longWord);
    // With best fit off, fontSize is used as given. The Draw() has to come before the question, so
    // that the layout asked about is the one at the new size.
    longWord->resizeTextForBestFit = false;
    longWord->fontSize = chosen + 2.0f;
    Draw();
    EXPECT_FALSE(drawer.LaidOut(*longWord)->Fits());
}

TEST_F(TextDrawTest, ABoldLabelIsWiderThanARegularOne) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    Label(canvas, {0, 100, 1000, 100}, "Money 1234", 40);
    engine::Text* bold = Label(canvas, {0, 300, 1000, 100}, "Money 1234", 40, kBlue);
    bold->fontStyle = engine::FontStyle::Bold;
    // The style was set after SetText(), so the runs must reflect it without the text being set
    // again.
    EXPECT_TRUE(bold->Runs().front().bold);
    const auto& list = Draw();
    EXPECT_GT(Ink(list, kBlue32).width, Ink(list, kRed32).width + 5.0f);
}

TEST_F(TextDrawTest, AnOutlineDrawsTheLettersFourTimesBehindTheLabelShiftedToTheDiagonals) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    engine::Text* label = Label(canvas, {100, 100, 600, 200}, "+25", 60);
    const PixelRect plain = Ink(Draw(), kRed32);
    auto* outline = label->GetGameObject()->AddComponent<engine::Outline>();
    outline->effectColor = engine::Color(1, 1, 1, 1);
    // The copies go to (+4, +4), (+4, -4), (-4, +4) and (-4, -4), so the rim's box starts 4 pixels
    // further left and is 8 wider and 8 taller than the plain ink.
    outline->effectDistance = engine::Vector2(4.0f, -4.0f);
    const auto& list = Draw();
    const auto rim = OfColor(list, kWhite32);
    const auto letters = OfColor(list, kRed32);
    ASSERT_FALSE(letters.empty());
    EXPECT_EQ(rim.size(), 4 * letters.size());
    const PixelRect rimInk = test::BoundsOf(rim);
    EXPECT_NEAR(rimInk.x, plain.x - 4.0f, 0.5f);
    EXPECT_NEAR(rimInk.width, plain.width + 8.0f, 0.5f);
    EXPECT_NEAR(rimInk.height, plain.height + 8.0f, 0.5f);
    // Behind: every rim triangle is drawn before the first letter.
    const auto all = test::Triangles(list);
    // Starting firstLetter at the list's size lets the first match lower it, while lastRim climbs
    // to the final match. The order in the list is the order of drawing.
    std::size_t lastRim = 0, firstLetter = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (test::SameRgb(all[i].v[0].color, kWhite32)) lastRim = i;
        if (test::SameRgb(all[i].v[0].color, kRed32)) firstLetter = std::min(firstLetter, i);
    }
    EXPECT_LT(lastRim, firstLetter);

    // The label's fade fades its outline; a disabled outline draws nothing.
    label->color.a = 0.5f;
    const auto faded = OfColor(Draw(), kWhite32);
    ASSERT_EQ(faded.size(), rim.size());
    EXPECT_NEAR(faded.front().v[0].color.a, 128, 2);
    outline->SetEnabled(false);
    EXPECT_TRUE(OfColor(Draw(), kWhite32).empty());
}

TEST_F(TextDrawTest, ARimIsAStrokeAroundEveryLetterDrawnUnderAllOfThemInItsOwnColour) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    engine::Text* label = Label(canvas, {100, 100, 800, 300}, "40", 120);
    EXPECT_TRUE(OfColor(Draw(), kBlue32).empty());  // no rim by default
    label->outlineWidth = 6.0f;
    label->outlineColor = engine::Color(0, 0, 1, 1);

    const auto& list = Draw();
    const auto rims = OfColor(list, kBlue32);
    const auto letters = OfColor(list, kRed32);
    const auto rimBoxes = QuadBoxes(rims);
    const auto letterBoxes = QuadBoxes(letters);
    ASSERT_EQ(letterBoxes.size(), 2u);
    // One rim quad per letter, unlike the Outline component, which draws four copies.
    ASSERT_EQ(rimBoxes.size(), letterBoxes.size());
    for (std::size_t i = 0; i < rimBoxes.size(); ++i) {
        // The stroke adds 6 pixels on each side, so the box starts 6 earlier on both axes and
        // grows by 12 in both directions.
        EXPECT_NEAR(rimBoxes[i].x, letterBoxes[i].x - 6.0f, 0.5f);
        EXPECT_NEAR(rimBoxes[i].y, letterBoxes[i].y - 6.0f, 0.5f);
        EXPECT_NEAR(rimBoxes[i].width, letterBoxes[i].width + 12.0f, 0.5f);
        EXPECT_NEAR(rimBoxes[i].height, letterBoxes[i].height + 12.0f, 0.5f);
    }
    // Under: every rim is drawn before the first letter, so no rim covers a neighbour.
    const auto all = test::Triangles(list);
    std::size_t lastRim = 0, firstLetter = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (test::SameRgb(all[i].v[0].color, kBlue32)) lastRim = i;
        if (test::SameRgb(all[i].v[0].color, kRed32)) firstLetter = std::min(firstLetter, i);
    }
    EXPECT_LT(lastRim, firstLetter);

    // A stroke, not the letter again: left of the "0"'s ink, half way up, the rim's picture is
    // solid where the letter's own is clear, and the hole of the "0" stays open in both.
    const test::DrawnTriangle& zero = rims[2];
    const test::DrawnTriangle& zeroLetter = letters[2];
    const auto page = zero.batch->texture;
    ASSERT_NE(page, nullptr);
    const float size = static_cast<float>(engine::FontCache::kPageSize);
    // Texture coordinates run from 0 to 1, so multiplying by the page's size gives the pixel where
    // the glyph's picture starts. The offsets added below go inward from that corner.
    const int rimX = static_cast<int>(std::lround(zero.v[0].uv.x * size));
    const int rimY = static_cast<int>(std::lround(zero.v[0].uv.y * size));
    const int middle = static_cast<int>(rimBoxes[1].height / 2.0f);
    // Three pixels in is the middle of the 6-pixel stroke at the widest point of the "0".
    EXPECT_GT(page->GetPixel(rimX + 3, rimY + middle).a, 200);
    // Half the width and half the height is the centre of the "0", which the stroke must leave
    // fully clear.
    EXPECT_EQ(page->GetPixel(rimX + static_cast<int>(rimBoxes[1].width / 2.0f), rimY + middle).a, 0);
    const int letterX = static_cast<int>(std::lround(zeroLetter.v[0].uv.x * size));
    const int letterY = static_cast<int>(std::lround(zeroLetter.v[0].uv.y * size));
    // The letter's picture lacks the rim's 6-pixel margin, hence the subtraction: for a letter 90
    // tall the rim is 102, its middle 51, and 51 - 6 = 45 is the letter's own middle.
    EXPECT_GT(zeroLetter.batch->texture->GetPixel(letterX + 1, letterY + middle - 6).a, 100);

    // Made once: drawing again makes no new glyph pictures; the label's fade reaches the rim.
    const std::size_t glyphs = Layer().Fonts().GlyphCount();
    label->color.a = 0.5f;
    const auto faded = OfColor(Draw(), kBlue32);
    EXPECT_EQ(Layer().Fonts().GlyphCount(), glyphs);
    ASSERT_EQ(faded.size(), rims.size());
    EXPECT_NEAR(faded.front().v[0].color.a, 128, 2);
}

}  // namespace
