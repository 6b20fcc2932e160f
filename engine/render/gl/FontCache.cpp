/*
 * Turns a text style and a line of UTF-8 into glyph boxes with atlas coordinates. The style gives
 * a whole pixel size and an open face; the line is then decoded one code point at a time, and a
 * glyph not met before is rasterised and packed into the last atlas page. Faces, glyphs and pages
 * are kept until the cache is destroyed, so a glyph key can hold a face's address and a placed
 * glyph a page number. Measuring and laying out share the same glyph cache and kerning, so they
 * agree on a line's width. Without a face both give zero.
 */
#include "engine/render/gl/FontCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
// Glyphs keep a clear pixel around them on the page so bilinear sampling stays inside.
constexpr int kPadding = 1;

// The next code point of UTF-8 text; a broken sequence reads as U+FFFD and moves one byte on.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& at) {
    // Bytes are read as unsigned, since a plain char may be negative and would spoil the shifts
    // and comparisons below. The caller must pass an `at` inside the text, as the first byte is
    // read unchecked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    int length = first < 0x80           ? 1
                 : (first >> 5) == 0x6  ? 2
                 : (first >> 4) == 0xE  ? 3
                 : (first >> 3) == 0x1E ? 4
                                        : 0;
    // A stray continuation byte or a sequence cut off by the end of the text. As `at` moves on
    // here too, the loops over a line come to an end on any input.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: five, four or three for lengths 2, 3 and
    // 4. E2 82 AC gives 0x2, then 0x82, then 0x20AC, the euro sign.
    std::uint32_t code = length == 1 ? first : first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += length;
    return code;
}

}  // namespace

// Owns one opened font at one pixel size, with its line measures in pixels. The font is closed
// with the face, so faces have to go before TTF_Quit.
struct FontCache::Face {
    TTF_Font* font = nullptr;
    int ascent = 0;
    int descent = 0;
    int lineSkip = 0;

    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

FontCache::FontCache() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("render", std::string("SDL2_ttf could not start, text will not show: ") + TTF_GetError());
        return;
    }
    // Set apart from _available: the library may have started and need its TTF_Quit even though
    // the default font turns out to be missing.
    _ttfStarted = true;
    const std::string dir = kDejaVuDir;
    RegisterFont(kDefaultFont, dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf",
                 dir + "DejaVuSans-Oblique.ttf", dir + "DejaVuSans-BoldOblique.ttf");
    if (!std::filesystem::exists(dir + "DejaVuSans.ttf")) {
        Log::Error("render", "the default font " + dir +
                                 "DejaVuSans.ttf is missing (fonts-dejavu-core); text will not show");
        return;
    }
    _available = true;
}

FontCache::~FontCache() {
    _faces.clear();
    // SDL2_ttf counts its users: this lets go of our share only.
    if (_ttfStarted) TTF_Quit();
}

// The slots follow the variant number FaceFor computes: bold adds 1, italic adds 2. A missing bold
// italic falls back to slot 1, which is itself the regular file when there is no bold. Registering
// a name again replaces its files; faces already open stay, as they are kept by file and not by
// name.
void FontCache::RegisterFont(const std::string& name, const std::string& regular, const std::string& bold,
                             const std::string& italic, const std::string& boldItalic) {
    Family family;
    family.files[0] = regular;
    family.files[1] = bold.empty() ? regular : bold;
    family.files[2] = italic.empty() ? regular : italic;
    family.files[3] = boldItalic.empty() ? family.files[1] : boldItalic;
    _families[name] = std::move(family);
}

int FontCache::PixelSize(float size) {
    // Written as a negated comparison so that NaN lands here too and does not reach lround. Above
    // that, halves round up: 17.5 becomes 18.
    if (!(size >= 1.0f)) return 1;
    return static_cast<int>(std::lround(std::min(size, 4096.0f)));
}

