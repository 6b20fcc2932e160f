#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/storage/JsonError.h"
#include "engine/storage/JsonPath.h"

namespace engine {

enum class JsonType { Null, Bool, Number, String, Array, Object };

// "null", "a boolean", "a number", "a string", "an array", "an object": for messages.
const char* JsonTypeDescription(JsonType type);

struct JsonMember;

// One value of a JSON document, for code that has to look at JSON it has no record for, and
// what the record reader reads from. Objects keep their members in the order of the text
// (duplicates included; the last one wins on lookup), numbers keep the text they were written
// with so that a float or a 64-bit integer reads back exactly, and every parsed value knows
// where it stood in the text.
//
// The typed accessors throw JsonError at the value's position when the value is of another
// type; `path` is the value's place in the document, for the message.
class JsonValue {
public:
    JsonValue();  // null
    JsonValue(std::nullptr_t);
    JsonValue(bool value);
    template <class I>
    requires(std::integral<I> && !std::same_as<I, bool>) JsonValue(I value);
    JsonValue(float value);  // written in the shortest text that reads back as the same float
    JsonValue(double value);
    JsonValue(std::string value);
    JsonValue(std::string_view value);
    JsonValue(const char* value);

    static JsonValue MakeArray();
    static JsonValue MakeObject();

    // Parses a whole text (a UTF-8 byte order mark in front is skipped). Throws JsonError with
    // the line, column and field path of the first fault.
    static JsonValue Parse(std::string_view text);

    JsonType Type() const { return _type; }
    bool IsNull() const { return _type == JsonType::Null; }
    bool IsBool() const { return _type == JsonType::Bool; }
    bool IsNumber() const { return _type == JsonType::Number; }
    bool IsString() const { return _type == JsonType::String; }
    bool IsArray() const { return _type == JsonType::Array; }
    bool IsObject() const { return _type == JsonType::Object; }

    bool AsBool(const JsonPath& path = {}) const;
    // A whole number that fits a signed or unsigned integer of `bits` bits. "3", "3.0" and
    // "3e0" are whole numbers; "2.5" and anything out of range are errors.
    std::int64_t AsSigned(int bits, const JsonPath& path = {}) const;
    std::uint64_t AsUnsigned(int bits, const JsonPath& path = {}) const;
    int AsInt(const JsonPath& path = {}) const { return static_cast<int>(AsSigned(32, path)); }
    // The float nearest to the number as written (not a double rounded a second time). A
    // number too large for a float is an error; one too small reads as zero.
    float AsFloat(const JsonPath& path = {}) const;
    double AsDouble(const JsonPath& path = {}) const;
    const std::string& AsString(const JsonPath& path = {}) const;
    // The number as it stands in the text (or as this value was made in code).
    std::string_view NumberText(const JsonPath& path = {}) const;

    const std::vector<JsonValue>& Items(const JsonPath& path = {}) const;
    const std::vector<JsonMember>& Members(const JsonPath& path = {}) const;
    // Entries of an array or members of an object; 0 for anything else.
    std::size_t Size() const;
    // The value of the last member named `key`, or null when there is none (or this is not an
    // object).
    const JsonValue* Find(std::string_view key) const;
    // Like Find and Items()[index], but a missing member or entry is an error.
    const JsonValue& At(std::string_view key, const JsonPath& path = {}) const;
    const JsonValue& At(std::size_t index, const JsonPath& path = {}) const;

    // Building: Push appends to an array, Set replaces the last member of that name or appends
    // one. Both throw MisuseError unless this value is of the right type.
    void Push(JsonValue value);
    void Set(std::string key, JsonValue value);
    // Removes every object member whose value is null, here and in every value below, so that
    // a record reader takes them for missing keys (and keeps its defaults). Array entries stay.
    void DropNullMembers();

    // Where the value began in the parsed text; unknown for values made in code.
    JsonPosition Position() const { return _position; }

    // The compact text of the value.
    std::string ToString() const;

    // Throws JsonError at this value: "expected <expected>, found <what this is>".
    [[noreturn]] void FailExpected(std::string_view expected, const JsonPath& path = {}) const;
    // Throws JsonError at this value with `reason`.
    [[noreturn]] void Fail(std::string reason, const JsonPath& path = {}) const;

    // Same types and contents; numbers compare by value, object members in order. Positions are
    // not compared.
    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    friend class JsonParser;

    void SetInteger(std::int64_t value);
    void SetUnsigned(std::uint64_t value);

    JsonType _type = JsonType::Null;
    bool _bool = false;
    double _number = 0.0;
    std::string _text;  // the string, or the number as written
    std::vector<JsonValue> _items;
    std::vector<JsonMember> _members;
    JsonPosition _position;
};

struct JsonMember {
    std::string key;
    JsonValue value;

    friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

template <class I>
requires(std::integral<I> && !std::same_as<I, bool>) JsonValue::JsonValue(I value) {
    if constexpr (std::is_signed_v<I>) {
        SetInteger(static_cast<std::int64_t>(value));
    } else {
        SetUnsigned(static_cast<std::uint64_t>(value));
    }
}

}  // namespace engine
