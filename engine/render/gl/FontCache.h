#pragma once

// Fonts for the 2D layer: TrueType faces opened through SDL2_ttf at whole pixel sizes, their
// glyphs rasterised once into shared atlas pages (engine::Texture with pixels, white with the
// coverage in alpha) that the drawer uploads when a page's Version() moves. Needs no window.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Layer2D.h"

namespace engine {

class FontCache {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans";
    static constexpr int kPageSize = 1024;

    // One glyph of a laid-out line: its box in pixels relative to the pen's start on the
    // baseline (y up), where it sits on which atlas page.
    struct PlacedGlyph {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
        Vector2 uvMin{0.0f};
        Vector2 uvMax{0.0f};
        int page = 0;
    };

    struct LineMetrics {
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
    };

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False when SDL2_ttf could not start or the default font file is missing: text then
    // measures as nothing and draws nothing (logged once).
    bool Available() const { return _available; }

    // Faces for a name: regular, bold, italic, bold italic (empty: use the regular file).
    void RegisterFont(const std::string& name, const std::string& regular, const std::string& bold = {},
                      const std::string& italic = {}, const std::string& boldItalic = {});

    // The whole pixel size a style is drawn at (at least 1).
    static int PixelSize(float size);

    LineMetrics Metrics(const TextStyle& style);
    // The pen advance of one line (no '\n' handling), kerning included.
    float Advance(std::string_view line, const TextStyle& style);
    // Appends the glyphs of one line and returns its advance. With style.outline, the glyphs
    // are the letters' rims (their own atlas images, made once like the letters).
    float LayoutLine(std::string_view line, const TextStyle& style, std::vector<PlacedGlyph>& out);

    const std::vector<std::shared_ptr<Texture>>& Pages() const { return _pages; }
    // How many glyph images have been rasterised so far (each exactly once).
    std::size_t GlyphCount() const { return _glyphs.size(); }

private:
    struct Face;
    struct Glyph {
        int page = -1;                               // -1: nothing to draw (a space)
        int minX = 0, minY = 0, maxX = 0, maxY = 0;  // pixels around the pen on the baseline
        int atlasX = 0, atlasY = 0;                  // lower left on the page
        float advance = 0.0f;
    };
    // The face, the code point and the rim's width in pixels (0: the letter itself).
    using GlyphKey = std::tuple<const Face*, std::uint32_t, int>;

    // The opened face for a style at a pixel size, or none.
    Face* FaceFor(const TextStyle& style, int pixels);
    const Glyph& GlyphFor(Face& face, std::uint32_t codepoint, int rim = 0);
    // Where a glyph's coverage goes on the page: `coverage` is width by height, rows from the
    // top; the glyph keeps its metrics and gets its place.
    void Store(Glyph& glyph, const std::vector<std::uint8_t>& coverage, int width, int height);
    bool Reserve(int width, int height, int& x, int& y);

    struct Family {
        std::string files[4];  // regular, bold, italic, bold italic
    };

    bool _available = false;
    bool _ttfStarted = false;
    std::map<std::string, Family> _families;
    std::set<std::string> _warnedNames;
    std::set<std::string> _brokenFiles;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> _faces;
    std::map<GlyphKey, Glyph> _glyphs;
    std::vector<std::shared_ptr<Texture>> _pages;
    // The shelf being filled on the last page.
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
};

}  // namespace engine
