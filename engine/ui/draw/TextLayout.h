#pragma once

// Lays the rich-text runs of a label out inside its rectangle: lines broken at '\n' and wrapped
// at spaces where a line would run past the rectangle's width (a word wider than the whole
// rectangle is broken between its letters), runs of other sizes on one shared baseline, inline
// sprites as squares of their run's line box, every line aligned on its own, the block placed
// by the label's alignment. Glyph boxes and atlas coordinates come from the 2D layer's fonts.
//
// Units. The layout is in the label's own local units (canvas units). Glyphs are rasterised at
// `rasterScale` screen pixels per unit, so that a label on a canvas scaled by 2 is drawn from
// glyphs twice its font size and stays sharp; every metric is divided back into local units.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/gl/FontCache.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

class TextLayout {
public:
    struct Settings {
        std::string font;  // TextStyle::font: empty for the default
        TextAnchor alignment = TextAnchor::UpperLeft;
        PixelRect rect;            // where to lay out, local units
        float rasterScale = 1.0f;  // screen pixels per local unit the glyphs are made for
        // The letters' rim as a fraction of each run's size (Text::outlineWidth over its font
        // size); 0: no rims.
        float outline = 0.0f;
    };

    // One quad of the laid-out text: a glyph of an atlas page, or an inline sprite.
    struct Quad {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
        Vector2 uvMin{0.0f};  // atlas coordinates; unused for a sprite
        Vector2 uvMax{0.0f};
        int page = -1;         // FontCache page; -1 for an inline sprite
        int spriteIndex = -1;  // the <sprite=N> index
        int run = 0;           // index into the runs it came from (for its colour)
        int line = 0;
    };

    struct Line {
        Vector2 origin{0.0f};  // where the line's pen starts on its baseline
        float width = 0.0f;
        float ascent = 0.0f;
        float descent = 0.0f;
    };

    // Replaces the previous layout (its storage is reused).
    void Build(const std::vector<TextRun>& runs, const Settings& settings, FontCache& fonts);

    const std::vector<Quad>& Quads() const { return _quads; }
    // With an outline: the rim of every glyph quad, in the same order (sprites have none),
    // each a little larger than its letter and centred on it.
    const std::vector<Quad>& Rims() const { return _rims; }
    const std::vector<Line>& Lines() const { return _lines; }
    // The block the lines cover (widths by ascent and descent), local units; empty without lines.
    PixelRect Bounds() const { return _bounds; }
    // Whether a word wider than the rectangle had to be broken between its letters.
    bool BrokeAWord() const { return _brokeAWord; }
    // Whether the text fits its rectangle as a reader wants it: inside it both ways, no word
    // broken between letters.
    bool Fits() const;

private:
    // A stretch of one run placed on one line, before the line's height is known.
    struct Piece {
        int run = 0;
        std::string_view text;  // empty for a sprite
        bool sprite = false;
        float x = 0.0f;
        float width = 0.0f;
    };
    struct PendingLine {
        std::size_t firstPiece = 0;
        float width = 0.0f;
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
    };
    struct RunMetrics {
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
        float spriteSide = 0.0f;
    };

    TextStyle StyleOf(const TextRun& run) const;
    float Advance(int run, std::string_view text);
    void PlaceWord();
    void PlacePiece(const Piece& piece);
    void BreakLine();
    void TakeMetrics(int run);

    // The state of one Build.
    const std::vector<TextRun>* _runs = nullptr;
    FontCache* _fonts = nullptr;
    Settings _settings;
    std::vector<RunMetrics> _metrics;
    std::vector<Piece> _word;    // the word being read (it may span runs)
    std::vector<Piece> _spaces;  // spaces read since the last word, placed only before another
    std::vector<Piece> _pieces;
    std::vector<PendingLine> _pending;
    float _pen = 0.0f;
    int _lastRun = 0;

    std::vector<Quad> _quads;
    std::vector<Quad> _rims;
    std::vector<Line> _lines;
    std::vector<FontCache::PlacedGlyph> _glyphs;
    PixelRect _bounds;
    bool _brokeAWord = false;
};

}  // namespace engine
