// The JSON parser: a recursive descent over the text that builds JsonValues, knows the line and
// column of every value and the field path it is in, and says exactly where a text goes wrong.
// Strict JSON: no comments, no trailing commas, strings of valid UTF-8 only.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/storage/JsonUtf8.h"
#include "engine/storage/JsonValue.h"

namespace engine {

// One parser reads one text, once. The methods share the cursor _pos: each Parse method starts
// with it on the first character of its piece (ParseValue also skips the whitespace before it) and
// leaves it just past the last. Errors leave as exceptions from Fail, so no caller checks a
// result. The text is only viewed and must outlive the parser.
class JsonParser {
public:
    explicit JsonParser(std::string_view text) : _text(text) {}

    JsonValue ParseDocument() {
        // A UTF-8 byte order mark is stepped over, and the line start and column mark move with
        // it, so the first real character is still column 1.
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _pos = _lineStart = _markOffset = 3;
        JsonValue root = ParseValue(0);
        SkipWhitespace();
        // ParseValue stops at the end of one value, so "1 2" or a closing bracket too many is only
        // caught here.
        if (_pos < _text.size()) Fail(_pos, "unexpected text after the value: " + Describe(_pos));
        return root;
    }

private:
    // Deeper documents are refused rather than risking the stack; no file of the game comes close.
    static constexpr int kMaxDepth = 256;

    // One step of the field path: an array entry when index is set, an object member otherwise. An
    // empty key is still a member, so the kind is told by index alone.
    struct Segment {
        std::string_view key;  // the key being parsed, which outlives its segment
        std::size_t index = JsonPath::kNoIndex;
    };

    bool AtEnd() const { return _pos >= _text.size(); }
    // Does not check the end: callers test AtEnd first.
    char Peek() const { return _text[_pos]; }

    // The one place where _line moves on. That is enough because a raw newline is refused inside
    // strings and no other token can hold one. Only '\n' ends a line, so "\r\n" counts once.
    void SkipWhitespace() {
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (c == '\n') {
                ++_line;
                _lineStart = _markOffset = _pos + 1;
                _markColumn = 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++_pos;
        }
    }

    // Chooses the kind of value by its first character alone. `depth` is the number of arrays and
    // objects around this value, 0 at the root.
    JsonValue ParseValue(int depth) {
        SkipWhitespace();
        const std::size_t start = _pos;
        // Taken before the contents are read, so that columns are only ever counted forwards.
        const JsonPosition position = PositionAt(start);
        JsonValue value;
        if (AtEnd()) Fail(start, "expected a value, found the end of the text");
        switch (Peek()) {
            case '{':
                ParseObject(value, depth);
                break;
            case '[':
                ParseArray(value, depth);
                break;
            case '"':
                value._type = JsonType::String;
                value._text = ParseString();
                break;
            case 't':
                ParseWord("true");
                value = JsonValue(true);
                break;
            case 'f':
                ParseWord("false");
                value = JsonValue(false);
                break;
            // null needs no assignment: the default-constructed value is left as it is.
            case 'n':
                ParseWord("null");
                break;
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) {
                    ParseNumber(value);
                } else {
                    Fail(start, "expected a value, found " + Describe(start));
                }
        }
        // Set last, because the true and false cases assign a whole new JsonValue and would wipe
        // out a position stored earlier.
        value._position = position;
        return value;
    }

    // The root has depth 0, so 256 nested arrays and objects pass and the 257th is refused. Plain
    // values do not count as a level.
    void Enter(std::size_t start, int depth) {
        if (depth >= kMaxDepth)
            Fail(start, "arrays and objects nested deeper than " + std::to_string(kMaxDepth));
    }

