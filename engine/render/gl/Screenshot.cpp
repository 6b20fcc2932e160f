/*
 * Turns a frame's pixels into an opaque PNG on disk. Capture reads the pixels and their size from
 * the context and hands them to WritePng, which checks the size, flips the rows, encodes in memory
 * and only then opens the file, so a picture that fails to encode leaves an existing file
 * untouched.
 */
#include "engine/render/gl/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/render/gl/GlContext.h"

namespace engine {

bool Screenshot::WritePng(const std::filesystem::path& file, const std::vector<Color32>& pixels, int width,
                          int height, std::string& error) {
    // The signs are tested first because a negative size would turn huge as size_t; the exact
    // count keeps the row copies below in bounds.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "no picture to write to " + file.string();
        return false;
    }
    // Opaque and top row first, as picture viewers expect.
    std::vector<Color32> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With height 3, y = 0 copies source row 2 and y = 2 copies row 0.
        const Color32* from = &pixels[static_cast<std::size_t>(height - 1 - y) * width];
        Color32* to = &flipped[static_cast<std::size_t>(y) * width];
        std::memcpy(to, from, sizeof(Color32) * static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) to[x].a = 255;
    }
    if (file.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // Encoded in memory, then written with every step checked: a full disk or a device that
    // takes nothing (/dev/full) must not pass for a picture written.
    std::vector<unsigned char> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // vector through `context`.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), width * 4)) {
        error = "the picture could not be encoded for " + file.string();
        return false;
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write the picture " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    const bool flushed = written && std::fflush(out) == 0;
    // Saved before fclose, which always runs to release the handle and may change errno.
    const int failure = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !flushed || !closed) {
        error = "cannot write the picture " + file.string() + ": " +
                std::strerror(written && flushed ? errno : failure);
        return false;
    }
    return true;
}

bool Screenshot::Capture(const GlContext& context, const std::filesystem::path& file, std::string& error) {
    // Zero sizes make WritePng refuse the picture if ReadPixels leaves them unset.
    int width = 0, height = 0;
    const std::vector<Color32> pixels = context.ReadPixels(width, height);
    return WritePng(file, pixels, width, height, error);
}

}  // namespace engine
