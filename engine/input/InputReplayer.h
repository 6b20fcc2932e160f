#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

// A recording that cannot be replayed; the message names the file and the line
// ("run.input:7: unknown event 'mouse-dwn'"). Line 0 stands for the file as a whole (it cannot
// be opened) and is left out of the message.
class InputRecordingError : public std::runtime_error {
public:
    InputRecordingError(std::string file, int line, const std::string& what)
        : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what),
          _file(std::move(file)),
          _line(line) {}

    const std::string& File() const { return _file; }
    int Line() const { return _line; }

private:
    std::string _file;
    int _line;
};

// A recording of InputRecorder's format (see InputRecorder.h), read whole before the replay
// starts, so that a broken file is refused at once rather than halfway through a run.
class InputReplayer {
public:
    struct Entry {
        std::int64_t frame = 0;
        PointerEvent event;
    };

    // The largest screen side a recording may name, in pixels.
    static constexpr int kMaxScreenSide = 16384;
    // The largest recording Load reads: hours of play at a few events a frame fit in it.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(64) << 20;

    // Throws InputRecordingError for a file that is missing, unreadable, not a regular file
    // (a pipe, a device), larger than kMaxFileBytes or malformed.
    static InputReplayer Load(const std::filesystem::path& file);
    // `fileName` only names the source in error messages.
    static InputReplayer Parse(std::string_view text, const std::string& fileName);

    // The events recorded for `frame` (counted from 1), in their order; frames are asked for in
    // increasing order.
    std::vector<PointerEvent> TakeFrame(std::int64_t frame);
    bool Finished() const { return _next >= _entries.size(); }

    const std::vector<Entry>& Entries() const { return _entries; }
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    const std::string& FileName() const { return _fileName; }

private:
    std::string _fileName;
    std::vector<Entry> _entries;
    std::size_t _next = 0;
    int _screenWidth = 0;
    int _screenHeight = 0;
};

}  // namespace engine