    void ParseObject(JsonValue& value, int depth) {
        Enter(_pos, depth);
        value._type = JsonType::Object;
        ++_pos;
        SkipWhitespace();
        // An empty object is accepted only here. After a comma the loop insists on a key, which is
        // how {"a":1,} is refused at its brace.
        if (!AtEnd() && Peek() == '}') {
            ++_pos;
            return;
        }
        while (true) {
            SkipWhitespace();
            if (AtEnd() || Peek() != '"')
                Fail(_pos, "expected a key in double quotes, found " + Describe(_pos));
            std::string key = ParseString();
            SkipWhitespace();
            if (AtEnd() || Peek() != ':') Fail(_pos, "expected ':' after the key, found " + Describe(_pos));
            ++_pos;
            // The segment views the local `key`, so it must be popped before the key is moved into
            // the member below. While it is there, any error inside the value names this member.
            _path.push_back(Segment{std::string_view(key)});
            JsonValue member = ParseValue(depth + 1);
            _path.pop_back();
            // Members keep the order of the text and equal keys are all kept; choosing between
            // them is left to the reader of the value.
            value._members.push_back(JsonMember{std::move(key), std::move(member)});
            SkipWhitespace();
            // The member's segment is gone by now, so a missing comma is reported with the path of
            // the object, not of the member before it.
            if (AtEnd()) Fail(_pos, "expected ',' or '}' after a member, found the end of the text");
            if (Peek() == ',') {
                ++_pos;
            } else if (Peek() == '}') {
                ++_pos;
                return;
            } else {
                Fail(_pos, "expected ',' or '}' after a member, found " + Describe(_pos));
            }
        }
    }

    void ParseArray(JsonValue& value, int depth) {
        Enter(_pos, depth);
        value._type = JsonType::Array;
        ++_pos;
        SkipWhitespace();
        if (!AtEnd() && Peek() == ']') {
            ++_pos;
            return;
        }
        while (true) {
            // The size before the push is the index of the entry about to be read. In [1,] the
            // second round finds ']' where a value should start, and the error carries the path
            // [1].
            _path.push_back(Segment{{}, value._items.size()});
            JsonValue entry = ParseValue(depth + 1);
            _path.pop_back();
            value._items.push_back(std::move(entry));
            SkipWhitespace();
            if (AtEnd()) Fail(_pos, "expected ',' or ']' after an entry, found the end of the text");
            if (Peek() == ',') {
                ++_pos;
            } else if (Peek() == ']') {
                ++_pos;
                return;
            } else {
                Fail(_pos, "expected ',' or ']' after an entry, found " + Describe(_pos));
            }
        }
    }

    // Compares only the word's own length; substr shortens itself near the end of the text, so
    // "tru" fails without reading past it. "trueX" passes here and is refused by the caller, which
    // finds X where a comma, a bracket or the end should be.
    void ParseWord(std::string_view word) {
        if (_text.substr(_pos, word.size()) != word) Fail(_pos, "expected a value, found " + Describe(_pos));
        _pos += word.size();
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // The grammar is checked by hand before the conversion, since from_chars is looser than JSON:
    // it would take "01", "1." and ".5".
    void ParseNumber(JsonValue& value) {
        const std::size_t start = _pos;
        if (Peek() == '-') ++_pos;
        if (AtEnd() || !IsDigit(Peek())) Fail(_pos, "expected a digit in a number, found " + Describe(_pos));
        // A leading 0 must stand alone before the point or exponent: "0", "-0" and "0.5" pass,
        // "01" fails at its start.
        if (Peek() == '0') {
            ++_pos;
            if (!AtEnd() && IsDigit(Peek())) Fail(start, "a number must not start with 0 unless it is 0");
        } else {
            while (!AtEnd() && IsDigit(Peek())) ++_pos;
        }
        if (!AtEnd() && Peek() == '.') {
            ++_pos;
            if (AtEnd() || !IsDigit(Peek())) {
                Fail(_pos, "expected a digit after the decimal point, found " + Describe(_pos));
            }
            while (!AtEnd() && IsDigit(Peek())) ++_pos;
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++_pos;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++_pos;
            if (AtEnd() || !IsDigit(Peek()))
                Fail(_pos, "expected a digit in the exponent, found " + Describe(_pos));
            while (!AtEnd() && IsDigit(Peek())) ++_pos;
        }
        const std::string_view text = _text.substr(start, _pos - start);
        value._type = JsonType::Number;
        // The digits stay as written beside the double, which cannot hold every long integer:
        // 9007199254740993 would come back as 9007199254740992.
        value._text = std::string(text);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value._number);
        (void)end;
        // from_chars reports too large and too small with the same error and leaves the number
        // untouched, so the size is worked out from the text: 1e400 gives 400 and fails, -1e-400
        // gives -400 and becomes -0.0.
        if (error == std::errc::result_out_of_range) {
            if (LeadingDigitExponent(text) > 0)
                Fail(start, "the number " + std::string(text) + " is too large");
            value._number = text.front() == '-' ? -0.0 : 0.0;  // too small: zero, like any reader
        }
    }