// Finds the files of the style's name, picks the variant and opens the file at this size if it is
// not open yet. The size comes from `pixels` alone; style.size is not looked at. The pointer stays
// good for the life of the cache.
FontCache::Face* FontCache::FaceFor(const TextStyle& style, int pixels) {
    if (!_available) return nullptr;
    const std::string& name = style.font.empty() ? std::string(kDefaultFont) : style.font;
    auto family = _families.find(name);
    if (family == _families.end()) {
        // A label may name a font shipped with the game's assets.
        const std::filesystem::path fonts = std::filesystem::path(Application::AssetsPath()) / "fonts";
        const std::filesystem::path shipped = fonts / (name + ".ttf");
        std::error_code error;
        // The error_code form of exists reports a failing lookup as false instead of throwing in
        // the middle of drawing.
        if (!Application::AssetsPath().empty() && std::filesystem::exists(shipped, error)) {
            const std::filesystem::path bold = fonts / (name + "-Bold.ttf");
            RegisterFont(name, shipped.string(),
                         std::filesystem::exists(bold, error) ? bold.string() : std::string());
        } else {
            if (_warnedNames.insert(name).second) {
                Log::Warning("render", "no font named '" + name + "'; using " + kDefaultFont);
            }
            // The unknown name is registered with the default font's files, so the next lookup
            // finds a family and the disk is not searched again.
            RegisterFont(name, _families[kDefaultFont].files[0], _families[kDefaultFont].files[1],
                         _families[kDefaultFont].files[2], _families[kDefaultFont].files[3]);
        }
        family = _families.find(name);
    }
    const int variant = (style.bold ? 1 : 0) + (style.italic ? 2 : 0);
    std::string file = family->second.files[variant];
    // A file that failed once is not tried again; its text is drawn with the regular default file,
    // even for a bold or italic style.
    if (_brokenFiles.count(file)) file = _families[kDefaultFont].files[0];
    // Keyed by file, not by font name, so names and variants that fall back to the same file share
    // one face and with it their glyph images.
    auto key = std::make_pair(file, pixels);
    auto found = _faces.find(key);
    if (found != _faces.end()) return found->second.get();

    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (!font) {
        Log::Error("render", "font file " + file + " could not be opened: " + TTF_GetError());
        _brokenFiles.insert(file);
        // The default file is the last resort. Its failure turns all text off, which also ends the
        // recursion below: that call asks for this very file, so it goes one level deep at most.
        if (file == _families[kDefaultFont].files[0]) {
            _available = false;
            return nullptr;
        }
        return FaceFor(TextStyle{kDefaultFont, float(pixels), style.color, false, false}, pixels);
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    auto face = std::make_unique<Face>();
    face->font = font;
    face->ascent = TTF_FontAscent(font);
    // SDL2_ttf gives the descent as a negative height under the baseline; it is kept here as a
    // positive distance.
    face->descent = -TTF_FontDescent(font);
    face->lineSkip = TTF_FontLineSkip(font);
    // Taken before the move, which leaves `face` empty. The map owns the face from then on.
    Face* raw = face.get();
    _faces.emplace(std::move(key), std::move(face));
    return raw;
}

FontCache::LineMetrics FontCache::Metrics(const TextStyle& style) {
    Face* face = FaceFor(style, PixelSize(style.size));
    if (!face) return {};
    return {float(face->ascent), float(face->descent), float(face->lineSkip)};
}

// Packs glyphs left to right on shelves, starting from the page's bottom. On an empty page a 10 by
// 12 glyph takes a 12 by 14 cell and sits at (1, 1); an 8 by 20 one after it sits at (13, 1) and
// raises the shelf to 22. False means that the glyph is too large for any page.
bool FontCache::Reserve(int width, int height, int& x, int& y) {
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (w > kPageSize || h > kPageSize) return false;
    if (_pages.empty() || _shelfX + w > kPageSize) {
        // Next shelf up; a new page when this one is full.
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    // Tested for each glyph, not just at a new shelf, because a tall glyph can outgrow the room
    // above a shelf already begun. The rest of the old page is then left unused, as only the last
    // page is filled.
    if (_pages.empty() || _shelfY + h > kPageSize) {
        auto page =
            std::make_shared<Texture>("glyphs " + std::to_string(_pages.size()), kPageSize, kPageSize);
        // White even where nothing is drawn, so that sampling between a glyph's edge and its
        // surroundings changes the alpha only and leaves no dark fringe.
        page->Fill(Color32(255, 255, 255, 0));
        _pages.push_back(std::move(page));
        _shelfX = _shelfY = _shelfHeight = 0;
    }
    x = _shelfX + kPadding;
    y = _shelfY + kPadding;
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

// If the glyph is empty or finds no place, its page is left as it was. Callers therefore hand it
// in with page -1, which later means that nothing is drawn.
void FontCache::Store(Glyph& glyph, const std::vector<std::uint8_t>& coverage, int width, int height) {
    int atlasX = 0, atlasY = 0;
    if (width <= 0 || height <= 0 || !Reserve(width, height, atlasX, atlasY)) return;
    // Reserve gives places on the last page only, so the coordinates belong to this one.
    Texture& page = *_pages.back();
    for (int row = 0; row < height; ++row) {
        const int ty = atlasY + height - 1 - row;  // page rows count from the bottom
        for (int col = 0; col < width; ++col) {
            page.SetPixel(atlasX + col, ty, Color32(255, 255, 255, coverage[row * width + col]));
        }
    }
    glyph.page = static_cast<int>(_pages.size()) - 1;
    glyph.atlasX = atlasX;
    glyph.atlasY = atlasY;
}

// Looks the glyph up by face, code point and rim, and makes it on the first request. Failures are
// stored as well, with page -1, so they are not tried again. References into the map stay valid as
// more glyphs are added.
const FontCache::Glyph& FontCache::GlyphFor(Face& face, std::uint32_t codepoint, int rim) {
    rim = std::clamp(rim, 0, 64);
    const GlyphKey key{&face, codepoint, rim};
    auto found = _glyphs.find(key);
    if (found != _glyphs.end()) return found->second;

    if (rim > 0) {
        // The rim: the letter's coverage grown by a disc of the rim's radius (each pixel takes
        // the most of its neighbours', softened over the disc's last pixel), so strokes get
        // round ends and corners. Made once per letter, size and width.
        const Glyph letter = GlyphFor(face, codepoint, 0);
        // The rim takes over the letter's advance, so an outlined pass puts its pens exactly where
        // the plain one does. The page is cleared because a rim that finds no place must not show
        // the letter's own image.
        Glyph glyph = letter;
        glyph.page = -1;
        const int width = letter.maxX - letter.minX;
        const int height = letter.maxY - letter.minY;
        if (letter.page >= 0 && width > 0 && height > 0) {
            const Texture& page = *_pages[static_cast<std::size_t>(letter.page)];
            std::vector<std::uint8_t> source(static_cast<std::size_t>(width * height));
            for (int row = 0; row < height; ++row) {
                for (int col = 0; col < width; ++col) {
                    source[row * width + col] =
                        page.GetPixel(letter.atlasX + col, letter.atlasY + height - 1 - row).a;
                }
            }
            const int grownWidth = width + 2 * rim;
            const int grownHeight = height + 2 * rim;
            std::vector<float> weights;
            for (int dy = -rim; dy <= rim; ++dy) {
                for (int dx = -rim; dx <= rim; ++dx) {
                    const float distance = std::sqrt(float(dx * dx + dy * dy));
                    // With a rim of 2 the weight is 2.5 minus the distance, clamped: 1 at the
                    // centre, 0.5 at distance 2 and 0 at the corner, 2.83 away. The table runs row
                    // by row, the order in which the stamping loop reads it.
                    weights.push_back(std::clamp(float(rim) + 0.5f - distance, 0.0f, 1.0f));
                }
            }
            std::vector<std::uint8_t> grown(static_cast<std::size_t>(grownWidth * grownHeight), 0);
            for (int row = 0; row < height; ++row) {
                for (int col = 0; col < width; ++col) {
                    const std::uint8_t a = source[row * width + col];
                    if (a == 0) continue;
                    const float* weight = weights.data();
                    for (int dy = 0; dy <= 2 * rim; ++dy) {
                        // The grown picture starts `rim` pixels further out on each side, so a
                        // disc starting at (row, col) there is centred on the source pixel and no
                        // index goes negative.
                        std::uint8_t* out = &grown[(row + dy) * grownWidth + col];
                        for (int dx = 0; dx <= 2 * rim; ++dx, ++weight) {
                            const auto value = static_cast<std::uint8_t>(float(a) * *weight + 0.5f);
                            // The maximum and not the sum, so overlapping discs neither overflow
                            // the byte nor build up seams.
                            if (value > out[dx]) out[dx] = value;
                        }
                    }
                }
            }
            // The box must grow with the picture: LayoutLine takes the atlas rectangle's size from
            // it.
            glyph.minX -= rim;
            glyph.minY -= rim;
            glyph.maxX += rim;
            glyph.maxY += rim;
            Store(glyph, grown, grownWidth, grownHeight);
        }
        return _glyphs.emplace(key, glyph).first->second;
    }

    Glyph glyph;
    // Only the drawn character is swapped. The key above keeps the code point asked for, so the
    // next request for it is a plain hit.
    if (codepoint != 0xFFFD && !TTF_GlyphIsProvided32(face.font, codepoint)) codepoint = 0xFFFD;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.advance = float(advance);
        glyph.minX = minX;
        glyph.maxX = maxX;
        glyph.minY = minY;
        glyph.maxY = maxY;
    }
    const int width = maxX - minX;
    const int height = maxY - minY;
    SDL_Surface* rendered = width > 0 && height > 0 ? TTF_RenderGlyph32_Blended(face.font, codepoint,
                                                                                SDL_Color{255, 255, 255, 255})
                                                    : nullptr;
    // RGBA32 fixes the byte order whatever the machine's endianness, so the coverage is the fourth
    // byte of a pixel.
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (surface) {
        // SDL2_ttf puts the pen at column max(0, -minX) and the baseline at row
        // max(0, maxY - ascent) + ascent of the glyph's picture, rows from the top.
        const int originX = std::max(0, -minX);
        // With an ascent of 20, a glyph reaching 15 up has its baseline at row 20 and its top at
        // row 5; one reaching 23 up pushes the baseline to row 23 and starts at row 0.
        const int baselineRow = std::max(0, maxY - face.ascent) + face.ascent;
        const auto* source = static_cast<const std::uint8_t*>(surface->pixels);
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width * height), 0);
        for (int row = 0; row < height; ++row) {
            const int sy = baselineRow - maxY + row;  // from the glyph's top down
            if (sy < 0 || sy >= surface->h) continue;
            for (int col = 0; col < width; ++col) {
                const int sx = originX + minX + col;
                if (sx < 0 || sx >= surface->w) continue;
                // Rows are stepped by pitch, since a surface may pad them beyond width times 4.
                coverage[row * width + col] = source[sy * surface->pitch + sx * 4 + 3];
            }
        }
        Store(glyph, coverage, width, height);
    }
    if (surface) SDL_FreeSurface(surface);
    if (rendered) SDL_FreeSurface(rendered);
    return _glyphs.emplace(key, glyph).first->second;
}

