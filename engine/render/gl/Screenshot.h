#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class GlContext;

// Pictures of the frame for people and tests to look at.
class Screenshot {
public:
    // Writes RGBA pixels given row by row from the bottom (as the frame buffer and
    // engine::Texture hold them) as a PNG, top row first. False with the reason in `error`.
    static bool WritePng(const std::filesystem::path& file, const std::vector<Color32>& pixels, int width,
                         int height, std::string& error);
    // The context's frame as drawn so far (before the swap), written as a PNG.
    static bool Capture(const GlContext& context, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
