/*
 * Turns a label's runs into positioned quads in two passes. Build first measures the runs and cuts
 * their text into pieces: letters gather in _word and blanks in _spaces until PlaceWord settles
 * them on the last line of _pending, with _pen as the running x. Baselines depend on the heights
 * of all lines, so only the second pass stacks the lines and asks the fonts for glyph boxes.
 * Pieces are views into the runs' strings, which must stay unchanged while Build runs.
 */
#include "engine/ui/draw/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

// Widths are compared with a little slack so that a word measured to end exactly on the edge
// stays on its line despite float rounding.
constexpr float kFitSlack = 0.01f;

// Fractions of the rectangle the block is placed by: x across, y up.
Vector2 AlignmentFractions(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
            return {0.0f, 1.0f};
        case TextAnchor::UpperCenter:
            return {0.5f, 1.0f};
        case TextAnchor::UpperRight:
            return {1.0f, 1.0f};
        case TextAnchor::MiddleLeft:
            return {0.0f, 0.5f};
        case TextAnchor::MiddleCenter:
            return {0.5f, 0.5f};
        case TextAnchor::MiddleRight:
            return {1.0f, 0.5f};
        case TextAnchor::LowerLeft:
            return {0.0f, 0.0f};
        case TextAnchor::LowerCenter:
            return {0.5f, 0.0f};
        case TextAnchor::LowerRight:
            return {1.0f, 0.0f};
    }
    return {0.0f, 1.0f};
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte, so
// a broken string still moves on).
std::size_t SequenceLength(unsigned char lead) {
    // The tests run from the highest lead byte down because each also admits the longer forms:
    // 0xE2 passes >= 0xC0 as well, but must give 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

// Sizes are asked for in screen pixels: a run of size 20 at rasterScale 2 wants glyphs of 40.
// Measures the fonts return for this style have to be divided by the scale again.
TextStyle TextLayout::StyleOf(const TextRun& run) const {
    TextStyle style;
    style.font = _settings.font;
    style.size = run.size * _settings.rasterScale;
    style.bold = run.bold;
    style.italic = run.italic;
    return style;
}

float TextLayout::Advance(int run, std::string_view text) {
    return _fonts->Advance(text, StyleOf((*_runs)[run])) / _settings.rasterScale;
}

void TextLayout::TakeMetrics(int run) {
    const RunMetrics& m = _metrics[run];
    PendingLine& line = _pending.back();
    line.ascent = std::max(line.ascent, m.ascent);
    line.descent = std::max(line.descent, m.descent);
    line.lineHeight = std::max(line.lineHeight, m.lineHeight);
}

void TextLayout::PlacePiece(const Piece& piece) {
    Piece placed = piece;
    placed.x = _pen;
    _pen += piece.width;
    _pieces.push_back(placed);
    TakeMetrics(piece.run);
    _pending.back().width = _pen;
}

// A line stores only where its pieces begin; they end where the next line's begin, so pieces must
// be appended in line order.
void TextLayout::BreakLine() {
    PendingLine next;
    next.firstPiece = _pieces.size();
    _pending.push_back(next);
    _pen = 0.0f;
}

// Settles the waiting spaces and word. Without a word the spaces stay waiting, so those at the end
// of the text are never placed and do not shift a centred or right-aligned line.
void TextLayout::PlaceWord() {
    if (_word.empty()) return;
    const float limit = _settings.rect.width;
    const bool wrap = limit > 0.0f;
    float wordWidth = 0.0f;
    for (const Piece& piece : _word) wordWidth += piece.width;
    float spaceWidth = 0.0f;
    for (const Piece& piece : _spaces) spaceWidth += piece.width;
    auto lineHasContent = [&] { return _pieces.size() > _pending.back().firstPiece; };

    // The spaces before a word that moves to the next line are where the line breaks: they go.
    if (wrap && lineHasContent() && _pen + spaceWidth + wordWidth > limit + kFitSlack) {
        // With a limit of 100, the pen at 60 and a space of 5, a word of 35 ends at 100 and stays;
        // one of 40 would reach 105 and starts the next line at 0.
        BreakLine();
        _spaces.clear();
    }
    for (const Piece& space : _spaces) PlacePiece(space);
    _spaces.clear();

    if (!wrap || _pen + wordWidth <= limit + kFitSlack) {
        for (const Piece& piece : _word) PlacePiece(piece);
        _word.clear();
        return;
    }
    // Wider than the whole line: break it between letters, at least one letter a line.
    _brokeAWord = true;
    for (const Piece& piece : _word) {
        if (piece.sprite) {
            if (lineHasContent() && _pen + piece.width > limit + kFitSlack) BreakLine();
            PlacePiece(piece);
            continue;
        }
        std::string_view rest = piece.text;
        while (!rest.empty()) {
            std::size_t take = 0;
            float takeWidth = 0.0f;
            std::size_t end = 0;
            // Finds the longest prefix that fits. With a limit of 25 and letters 10 wide, two are
            // taken at 20 and the third stops at 30. An empty line takes its first letter however
            // wide it is, or the outer loop would never end.
            while (end < rest.size()) {
                // Steps over whole UTF-8 sequences; the min keeps one cut off at the end of the
                // text within range.
                end = std::min(rest.size(), end + SequenceLength(static_cast<unsigned char>(rest[end])));
                const float width = Advance(piece.run, rest.substr(0, end));
                if (_pen + width > limit + kFitSlack && (take > 0 || lineHasContent())) break;
                take = end;
                takeWidth = width;
            }
            if (take == 0) {
                BreakLine();
                continue;
            }
            PlacePiece({piece.run, rest.substr(0, take), false, 0.0f, takeWidth});
            rest.remove_prefix(take);
            if (!rest.empty()) BreakLine();
        }
    }
    _word.clear();
}

void TextLayout::Build(const std::vector<TextRun>& runs, const Settings& settings, FontCache& fonts) {
    _runs = &runs;
    _fonts = &fonts;
    _settings = settings;
    // The scale is a divisor from here on; the negated test also replaces NaN.
    if (!(_settings.rasterScale > 0.0f)) _settings.rasterScale = 1.0f;
    _metrics.clear();
    _word.clear();
    _spaces.clear();
    _pieces.clear();
    _pending.clear();
    _quads.clear();
    _rims.clear();
    _lines.clear();
    _brokeAWord = false;
    _bounds = {};
    _pen = 0.0f;
    if (runs.empty() || !fonts.Available()) return;

    const float k = _settings.rasterScale;
    for (const TextRun& run : runs) {
        const FontCache::LineMetrics m = fonts.Metrics(StyleOf(run));
        RunMetrics metrics{m.ascent / k, m.descent / k, m.lineHeight / k, 0.0f};
        metrics.spriteSide = metrics.ascent + metrics.descent;
        _metrics.push_back(metrics);
    }

    // PlaceWord, PlacePiece and TakeMetrics all use _pending.back(), so one line has to be open
    // before reading starts.
    _pending.push_back({});
    int lastRun = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const int run = static_cast<int>(r);
        lastRun = run;
        if (runs[r].spriteIndex >= 0) {
            // A sprite joins the word like a letter, so no wrap comes between a coin and the
            // number right behind it unless the two together are wider than the rectangle.
            _word.push_back({run, {}, true, 0.0f, _metrics[r].spriteSide});
            continue;
        }
        const std::string_view text = runs[r].text;
        std::size_t at = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '\n') {
                PlaceWord();
                _spaces.clear();
                // An empty line is as high as the text it stands in.
                if (_pieces.size() == _pending.back().firstPiece) TakeMetrics(run);
                BreakLine();
                ++at;
            } else if (c == ' ') {
                PlaceWord();
                const std::size_t end = std::min(text.size(), text.find_first_not_of(' ', at));
                const std::string_view spaces = text.substr(at, end - at);
                _spaces.push_back({run, spaces, false, 0.0f, Advance(run, spaces)});
                at = end;
            } else {
                const std::size_t end = std::min(text.size(), text.find_first_of(" \n", at));
                const std::string_view chunk = text.substr(at, end - at);
                // The end of a run does not end the word: the next run's letters join it until a
                // space or newline.
                _word.push_back({run, chunk, false, 0.0f, Advance(run, chunk)});
                at = end;
            }
        }
    }
    // No blank follows the last word, so it is settled here. After a final '\n' the line just
    // opened is empty and takes its height from the last run.
    PlaceWord();
    if (_pending.back().lineHeight <= 0.0f) TakeMetrics(lastRun);

    // Lines one under the other: baseline to baseline the taller of the line's own spacing and
    // what its descent and the next line's ascent need, so a line of big numbers pushes apart.
    float height = _pending.front().ascent;
    for (std::size_t i = 0; i + 1 < _pending.size(); ++i) {
        // A line height of 24, a descent of 5 and a next ascent of 30 give 35; with a next ascent
        // of 18 only 23 is needed and the 24 stands.
        height += std::max(_pending[i].lineHeight, _pending[i].descent + _pending[i + 1].ascent);
    }
    height += _pending.back().descent;
    const PixelRect& rect = _settings.rect;
    const Vector2 align = AlignmentFractions(_settings.alignment);
    // Here y grows upwards. A block 40 high in a rectangle from 0 to 100 gets its top at 100, 70
    // or 40 for upper, middle and lower alignment.
    const float top = rect.y + height + (rect.height - height) * align.y;

    float baseline = top - _pending.front().ascent;
    float minX = 0.0f, maxX = 0.0f;
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        const PendingLine& pending = _pending[i];
        if (i > 0) {
            const PendingLine& above = _pending[i - 1];
            // This must stay the same step as in the height sum, or the last line would miss the
            // bottom of the block.
            baseline -= std::max(above.lineHeight, above.descent + pending.ascent);
        }
        Line line;
        line.origin = {rect.x + (rect.width - pending.width) * align.x, baseline};
        line.width = pending.width;
        line.ascent = pending.ascent;
        line.descent = pending.descent;
        _lines.push_back(line);
        minX = i == 0 ? line.origin.x : std::min(minX, line.origin.x);
        maxX = i == 0 ? line.origin.x + line.width : std::max(maxX, line.origin.x + line.width);

        const std::size_t end = i + 1 < _pending.size() ? _pending[i + 1].firstPiece : _pieces.size();
        for (std::size_t p = pending.firstPiece; p < end; ++p) {
            const Piece& piece = _pieces[p];
            const TextRun& run = runs[piece.run];
            if (piece.sprite) {
                Quad quad;
                quad.min = {line.origin.x + piece.x, baseline - _metrics[piece.run].descent};
                quad.max = quad.min + Vector2(piece.width);
                quad.spriteIndex = run.spriteIndex;
                quad.run = piece.run;
                quad.line = static_cast<int>(i);
                _quads.push_back(quad);
                continue;
            }
            // The letters, then (with an outline) their rims over the same pen positions.
            auto place = [&](const TextStyle& style, std::vector<Quad>& out) {
                _glyphs.clear();
                fonts.LayoutLine(piece.text, style, _glyphs);
                for (const FontCache::PlacedGlyph& glyph : _glyphs) {
                    Quad quad;
                    // Glyph boxes come in raster pixels relative to the piece's own pen start, so
                    // they are scaled back and then moved to the piece's place on the line.
                    quad.min = {line.origin.x + piece.x + glyph.min.x / k, baseline + glyph.min.y / k};
                    quad.max = {line.origin.x + piece.x + glyph.max.x / k, baseline + glyph.max.y / k};
                    quad.uvMin = glyph.uvMin;
                    quad.uvMax = glyph.uvMax;
                    quad.page = glyph.page;
                    quad.run = piece.run;
                    quad.line = static_cast<int>(i);
                    out.push_back(quad);
                }
            };
            place(StyleOf(run), _quads);
            if (_settings.outline > 0.0f) {
                TextStyle rim = StyleOf(run);
                // The rim is in raster pixels like the size: size 20, outline 0.1 and scale 2 give
                // 4.
                rim.outline = run.size * _settings.outline * k;
                place(rim, _rims);
            }
        }
    }
    _bounds = {minX, top - height, maxX - minX, height};
}

// A broken word is tested first because its parts may well lie inside the rectangle. An empty
// layout counts as fitting.
bool TextLayout::Fits() const {
    if (_brokeAWord) return false;
    if (_lines.empty()) return true;
    return _bounds.width <= _settings.rect.width + kFitSlack &&
           _bounds.height <= _settings.rect.height + kFitSlack;
}

}  // namespace engine
