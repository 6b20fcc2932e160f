/*
 * Holds one JSON value as a type tag plus the fields that tag makes meaningful, and converts it to
 * C++ types on request. A number is kept twice, as text and as a double: plain integers and floats
 * are read from the text, while AsDouble and equality use the double. Typed accessors check the
 * tag first, and a mismatch goes through FailExpected to Fail, which throws with position and
 * path. Building in code starts at MakeArray or MakeObject, because Push and Set refuse other
 * types. JsonWriter supplies the text for floating-point numbers and ToString.
 */
#include "engine/storage/JsonValue.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

const char* JsonTypeDescription(JsonType type) {
    switch (type) {
        case JsonType::Null:
            return "null";
        case JsonType::Bool:
            return "a boolean";
        case JsonType::Number:
            return "a number";
        case JsonType::String:
            return "a string";
        case JsonType::Array:
            return "an array";
        case JsonType::Object:
            return "an object";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, compilers
    // can warn when a new type is left out.
    return "a value";
}

JsonValue::JsonValue() = default;
JsonValue::JsonValue(std::nullptr_t) {}
JsonValue::JsonValue(bool value) : _type(JsonType::Bool), _bool(value) {}

// A NaN or an infinity makes writer.Float throw JsonError, so such a value is never constructed.
// For 0.1f the text is "0.1" and _number becomes the double 0.1, not 0.10000000149011612.
JsonValue::JsonValue(float value) : _type(JsonType::Number) {
    JsonWriter writer;
    writer.Float(value);
    _text = writer.Take();
    // The number is what its text says ("0.1"), as if it had been parsed, not the float's
    // exact binary value.
    std::from_chars(_text.data(), _text.data() + _text.size(), _number);
}

// Throws JsonError for a NaN or an infinity, as the float constructor does. _number needs no
// second parse here, since the shortest text reads back as this same double.
JsonValue::JsonValue(double value) : _type(JsonType::Number), _number(value) {
    JsonWriter writer;
    writer.Double(value);
    _text = writer.Take();
}

JsonValue::JsonValue(std::string value) : _type(JsonType::String), _text(std::move(value)) {}
JsonValue::JsonValue(std::string_view value) : _type(JsonType::String), _text(value) {}
// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a built-in conversion and beats the one to std::string_view.
JsonValue::JsonValue(const char* value) : _type(JsonType::String), _text(value) {}

// The double rounds beyond 2^53, so the text carries the exact value: 9007199254740993 gives
// _number 9007199254740992, yet AsSigned(64) still returns the original.
void JsonValue::SetInteger(std::int64_t value) {
    _type = JsonType::Number;
    _number = static_cast<double>(value);
    _text = std::to_string(value);
}

void JsonValue::SetUnsigned(std::uint64_t value) {
    _type = JsonType::Number;
    _number = static_cast<double>(value);
    _text = std::to_string(value);
}

JsonValue JsonValue::MakeArray() {
    JsonValue value;
    value._type = JsonType::Array;
    return value;
}

JsonValue JsonValue::MakeObject() {
    JsonValue value;
    value._type = JsonType::Object;
    return value;
}

// Quotes the content only for booleans and numbers, as in "expected an integer, found the number
// 2.5"; strings and containers are named by type, which keeps the message short.
void JsonValue::FailExpected(std::string_view expected, const JsonPath& path) const {
    std::string found;
    switch (_type) {
        case JsonType::Null:
            found = "null";
            break;
        case JsonType::Bool:
            found = _bool ? "true" : "false";
            break;
        case JsonType::Number:
            found = "the number " + _text;
            break;
        default:
            found = JsonTypeDescription(_type);
    }
    Fail("expected " + std::string(expected) + ", found " + found, path);
}

void JsonValue::Fail(std::string reason, const JsonPath& path) const {
    throw JsonError(_position, path.ToString(), std::move(reason));
}

bool JsonValue::AsBool(const JsonPath& path) const {
    if (!IsBool()) FailExpected("true or false", path);
    return _bool;
}

namespace {

std::string RangeMessage(std::string_view text, bool isSigned, int bits) {
    return std::string(text) + " is out of range for " + (isSigned ? "a " : "an unsigned ") +
           std::to_string(bits) + "-bit integer";
}

// True for "-5", false for "3.0" and "3e0", which std::from_chars would read as an integer only up
// to the '.' or 'e'. Those go through _number instead.
bool IsPlainInteger(std::string_view text) {
    return text.find_first_of(".eE") == std::string_view::npos;
}

}  // namespace

std::int64_t JsonValue::AsSigned(int bits, const JsonPath& path) const {
    assert(bits >= 8 && bits <= 64);
    if (!IsNumber()) FailExpected("an integer", path);
    // The range is [-limit, limit): with 8 bits the limit is 128, which allows -128 to 127. The
    // power of two is exact as a double, even for 64 bits.
    const double limit = std::ldexp(1.0, bits - 1);
    if (IsPlainInteger(_text)) {
        // Read from the text, so that 64-bit values are exact.
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(_text.data(), _text.data() + _text.size(), value);
        // At 64 bits from_chars has already checked the range. Comparing there would be wrong:
        // INT64_MAX rounds up to 2^63 as a double and would fail the test against the limit.
        const bool fits =
            error == std::errc{} && end == _text.data() + _text.size() &&
            (bits == 64 || (static_cast<double>(value) >= -limit && static_cast<double>(value) < limit));
        if (!fits) Fail(RangeMessage(_text, true, bits), path);
        return value;
    }
    // Text with a point or exponent: "3e0" passes as 3, "2.5" fails as not an integer. The range
    // test must come before the cast, since converting a double that does not fit is undefined
    // behaviour.
    if (_number != std::trunc(_number)) FailExpected("an integer", path);
    if (_number < -limit || _number >= limit) Fail(RangeMessage(_text, true, bits), path);
    return static_cast<std::int64_t>(_number);
}

std::uint64_t JsonValue::AsUnsigned(int bits, const JsonPath& path) const {
    assert(bits >= 8 && bits <= 64);
    if (!IsNumber()) FailExpected("an integer", path);
    const double limit = std::ldexp(1.0, bits);
    // Negative text skips this branch, because from_chars takes no minus sign for an unsigned
    // type. Through _number, "-0" reads as 0 and "-3" gets the out-of-range message.
    if (IsPlainInteger(_text) && _text.front() != '-') {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(_text.data(), _text.data() + _text.size(), value);
        const bool fits = error == std::errc{} && end == _text.data() + _text.size() &&
                          (bits == 64 || static_cast<double>(value) < limit);
        if (!fits) Fail(RangeMessage(_text, false, bits), path);
        return value;
    }
    if (_number != std::trunc(_number)) FailExpected("an integer", path);
    if (_number < 0 || _number >= limit) Fail(RangeMessage(_text, false, bits), path);
    return static_cast<std::uint64_t>(_number);
}

float JsonValue::AsFloat(const JsonPath& path) const {
    if (!IsNumber()) FailExpected("a number", path);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(_text.data(), _text.data() + _text.size(), value);
    (void)end;
    // from_chars reports overflow and underflow with the same error and leaves value untouched, so
    // the size of _number tells them apart: "1e39" fails, "1e-60" becomes zero.
    if (error == std::errc::result_out_of_range) {
        // Either past the largest float or closer to zero than the smallest one.
        if (std::fabs(_number) > 1.0) Fail(_text + " is out of range for a float", path);
        // Keeps the sign, so "-1e-60" reads as -0.0f.
        return std::copysign(0.0f, static_cast<float>(_number));
    }
    return value;
}

double JsonValue::AsDouble(const JsonPath& path) const {
    if (!IsNumber()) FailExpected("a number", path);
    return _number;
}

const std::string& JsonValue::AsString(const JsonPath& path) const {
    if (!IsString()) FailExpected("a string", path);
    return _text;
}

// The view points into this value's own text, so it must not outlive the value or a change to it.
std::string_view JsonValue::NumberText(const JsonPath& path) const {
    if (!IsNumber()) FailExpected("a number", path);
    return _text;
}

const std::vector<JsonValue>& JsonValue::Items(const JsonPath& path) const {
    if (!IsArray()) FailExpected("an array", path);
    return _items;
}

const std::vector<JsonMember>& JsonValue::Members(const JsonPath& path) const {
    if (!IsObject()) FailExpected("an object", path);
    return _members;
}

std::size_t JsonValue::Size() const {
    if (IsArray()) return _items.size();
    if (IsObject()) return _members.size();
    return 0;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    // Searches from the back so that the last of several duplicate keys wins. The returned pointer
    // refers into _members and can dangle once Set or DropNullMembers changes this object.
    for (auto it = _members.rbegin(); it != _members.rend(); ++it) {
        if (it->key == key) return &it->value;
    }
    return nullptr;
}

const JsonValue& JsonValue::At(std::string_view key, const JsonPath& path) const {
    if (!IsObject()) FailExpected("an object", path);
    const JsonValue* value = Find(key);
    // The missing member has no position of its own, so the error carries the position and path of
    // the object that lacks it.
    if (value == nullptr) Fail("missing key \"" + std::string(key) + "\"", path);
    return *value;
}

const JsonValue& JsonValue::At(std::size_t index, const JsonPath& path) const {
    // Items checks the type first, so a value that is not an array fails with "expected an array"
    // before the index is looked at.
    const std::vector<JsonValue>& items = Items(path);
    if (index >= items.size()) {
        Fail("no entry " + std::to_string(index) + " in an array of " + std::to_string(items.size()), path);
    }
    return items[index];
}

// Taking the value by copy lets an array push one of its own entries even when the vector has to
// grow. Growth moves the entries, so references from Items or At may no longer hold afterwards.
void JsonValue::Push(JsonValue value) {
    if (!IsArray()) Misuse("Push on a JSON value that is not an array");
    _items.push_back(std::move(value));
}

void JsonValue::Set(std::string key, JsonValue value) {
    if (!IsObject()) Misuse("Set on a JSON value that is not an object");
    // Same order as Find, so a later lookup sees the new value. Earlier duplicates stay: setting
    // "a" to 3 in {"a":1,"a":2} leaves {"a":1,"a":3}. A replaced member keeps its place.
    for (auto it = _members.rbegin(); it != _members.rend(); ++it) {
        if (it->key == key) {
            it->value = std::move(value);
            return;
        }
    }
    _members.push_back(JsonMember{std::move(key), std::move(value)});
}

// Nulls go first, then the survivors are visited, so a nested object that ends up empty is kept:
// {"a":{"b":null}} becomes {"a":{}}. For scalars both lists are empty and nothing happens.
void JsonValue::DropNullMembers() {
    std::erase_if(_members, [](const JsonMember& member) { return member.value.IsNull(); });
    for (JsonMember& member : _members) member.value.DropNullMembers();
    for (JsonValue& item : _items) item.DropNullMembers();
}

std::string JsonValue::ToString() const {
    JsonWriter writer;
    writer.Value(*this);
    return writer.Take();
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a._type != b._type) return false;
    switch (a._type) {
        case JsonType::Null:
            return true;
        case JsonType::Bool:
            return a._bool == b._bool;
        case JsonType::Number:
            // Compares the doubles rather than the texts, so 1, 1.0 and 1e0 are equal although
            // NumberText differs.
            return a._number == b._number;
        case JsonType::String:
            return a._text == b._text;
        case JsonType::Array:
            return a._items == b._items;
        case JsonType::Object:
            return a._members == b._members;
    }
    return false;
}

}  // namespace engine
