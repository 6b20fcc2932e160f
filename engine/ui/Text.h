#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Sprite;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A text label: a string, its font, size, colour and alignment in the rectangle, with the
// rich-text tags of RichText read into runs (when `richText` is on). Placing glyphs is the
// drawing's work; this is what it draws.
class Text final : public Graphic {
public:
    // The font by name, as the drawing loads it from the assets' fonts.
    std::string font;
    float fontSize = 36.0f;
    // The style of the whole label; <b> and <i> add to it.
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // Best fit: the label is drawn at the largest size from resizeTextMaxSize down to
    // resizeTextMinSize (whole steps) at which it fits its rectangle without breaking a word;
    // at the smallest when none fits. Sizes of the rich-text runs scale along with it
    // (fontSize is the size they were written for).
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;
    float resizeTextMaxSize = 40.0f;
    // A rim around every letter, drawn under the letters so they read on any background (the
    // money, the counts over places): `outlineWidth` canvas units wide at the label's font size
    // (runs of other sizes and best fit scale it along), in `outlineColor`, faded with the label.
    // Each letter's rim is a glyph image of its own, made once per size like the letters, so it
    // costs one more quad per letter. 0: none. Inline sprites keep no rim.
    float outlineWidth = 0.0f;
    Color outlineColor{0.12f, 0.1f, 0.14f, 1.0f};
    // What <sprite=N> shows: entry N.
    std::vector<std::shared_ptr<Sprite>> spriteSheet;

    const std::string& GetText() const { return _text; }
    // Setting the same text again changes nothing (the runs stay, the version stays).
    void SetText(std::string text);

    // The label read into runs with the current font size (one plain run without rich text).
    const std::vector<TextRun>& Runs() const;
    // The text as a reader sees it: without tags and inline sprites.
    std::string PlainText() const;
    // Moves on every change of the text, so the drawing knows when to lay the glyphs out
    // again.
    std::uint64_t Version() const { return _version; }

private:
    std::string _text;
    std::uint64_t _version = 0;
    mutable std::vector<TextRun> _runs;
    mutable std::uint64_t _runsVersion = ~std::uint64_t(0);
    mutable float _runsFontSize = 0.0f;
    mutable bool _runsRich = true;
    mutable FontStyle _runsStyle = FontStyle::Normal;
};

}  // namespace engine
