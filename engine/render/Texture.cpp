/*
 * Stores a texture's pixels in one row-by-row array and takes a new change stamp on each edit, so
 * a changed version tells that the pixels were written. The array stays empty until SetPixels,
 * Fill or SetPixel supplies it.
 */
#include "engine/render/Texture.h"

#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/render/ChangeStamp.h"

namespace engine {

Texture::Texture(std::string name, int width, int height)
    : name(std::move(name)), _width(width), _height(height), _version(NextChangeStamp()) {
    if (width < 0 || height < 0) {
        Misuse("texture '" + this->name + "': size " + std::to_string(width) + " x " +
               std::to_string(height));
    }
}

void Texture::SetPixels(std::vector<Color32> pixels) {
    // Widened before multiplying, so a large picture does not overflow int.
    const std::size_t expected = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    if (pixels.size() != expected) {
        Misuse("pixels: " + std::to_string(pixels.size()) + " for texture '" + name + "' of " +
               std::to_string(_width) + " x " + std::to_string(_height));
    }
    _pixels = std::move(pixels);
    _version = NextChangeStamp();
}

void Texture::Fill(const Color32& color) {
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), color);
    _version = NextChangeStamp();
}

// The upper bounds are exclusive, so a texture of zero size rejects every coordinate.
void Texture::CheckPixel(int x, int y) const {
    if (x < 0 || x >= _width) throw ArgumentOutOfRangeException("x", std::to_string(x));
    if (y < 0 || y >= _height) throw ArgumentOutOfRangeException("y", std::to_string(y));
}

Color32 Texture::GetPixel(int x, int y) const {
    CheckPixel(x, y);
    // Without stored pixels, a valid coordinate reads as the default colour.
    if (_pixels.empty()) return Color32{};
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, const Color32& color) {
    CheckPixel(x, y);
    // The first single-pixel write allocates the whole picture, because the index below needs it:
    // at width 4, pixel (1, 2) is element 9.
    if (_pixels.empty()) Fill(Color32{});
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)] =
        color;
    _version = NextChangeStamp();
}

}  // namespace engine
