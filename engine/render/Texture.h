#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// A picture handle (held as std::shared_ptr<Texture>): its name and size, and, for textures the
// game makes itself (gradients, blob shadows, generated sprites), its RGBA pixels, row by row
// from the bottom. A texture loaded by the drawer from a file may carry no pixels here.
class Texture {
public:
    Texture() = default;
    // Throws MisuseError for a negative size.
    Texture(std::string name, int width, int height);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool HasPixels() const { return !_pixels.empty(); }
    const std::vector<Color32>& Pixels() const { return _pixels; }
    // Throws MisuseError naming "pixels" unless there are exactly width x height.
    void SetPixels(std::vector<Color32> pixels);
    // Fills the whole picture with one colour (allocating the pixels if there were none).
    void Fill(const Color32& color);
    // Throws ArgumentOutOfRangeException("x" / "y") outside the picture.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color32& color);

    // Changes on every pixel edit, as Mesh::Version does.
    std::uint64_t Version() const { return _version; }

private:
    void CheckPixel(int x, int y) const;

    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
    std::uint64_t _version = 0;
};

}  // namespace engine
