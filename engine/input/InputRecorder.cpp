/*
 * Opens the recording file, writes its header once and then appends one text line per applied
 * event. The caller must write the header before the first events, as Write does not check for it.
 */
#include "engine/input/InputRecorder.h"

#include <stdexcept>

namespace engine {

// _file is declared before _out, so the path is already in place when the stream opens it.
InputRecorder::InputRecorder(std::filesystem::path file)
    : _file(std::move(file)), _out(_file, std::ios::binary | std::ios::trunc) {
    if (!_out) throw std::runtime_error("cannot write the input recording " + _file.string());
}

InputRecorder::InputRecorder(std::filesystem::path file, int screenWidth, int screenHeight)
    : InputRecorder(std::move(file)) {
    WriteHeader(screenWidth, screenHeight);
}

void InputRecorder::WriteHeader(int screenWidth, int screenHeight) {
    // Later calls do nothing, even with another size.
    if (_headerWritten) return;
    _headerWritten = true;
    _out << kFormatName << ' ' << kFormatVersion << '\n';
    _out << "screen " << screenWidth << ' ' << screenHeight << '\n';
    _out.flush();
    if (!_out) throw std::runtime_error("cannot write the input recording " + _file.string());
}

void InputRecorder::Write(std::int64_t frame, const std::vector<PointerEvent>& events) {
    if (events.empty()) return;
    for (const PointerEvent& event : events) _out << frame << ' ' << ToString(event) << '\n';
    _out.flush();
}

}  // namespace engine
