/*
 * Reads a recorded input file back into a list of events and hands them out frame by frame. Load
 * checks the file and reads it into memory within a size limit; Parse then checks the header, the
 * screen line and each event line, and throws InputRecordingError at the first mistake. Parse also
 * insists that frame numbers never go back, and TakeFrame depends on that order to move through
 * the list with a single cursor.
 */
#include "engine/input/InputReplayer.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// The words are views into the line, not copies, so they last only as long as the text. Runs of
// spaces and tabs count as one gap and a blank line gives no words.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool ParseInteger(std::string_view word, T& out) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be used up, so "12x" fails, as do a leading plus sign and a number too
    // large for T.
    return error == std::errc() && end == word.data() + word.size();
}

bool ParseFloat(std::string_view word, float& out) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // from_chars also accepts "inf" and "nan", which are no use as positions.
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Walks the text line by line and remembers the line number for errors. It keeps a view of the
// text and a reference to the file name, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::string& fileName) : _text(text), _fileName(fileName) {}

    // The next line that is neither blank nor a comment, split into words; false at the end.
    bool NextLine(std::vector<std::string_view>& words) {
        while (!_atEnd) {
            std::size_t end = _text.find('\n', _pos);
            // The last line may lack a newline. If the text does end in one, an empty line follows
            // here and is skipped as blank.
            if (end == std::string_view::npos) {
                end = _text.size();
                _atEnd = true;
            }
            std::string_view line = _text.substr(_pos, end - _pos);
            _pos = end + 1;
            // Counted before blank and comment lines are skipped, so errors give the line number
            // in the file itself.
            ++_line;
            // Drops the carriage return of Windows line endings, which would otherwise stick to
            // the last word and spoil its number.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            words = SplitWords(line);
            // Tested on the first word, so an indented comment is skipped too. SplitWords gives no
            // empty words, so the first character exists.
            if (words.empty() || words.front().front() == '#') continue;
            return true;
        }
        return false;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw InputRecordingError(_fileName, _line, what);
    }
    int Line() const { return _line; }

private:
    std::string_view _text;
    const std::string& _fileName;
    std::size_t _pos = 0;
    bool _atEnd = false;
    int _line = 0;
};

// A word of the file, for a message: written out so that the file's bytes cannot reach the
// terminal as they are.
std::string Quoted(std::string_view word) {
    return "'" + Log::Escape(word) + "'";
}

}  // namespace

InputReplayer InputReplayer::Load(const std::filesystem::path& file) {
    // Only a file of its own: a pipe would wait for ever, a device (/dev/zero) never ends.
    std::error_code error;
    // The error_code overload does not throw; a file whose status cannot be read is turned away by
    // the checks below.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        throw InputRecordingError(file.string(), 0, "cannot open the input recording");
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw InputRecordingError(file.string(), 0, "an input recording must be a regular file");
    }
    const std::string tooLarge = "an input recording may be at most " + std::to_string(kMaxFileBytes >> 20) +
                                 " MiB; this one is larger";
    // An early refusal before anything is read. A failed size query is passed over, because the
    // reading loop applies the same limit.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > kMaxFileBytes) throw InputRecordingError(file.string(), 0, tooLarge);

    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputRecordingError(file.string(), 0, "cannot open the input recording");
    // Read in pieces up to the limit, in case the file grows while it is read.
    std::string text;
    char buffer[1 << 16];
    // The last, short piece makes read fail but still leaves bytes in the buffer, so gcount
    // decides. A file of 70000 bytes comes in as 65536 and 4464, and the next read gives 0 and
    // ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) throw InputRecordingError(file.string(), 0, tooLarge);
    }
    // Reaching the end sets only the end and fail flags; bad means a real read error.
    if (in.bad()) throw InputRecordingError(file.string(), 0, "cannot read the input recording");
    return Parse(text, file.string());
}

