/*
 * Builds JSON text by appending to one string while a stack of frames records the open containers.
 * Values and opening brackets pass through BeforeValue, which checks that a value may stand there
 * and writes array separators; Key does the same work for object members. Each frame's count and
 * key drive the commas, the indentation and the field path in messages. Calls must nest: one Key
 * before each member's value, and an End matching each Begin. Take hands over the text and readies
 * the writer for another document.
 */
#include "engine/storage/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonError.h"
#include "engine/storage/JsonUtf8.h"
#include "engine/storage/JsonValue.h"

namespace engine {
namespace {

// std::to_chars gives the shortest digits that read back as the same value; its exponent is
// padded ("1e-07", "1e+20"), which we write without the padding ("1e-7", "1e20").
template <class F>
void AppendShortest(std::string& out, F value) {
    // Ample room: the longest shortest-form double, such as -1.7976931348623157e+308, has 24
    // characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) {
        out += text;
        return;
    }
    // For "1e-07" this copies "1e", then the minus, then skips the zero and appends "7". The
    // skipping loop stops at the last digit, so an exponent never ends up empty.
    out += text.substr(0, e + 1);
    std::size_t i = e + 1;
    if (text[i] == '+') {
        ++i;
    } else if (text[i] == '-') {
        out += '-';
        ++i;
    }
    while (i + 1 < text.size() && text[i] == '0') ++i;
    out += text.substr(i);
}

}  // namespace

// Must run once before the text of each value. At the root it allows a single value until Take; in
// an object it uses up the pending key, whose comma Key has already written; in an array it writes
// the comma itself.
void JsonWriter::BeforeValue() {
    if (_frames.empty()) {
        if (_rootDone) Misuse("a JSON text holds one value; start another writer");
        _rootDone = true;
        return;
    }
    Frame& frame = _frames.back();
    if (frame.isObject) {
        if (!frame.keyPending) Misuse("a member of a JSON object needs its Key first");
        frame.keyPending = false;
    } else {
        if (frame.count > 0) _text += ',';
        // Runs before the count goes up, because Separate reads a count of 0 as the first entry
        // and then puts no space after the bracket of a one-line container.
        Separate(frame);
        ++frame.count;
    }
}

void JsonWriter::Separate(const Frame& frame) {
    if (_indent <= 0) return;
    if (frame.oneLine) {
        if (frame.count > 0) _text += ' ';
        return;
    }
    _text += '\n';
    // The container is already on the stack, so its depth is the stack size: with an indent of 2,
    // members of an object inside the root object get 4 spaces.
    _text.append(_frames.size() * static_cast<std::size_t>(_indent), ' ');
}

// Has to be called while the frame is still on the stack; one level less than the stack size lines
// the bracket up with the line its container began on. An empty container gets no break and stays
// "{}" or "[]".
void JsonWriter::BeforeClose(const Frame& frame) {
    if (_indent <= 0 || frame.oneLine || frame.count == 0) return;
    _text += '\n';
    _text.append((_frames.size() - 1) * static_cast<std::size_t>(_indent), ' ');
}

void JsonWriter::Begin(bool isObject, bool oneLine) {
    BeforeValue();
    _text += isObject ? '{' : '[';
    // Read before the new frame is pushed, while back() is still the enclosing container.
    // Everything nested in a one-line container is one-line too, whatever its own flag says.
    const bool inOneLine = !_frames.empty() && _frames.back().oneLine;
    Frame& frame = _frames.emplace_back();
    frame.isObject = isObject;
    frame.oneLine = oneLine || inOneLine;
}

void JsonWriter::Null() {
    BeforeValue();
    _text += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    // Enough for either 64-bit type: the longest values, such as -9223372036854775808, take 20
    // characters.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _text.append(buffer, result.ptr);
}

void JsonWriter::UInt(std::uint64_t value) {
    BeforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _text.append(buffer, result.ptr);
}

void JsonWriter::Float(float value) {
    // Comes before the finite check so that Path already counts this entry: a NaN as the third
    // entry of an array is reported at [2], not [1].
    BeforeValue();
    if (!std::isfinite(value)) {
        throw JsonError({}, Path(),
                        std::string(std::isnan(value) ? "NaN" : "an infinite float") +
                            " has no JSON form and cannot be written");
    }
    AppendShortest(_text, value);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        throw JsonError({}, Path(),
                        std::string(std::isnan(value) ? "NaN" : "an infinite double") +
                            " has no JSON form and cannot be written");
    }
    AppendShortest(_text, value);
}

void JsonWriter::Fixed(double value, int decimals) {
    BeforeValue();
    if (!std::isfinite(value)) {
        throw JsonError({}, Path(),
                        std::string(std::isnan(value) ? "NaN" : "an infinite number") +
                            " has no JSON form and cannot be written");
    }
    // The largest double has 309 digits before the point; with the sign and the point that leaves
    // room for 89 decimals, so `decimals` must not go beyond that.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    _text.append(buffer, result.ptr);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscaped(value);
}