    // The power of ten of the first significant digit of a valid number that is not zero: > 0
    // means the number overflowed a double, < 0 that it underflowed.
    static long LeadingDigitExponent(std::string_view text) {
        std::size_t i = text.front() == '-' ? 1 : 0;
        long position = 0;  // of the digit at i, counted from the decimal point
        long integerDigits = 0;
        for (std::size_t j = i; j < text.size() && IsDigit(text[j]); ++j) ++integerDigits;
        long leading = 0;
        bool found = false;
        for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
            if (text[i] == '.') continue;
            if (!found && text[i] != '0') {
                // `position` counts the digits passed so far, the point left out. In 123.45e2 the
                // 1 has position 0 of 3 integer digits, giving 2, and the exponent makes it 4. In
                // 0.00012e-3 the 1 has position 4 with 1 integer digit, giving -4, then -7.
                leading = integerDigits - 1 - position;
                found = true;
            }
            ++position;
        }
        long exponent = 0;
        bool negative = false;
        if (i < text.size()) {
            ++i;
            // Steps over either sign, but only '-' sets the flag.
            if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
            for (; i < text.size(); ++i) {
                if (exponent < 1000000000L) exponent = exponent * 10 + (text[i] - '0');
            }
        }
        return leading + (negative ? -exponent : exponent);
    }

    // -1 marks a character that is not a hex digit; ParseHex4 uses the same value for the end of
    // the text.
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u" at _pos.
    std::uint32_t ParseHex4(std::size_t escapeStart) {
        // Each digit shifts the earlier ones up by four bits, so "20AC" becomes 0x20AC. A bad or
        // missing digit is reported at the backslash, not at the digit.
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = _pos < _text.size() ? HexDigit(_text[_pos]) : -1;
            if (digit < 0) Fail(escapeStart, "expected four hex digits after \\u");
            code = code * 16 + static_cast<std::uint32_t>(digit);
            ++_pos;
        }
        return code;
    }

    // The first byte tells the length and each further byte carries six bits: 0xE9 becomes C3 A9,
    // 0x20AC becomes E2 82 AC. Surrogates would be encoded as three bytes like any other code, so
    // ParseEscape must refuse or join them first.
    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A string at its opening quote; returns its contents.
    std::string ParseString() {
        const std::size_t start = _pos;
        ++_pos;
        std::string out;
        while (true) {
            const std::size_t runStart = _pos;
            while (_pos < _text.size()) {
                const auto c = static_cast<unsigned char>(_text[_pos]);
                // Plain ASCII is passed over here and copied in one piece below. The loop stops at
                // whatever needs a decision: the closing quote, an escape, a control character or
                // the start of a multi-byte character.
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++_pos;
            }
            out.append(_text, runStart, _pos - runStart);
            // Blames the opening quote, since the end of the text says little about which string
            // was left open.
            if (AtEnd()) Fail(start, "a string that does not end (no closing '\"')");
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++_pos;
                return out;
            }
            if (c < 0x20) {
                // Has to fail before the cursor passes the newline: _line would not count it and
                // every later position would be wrong.
                if (c == '\n') Fail(start, "a string that does not end on its line (no closing '\"')");
                Fail(_pos, "a control character in a string must be escaped, found " + Describe(_pos));
            }
            if (c >= 0x80) {
                // Length 0 means the bytes here are not a valid sequence. A valid one is copied
                // whole, so the scan goes on at the start of a character.
                const std::size_t length = json_detail::Utf8SequenceLength(_text, _pos);
                if (length == 0) Fail(_pos, "a string that is not valid UTF-8, found " + Describe(_pos));
                out.append(_text, _pos, length);
                _pos += length;
                continue;
            }
            ParseEscape(out);
        }
    }

    // An escape at its backslash.
    void ParseEscape(std::string& out) {
        const std::size_t escapeStart = _pos;
        ++_pos;
        if (AtEnd()) Fail(escapeStart, "an escape that does not end");
        const char kind = Peek();
        ++_pos;
        switch (kind) {
            case '"':
                out += '"';
                return;
            case '\\':
                out += '\\';
                return;
            case '/':
                out += '/';
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'n':
                out += '\n';
                return;
            case 'r':
                out += '\r';
                return;
            case 't':
                out += '\t';
                return;
            case 'u':
                break;
            default:
                // Fail does not return, so only 'u' gets past the switch to the hex digits.
                Fail(escapeStart, "an unknown escape \\" + std::string(1, kind) + " in a string");
        }
        std::uint32_t code = ParseHex4(escapeStart);
        // A low surrogate is only valid as the second half of a pair, and that half is read
        // further down, so one met here has no partner.
        if (code >= 0xDC00 && code <= 0xDFFF) Fail(escapeStart, "a \\u escape of a lone low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (_text.substr(_pos, 2) != "\\u") {
                Fail(escapeStart, "a \\u escape of a high surrogate must be followed by a low one");
            }
            // Bad hex digits in the second escape are reported at its own backslash; a wrong
            // pairing is reported at the first.
            const std::size_t lowStart = _pos;
            _pos += 2;
            const std::uint32_t low = ParseHex4(lowStart);
            if (low < 0xDC00 || low > 0xDFFF) {
                Fail(escapeStart, "a \\u escape of a high surrogate must be followed by a low one");
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
    }

    // What stands at `offset`, for a message.
    std::string Describe(std::size_t offset) const {
        // The offset may lie at or past the end, so callers need no check of their own before
        // describing what they found.
        if (offset >= _text.size()) return "the end of the text";
        const auto c = static_cast<unsigned char>(_text[offset]);
        if (IsLetter(c)) {
            // A whole word reads better than its first letter: "found 'True'".
            std::size_t end = offset;
            while (end < _text.size() && end - offset < 16 && (IsLetter(_text[end]) || IsDigit(_text[end])))
                ++end;
            return "'" + std::string(_text.substr(offset, end - offset)) + "'";
        }
        // Visible ASCII is quoted as it is. Spaces, control characters and the bytes of non-ASCII
        // characters are given in hex, so the message never holds half a UTF-8 character: a stray
        // 0xC3 reads "the byte 0xC3".
        if (c > 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
        static const char* const digits = "0123456789ABCDEF";
        return std::string("the byte 0x") + digits[c >> 4] + digits[c & 15];
    }

    // Line and column of `offset` on the current line. Columns are counted incrementally from
    // the last place asked for, so that a long one-line text (a saved record) stays linear.
    JsonPosition PositionAt(std::size_t offset) {
        // The offset must be on the current line, as the line number is simply _line. One before
        // the mark is counted again from the line start and leaves the mark where it is.
        std::size_t from = _markOffset;
        int column = _markColumn;
        if (offset < _markOffset) {
            from = _lineStart;
            column = 1;
        }
        for (std::size_t i = from; i < offset && i < _text.size(); ++i) {
            // UTF-8 continuation bytes (binary 10xxxxxx) add no column. In {"é":1} the 1 is the
            // seventh byte but stands in column 6.
            if ((static_cast<unsigned char>(_text[i]) & 0xC0) != 0x80) ++column;
        }
        if (offset >= _markOffset) {
            _markOffset = offset;
            _markColumn = column;
        }
        return JsonPosition{_line, column};
    }

    // Every error of the parser leaves through here. The path is joined from the segments still on
    // _path, so members and entries must be pushed before their value is read: payload, 2 and
    // stockTime become "payload[2].stockTime".
    [[noreturn]] void Fail(std::size_t offset, std::string reason) {
        std::string path;
        for (const Segment& segment : _path) {
            if (segment.index != JsonPath::kNoIndex) {
                path += '[' + std::to_string(segment.index) + ']';
            } else {
                if (!path.empty()) path += '.';
                path += segment.key;
            }
        }
        throw JsonError(PositionAt(offset), std::move(path), std::move(reason));
    }

    std::string_view _text;
    std::size_t _pos = 0;
    int _line = 1;
    // Moves together with the mark at each new line, so the mark is never left on an earlier one.
    std::size_t _lineStart = 0;
    std::size_t _markOffset = 0;  // the last place whose column is known ...
    int _markColumn = 1;          // ... and that column
    // Outermost first; empty while the root itself is being read.
    std::vector<Segment> _path;
};

// The parser lives for this call only. Keys, strings and number texts are copied out of `text` as
// std::string.
JsonValue JsonValue::Parse(std::string_view text) {
    return JsonParser(text).ParseDocument();
}

}  // namespace engine