InputReplayer InputReplayer::Parse(std::string_view text, const std::string& fileName) {
    InputReplayer replay;
    replay._fileName = fileName;
    Parser parser(text, fileName);
    std::vector<std::string_view> words;

    const std::string header =
        std::string(InputRecorder::kFormatName) + " " + std::to_string(InputRecorder::kFormatVersion);
    if (!parser.NextLine(words)) parser.Fail("empty file; an input recording starts with '" + header + "'");
    int version = 0;
    // The word count is tested first, since words[1] may not exist. The version number is compared
    // separately, so another version gets its own message.
    if (words.size() != 2 || words[0] != InputRecorder::kFormatName || !ParseInteger(words[1], version)) {
        parser.Fail("not an input recording; expected '" + header + "'");
    }
    if (version != InputRecorder::kFormatVersion) {
        parser.Fail("format version " + std::to_string(version) +
                    " is not readable by this build, which reads " +
                    std::to_string(InputRecorder::kFormatVersion));
    }

    if (!parser.NextLine(words) || words.size() != 3 || words[0] != "screen" ||
        !ParseInteger(words[1], replay._screenWidth) || !ParseInteger(words[2], replay._screenHeight) ||
        replay._screenWidth <= 0 || replay._screenHeight <= 0 || replay._screenWidth > kMaxScreenSide ||
        replay._screenHeight > kMaxScreenSide) {
        parser.Fail("expected 'screen <width> <height>' with two whole numbers from 1 to " +
                    std::to_string(kMaxScreenSide));
    }

    // Starts at the lowest valid frame. Equal frames pass because one frame can hold several
    // events: 14, 14, 20 is accepted, 20 then 14 is not.
    std::int64_t lastFrame = 1;
    while (parser.NextLine(words)) {
        Entry entry;
        if (!ParseInteger(words[0], entry.frame) || entry.frame < 1) {
            parser.Fail("the frame " + Quoted(words[0]) + " is not a whole number from 1 on");
        }
        if (entry.frame < lastFrame) {
            parser.Fail("frame " + std::to_string(entry.frame) + " comes after frame " +
                        std::to_string(lastFrame));
        }
        lastFrame = entry.frame;
        if (words.size() < 2) parser.Fail("frame " + std::to_string(entry.frame) + " has no event");
        auto type = PointerEventTypeFromName(words[1]);
        if (!type) parser.Fail("unknown event " + Quoted(words[1]));
        // Must be set before HasId and IsMouse are asked.
        entry.event.type = *type;
        // Counts the frame and event words too: "12 mouse-down 0 540 960" has 5, "14 mouse-move
        // 540 1012.5" has 4.
        const std::size_t expected = entry.event.HasId() ? 5 : 4;
        if (words.size() != expected) {
            parser.Fail(std::string(words[1]) + " takes " +
                        (entry.event.HasId() ? "an id, x and y" : "x and y") + ", found " +
                        std::to_string(words.size() - 2) + " values");
        }
        std::size_t next = 2;
        if (entry.event.HasId()) {
            if (!ParseInteger(words[next], entry.event.id))
                parser.Fail("the id " + Quoted(words[next]) + " is not a whole number");
            // Only mouse buttons have a fixed range; a finger's id may be any whole number that
            // fits.
            if (entry.event.IsMouse() &&
                (entry.event.id < 0 || entry.event.id >= InputSystem::kMouseButtonCount)) {
                parser.Fail("mouse button " + std::to_string(entry.event.id) + " is not 0, 1 or 2");
            }
            // Steps past the id, so x and y are read the same way with or without one.
            ++next;
        }
        if (!ParseFloat(words[next], entry.event.position.x))
            parser.Fail("x " + Quoted(words[next]) + " is not a number");
        ++next;
        if (!ParseFloat(words[next], entry.event.position.y))
            parser.Fail("y " + Quoted(words[next]) + " is not a number");
        replay._entries.push_back(entry);
    }
    return replay;
}

std::vector<PointerEvent> InputReplayer::TakeFrame(std::int64_t frame) {
    std::vector<PointerEvent> events;
    // Takes earlier frames as well, so events of a frame that was never asked for arrive late
    // instead of blocking the list. With entries at 12, 14 and 20, a first call for 14 returns two
    // events and a second call for 14 returns none.
    while (_next < _entries.size() && _entries[_next].frame <= frame) {
        events.push_back(_entries[_next].event);
        ++_next;
    }
    return events;
}

}  // namespace engine