// Used for both keys and string values. ASCII is handled byte by byte, while a valid multi-byte
// sequence is copied whole.
void JsonWriter::AppendEscaped(std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    bool replaced = false;
    _text += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = json_detail::Utf8SequenceLength(text, i);
            if (length == 0) {
                // These three bytes are U+FFFD in UTF-8. Only one input byte is skipped, so good
                // text right after a bad byte survives: C3 followed by "(" gives U+FFFD and "(",
                // and a cut-off E2 82 gives two replacements.
                _text += "\xEF\xBF\xBD";
                replaced = true;
                ++i;
            } else {
                _text.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                _text += "\\\"";
                break;
            case '\\':
                _text += "\\\\";
                break;
            case '\b':
                _text += "\\b";
                break;
            case '\f':
                _text += "\\f";
                break;
            case '\n':
                _text += "\\n";
                break;
            case '\r':
                _text += "\\r";
                break;
            case '\t':
                _text += "\\t";
                break;
            default:
                if (c < 0x20) {
                    _text += "\\u00";
                    _text += hex[c >> 4];
                    _text += hex[c & 15];
                } else {
                    _text += static_cast<char>(c);
                }
        }
        ++i;
    }
    _text += '"';
    // Warns once per string, however many bytes were replaced. Path is empty for a string at the
    // root, hence the generic wording.
    if (replaced) {
        const std::string where = Path();
        Log::Warning("storage", (where.empty() ? std::string("a string") : "the string at " + where) +
                                    " is not valid UTF-8; its bad bytes were written as U+FFFD");
    }
}

void JsonWriter::Value(const JsonValue& value) {
    switch (value.Type()) {
        case JsonType::Null:
            Null();
            break;
        case JsonType::Bool:
            Bool(value.AsBool());
            break;
        case JsonType::Number:
            // Copies the number's own text instead of formatting the double, so "1.0" stays "1.0"
            // and large integers keep all their digits. BeforeValue is called directly because no
            // number method does it here.
            BeforeValue();
            _text += value.NumberText();
            break;
        case JsonType::String:
            String(value.AsString());
            break;
        case JsonType::Array:
            BeginArray();
            for (const JsonValue& entry : value.Items()) Value(entry);
            EndArray();
            break;
        case JsonType::Object:
            BeginObject();
            // Duplicate keys are written out as they stand, in member order.
            for (const JsonMember& member : value.Members()) {
                Key(member.key);
                Value(member.value);
            }
            EndObject();
            break;
    }
}

void JsonWriter::BeginObject(bool oneLine) {
    Begin(true, oneLine);
}

void JsonWriter::Key(std::string_view key) {
    if (_frames.empty() || !_frames.back().isObject) Misuse("a JSON key outside an object");
    Frame& frame = _frames.back();
    if (frame.keyPending) Misuse("two JSON keys in a row");
    // The comma belongs here and not in BeforeValue, since a member's text begins with its key.
    if (frame.count > 0) _text += ',';
    Separate(frame);
    ++frame.count;
    // Stored before the key is escaped, so that a warning about bad bytes in the key, or an error
    // in its value, names this member.
    frame.key.assign(key);
    frame.keyPending = true;
    AppendEscaped(key);
    _text += _indent > 0 ? ": " : ":";
}

void JsonWriter::EndObject() {
    // The empty test comes first because back() on an empty stack is undefined. A pending key is
    // refused as it would leave "key": with no value.
    if (_frames.empty() || !_frames.back().isObject || _frames.back().keyPending)
        Misuse("EndObject without an open object, or after a key without its value");
    BeforeClose(_frames.back());
    _frames.pop_back();
    _text += '}';
}

void JsonWriter::BeginArray(bool oneLine) {
    Begin(false, oneLine);
}

void JsonWriter::EndArray() {
    if (_frames.empty() || _frames.back().isObject) Misuse("EndArray without an open array");
    BeforeClose(_frames.back());
    _frames.pop_back();
    _text += ']';
}

// A moved-from string has unspecified content, hence the clear. Open frames are dropped without a
// check, so call this after the last End; the indent setting is kept.
std::string JsonWriter::Take() {
    std::string text = std::move(_text);
    _text.clear();
    _frames.clear();
    _rootDone = false;
    return text;
}

// Walks from the root inwards, joining member names with dots. The count went up when an entry
// began, so the current index is count - 1. A container with nothing begun adds nothing, which
// leaves the path at the container itself.
std::string JsonWriter::Path() const {
    std::string path;
    for (const Frame& frame : _frames) {
        if (frame.isObject) {
            if (frame.count == 0) continue;
            if (!path.empty()) path += '.';
            path += frame.key;
        } else if (frame.count > 0) {
            path += '[' + std::to_string(frame.count - 1) + ']';
        }
    }
    return path;
}

}  // namespace engine
