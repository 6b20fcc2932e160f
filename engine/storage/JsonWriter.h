#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonValue;

// Writes compact JSON (no spaces, no line breaks) in the order it is told, the same text for
// the same calls on every machine:
// - floats and doubles in the shortest text that reads back as the same number ("0.1",
//   "1e-7"); a NaN or an infinity cannot be written and throws JsonError naming the field;
// - strings with '"', '\' and control characters escaped, other UTF-8 as it is; bytes that
//   are not UTF-8 are written as U+FFFD with a warning naming the field, so that what is
//   saved can always be read back.
// Putting a value where none may go (a second root, a member without a key) is a broken
// contract: it throws MisuseError.
//
// For files people read (a report), it indents: with `indent` > 0 every member and entry goes
// on a line of its own, that many spaces deeper than its container, a key followed by ": ". A
// container begun with `oneLine` keeps its members on one line, ", " between them (the rows of
// a long table).
class JsonWriter {
public:
    explicit JsonWriter(int indent = 0) : _indent(indent) {}

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    // A number with exactly `decimals` digits after the point, rounded from the double's exact
    // value ("12.50"): for amounts people read, the same on every machine and locale.
    void Fixed(double value, int decimals);
    void String(std::string_view value);
    void Value(const JsonValue& value);

    void BeginObject(bool oneLine = false);
    // The next value is the member `key` of the open object.
    void Key(std::string_view key);
    void EndObject();
    void BeginArray(bool oneLine = false);
    void EndArray();

    const std::string& Text() const { return _text; }
    std::string Take();

    // Where the value being written sits ("player.stock.fieldItems[2]"), for messages.
    std::string Path() const;

private:
    struct Frame {
        bool isObject = false;
        bool keyPending = false;
        std::size_t count = 0;  // members or entries begun
        std::string key;        // the member being written
        bool oneLine = false;   // indented text: this container's members follow on one line
    };

    void BeforeValue();
    // Indented text: the line break or space before a member or entry, or before the bracket that
    // closes `frame`.
    void Separate(const Frame& frame);
    void BeforeClose(const Frame& frame);
    void Begin(bool isObject, bool oneLine);
    void AppendEscaped(std::string_view text);

    std::string _text;
    std::vector<Frame> _frames;
    bool _rootDone = false;
    int _indent = 0;
};

}  // namespace engine