float FontCache::Advance(std::string_view line, const TextStyle& style) {
    Face* face = FaceFor(style, PixelSize(style.size));
    if (!face) return 0.0f;
    float pen = 0.0f;
    std::uint32_t previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::uint32_t code = NextCodepoint(line, at);
        // Zero stands for no previous letter, so the first one gets no kerning.
        if (previous) pen += float(TTF_GetFontKerningSizeGlyphs32(face->font, previous, code));
        pen += GlyphFor(*face, code).advance;
        previous = code;
    }
    return pen;
}

// Adds to `out` without clearing it, so a caller can gather several lines. Each starts at pen 0
// and has to be moved into place by the caller.
float FontCache::LayoutLine(std::string_view line, const TextStyle& style, std::vector<PlacedGlyph>& out) {
    Face* face = FaceFor(style, PixelSize(style.size));
    if (!face) return 0.0f;
    float pen = 0.0f;
    std::uint32_t previous = 0;
    const float inv = 1.0f / float(kPageSize);
    // Any positive outline gives at least one pixel: 0.3 becomes 1 and 2.5 becomes 3.
    const int rim = style.outline > 0.0f ? std::max(1, static_cast<int>(std::lround(style.outline))) : 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::uint32_t code = NextCodepoint(line, at);
        if (previous) pen += float(TTF_GetFontKerningSizeGlyphs32(face->font, previous, code));
        const Glyph& glyph = GlyphFor(*face, code, rim);
        if (glyph.page >= 0) {
            PlacedGlyph placed;
            placed.min = {pen + float(glyph.minX), float(glyph.minY)};
            placed.max = {pen + float(glyph.maxX), float(glyph.maxY)};
            placed.uvMin = {float(glyph.atlasX) * inv, float(glyph.atlasY) * inv};
            // A glyph 10 pixels wide stored at column 1 spans u from 1/1024 to 11/1024; the
            // padding stays outside.
            placed.uvMax = {float(glyph.atlasX + glyph.maxX - glyph.minX) * inv,
                            float(glyph.atlasY + glyph.maxY - glyph.minY) * inv};
            placed.page = glyph.page;
            out.push_back(placed);
        }
        // Outside the test above, so a space, which has no image, still moves the pen.
        pen += glyph.advance;
        previous = code;
    }
    return pen;
}

}  // namespace engine
