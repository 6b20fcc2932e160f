#include "engine/render/gl/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/render/gl/GlContext.h"

namespace engine {

bool Screenshot::WritePng(const std::filesystem::path& file, const std::vector<Color32>& pixels, int width,
                          int height, std::string& error) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "no picture to write to " + file.string();
        return false;
    }
    // Opaque and top row first, as picture viewers expect.
    std::vector<Color32> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        const Color32* from = &pixels[static_cast<std::size_t>(height - 1 - y) * width];
        Color32* to = &flipped[static_cast<std::size_t>(y) * width];
        std::memcpy(to, from, sizeof(Color32) * static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) to[x].a = 255;
    }
    if (file.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), width * 4)) {
        error = "the picture could not be written to " + file.string();
        return false;
    }
    return true;
}

bool Screenshot::Capture(const GlContext& context, const std::filesystem::path& file, std::string& error) {
    int width = 0, height = 0;
    const std::vector<Color32> pixels = context.ReadPixels(width, height);
    return WritePng(file, pixels, width, height, error);
}

}  // namespace engine
