#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

// Writes the pointer events the input subsystem applies, frame by frame, so that a run can be
// played again (InputReplayer) and repeat frame by frame with the same seed and data.
//
// The file is UTF-8 text, one line each:
//   motel-input 1                      the format's name and version (the first line)
//   screen <width> <height>            the screen size the positions were taken on
//   <frame> <event> [<id>] <x> <y>     one applied event
// <frame> counts the frames since recording began, the first being 1; the events of a frame
// are listed in the order they were applied, and frames never go back. <event> is one of
// mouse-down, mouse-up (id: the button), mouse-move (no id), touch-began, touch-moved,
// touch-ended, touch-canceled (id: the finger). <x> <y> are pixels from the screen's lower left
// corner, written so that they read back to the same float. Blank lines and lines starting with
// '#' are skipped.
//
//   motel-input 1
//   screen 1080 1920
//   12 mouse-down 0 540 960
//   14 mouse-move 540 1012.5
//   20 mouse-up 0 540 1012.5
class InputRecorder {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kFormatName = "motel-input";

    // Creates (or truncates) the file; a file that cannot be written throws std::runtime_error
    // naming it. The header waits for WriteHeader: the screen's size is known once the window
    // is open, which may be after recording was asked for.
    explicit InputRecorder(std::filesystem::path file);
    // The same, with the header written at once.
    InputRecorder(std::filesystem::path file, int screenWidth, int screenHeight);

    // The format's line and the screen the positions are taken on; once, before any event.
    void WriteHeader(int screenWidth, int screenHeight);
    bool HeaderWritten() const { return _headerWritten; }

    // The events applied in `frame` (counted from 1), after the header. Frames without events
    // write nothing; what was written is flushed, so a crash keeps the input that led to it.
    void Write(std::int64_t frame, const std::vector<PointerEvent>& events);

    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    std::ofstream _out;
    bool _headerWritten = false;
};

}  // namespace engine
