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
class JsonWriter {
public:
    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    void Value(const JsonValue& value);

    void BeginObject();
    // The next value is the member `key` of the open object.
    void Key(std::string_view key);
    void EndObject();
    void BeginArray();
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
    };

    void BeforeValue();
    void AppendEscaped(std::string_view text);

    std::string _text;
    std::vector<Frame> _frames;
    bool _rootDone = false;
};

}  // namespace engine
