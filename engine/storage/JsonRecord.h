#pragma once

// JSON records: plain structs with public fields, read from and written to JSON by a field list
// declared once, next to the struct:
//
//     struct PlayerStock {
//         int money = 0;
//         std::vector<int> fieldItems;
//     };
//     MOTEL_RECORD(PlayerStock, money, fieldItems)
//
//     struct OpenConditionState : BaseFactoryState {};
//     MOTEL_RECORD_DERIVED(OpenConditionState, BaseFactoryState)   // the base's fields first
//
// The declaration goes in the struct's namespace, after the struct (at most 64 fields). Keys
// are the field names, written in the order listed, a base's fields before the derived
// record's own.
//
// Field types: bool; integers (range-checked when read); float and double; std::string; enums
// (as their integer); std::vector of any of these; nested records; JsonValue (any JSON, kept as
// it is); and values that may be absent: std::optional, std::shared_ptr and std::unique_ptr of
// any of these, written as null when empty and read as empty from null.
//
// Reading starts from the record as it is (a default-constructed one for FromJson) and applies
// the members found: a missing key keeps the field's value, an unknown key is ignored, the last
// of two equal keys wins. Lists are replaced as a whole; a nested record is read into in place;
// an optional or pointer that reads a value gets a freshly constructed one. A value of the wrong
// type, an integer out of range or with a fraction, a null for a field that cannot be absent:
// all throw JsonError naming the line, column and field path. After an error the record may be
// half read.
//
// A record template declares its fields with a function of its own:
//
//     template <class T>
//     struct JsonWrapper { T payload; };
//     template <class T>
//     constexpr auto MotelJsonFields(engine::JsonRecordTag<JsonWrapper<T>>) {
//         return MOTEL_RECORD_FIELDS(JsonWrapper<T>, payload);
//     }

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/storage/JsonError.h"
#include "engine/storage/JsonPath.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

// Names a record type for the field-list lookup. A tag of the exact type, so that a derived
// record without a declaration of its own is not taken for its base.
template <class T>
struct JsonRecordTag {};

// One declared field: its key and where it lives. For a base's field, C is the base.
template <class C, class M>
struct JsonField {
    std::string_view name;
    M C::*member;
};

template <class T>
concept JsonRecord = requires {
    MotelJsonFields(JsonRecordTag<T>{});
};

namespace json_detail {

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class C, class M>
constexpr JsonField<C, M> MakeField(std::string_view name, M C::*member) {
    return {name, member};
}

// The leading int swallows the comma that the field macro puts before every field.
template <class... F>
constexpr std::tuple<F...> MakeFields(int, F... fields) {
    return std::tuple<F...>(fields...);
}

template <class Fields>
constexpr bool FieldNamesAreUnique(const Fields& fields) {
    return std::apply(
        [](const auto&... field) {
            const std::string_view names[] = {field.name..., std::string_view{}};
            constexpr std::size_t count = sizeof...(field);
            for (std::size_t i = 0; i < count; ++i) {
                for (std::size_t j = i + 1; j < count; ++j) {
                    if (names[i] == names[j]) return false;
                }
            }
            return true;
        },
        fields);
}

template <class T>
constexpr auto FieldsOf() {
    constexpr auto fields = MotelJsonFields(JsonRecordTag<T>{});
    static_assert(FieldNamesAreUnique(fields),
                  "a JSON record lists a field name twice (or repeats its base's)");
    return fields;
}

}  // namespace json_detail

template <class T>
void ReadJsonValue(const JsonValue& value, T& out, const JsonPath& path = {});
template <class T>
void WriteJsonValue(JsonWriter& writer, const T& value);

template <JsonRecord T>
void ReadJsonRecord(const JsonValue& value, T& out, const JsonPath& path) {
    static constexpr auto fields = json_detail::FieldsOf<T>();
    for (const JsonMember& member : value.Members(path)) {
        std::apply(
            [&](const auto&... field) {
                (void)((field.name == member.key &&
                        (ReadJsonValue(member.value, out.*(field.member), path.Member(field.name)), true)) ||
                       ...);
            },
            fields);
    }
}

template <JsonRecord T>
void WriteJsonRecord(JsonWriter& writer, const T& value) {
    static constexpr auto fields = json_detail::FieldsOf<T>();
    writer.BeginObject();
    std::apply(
        [&](const auto&... field) {
            ((writer.Key(field.name), WriteJsonValue(writer, value.*(field.member))), ...);
        },
        fields);
    writer.EndObject();
}

// Reads `value` into `out` by the rules at the top of this file; `path` is where `value` sits,
// for the messages.
template <class T>
void ReadJsonValue(const JsonValue& value, T& out, const JsonPath& path) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        out = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = value.AsBool(path);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadJsonValue(value, raw, path);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        constexpr int bits = static_cast<int>(sizeof(T) * 8);
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<T>(value.AsSigned(bits, path));
        } else {
            out = static_cast<T>(value.AsUnsigned(bits, path));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        out = value.AsFloat(path);
    } else if constexpr (std::is_same_v<T, double>) {
        out = value.AsDouble(path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value.AsString(path);
    } else if constexpr (json_detail::IsOptional<T>::value) {
        if (value.IsNull()) {
            out.reset();
        } else {
            typename T::value_type fresh{};
            ReadJsonValue(value, fresh, path);
            out = std::move(fresh);
        }
    } else if constexpr (json_detail::IsSharedPtr<T>::value || json_detail::IsUniquePtr<T>::value) {
        using Target = typename T::element_type;
        if (value.IsNull()) {
            out.reset();
        } else {
            T fresh;
            if constexpr (json_detail::IsSharedPtr<T>::value) {
                fresh = std::make_shared<Target>();
            } else {
                fresh = std::make_unique<Target>();
            }
            ReadJsonValue(value, *fresh, path);
            out = std::move(fresh);
        }
    } else if constexpr (json_detail::IsVector<T>::value) {
        using Entry = typename T::value_type;
        const std::vector<JsonValue>& items = value.Items(path);
        T list;
        list.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if constexpr (std::is_same_v<Entry, bool>) {
                bool entry = false;
                ReadJsonValue(items[i], entry, path.Entry(i));
                list.push_back(entry);
            } else {
                ReadJsonValue(items[i], list.emplace_back(), path.Entry(i));
            }
        }
        out = std::move(list);
    } else if constexpr (JsonRecord<T>) {
        ReadJsonRecord(value, out, path);
    } else {
        static_assert(json_detail::kUnsupported<T>,
                      "not a JSON field type: declare the record with MOTEL_RECORD, or use bool, an integer, "
                      "float, double, std::string, an enum, std::vector, std::optional or a smart pointer");
    }
}

template <class T>
void WriteJsonValue(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        writer.Value(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteJsonValue(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            writer.Int(value);
        } else {
            writer.UInt(value);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (json_detail::IsOptional<T>::value || json_detail::IsSharedPtr<T>::value ||
                         json_detail::IsUniquePtr<T>::value) {
        if (value) {
            WriteJsonValue(writer, *value);
        } else {
            writer.Null();
        }
    } else if constexpr (json_detail::IsVector<T>::value) {
        using Entry = typename T::value_type;
        writer.BeginArray();
        // Written through Entry so that std::vector<bool>'s proxies are taken as bools.
        for (const auto& entry : value) WriteJsonValue<Entry>(writer, entry);
        writer.EndArray();
    } else if constexpr (JsonRecord<T>) {
        WriteJsonRecord(writer, value);
    } else {
        static_assert(json_detail::kUnsupported<T>,
                      "not a JSON field type: declare the record with MOTEL_RECORD, or use bool, an integer, "
                      "float, double, std::string, an enum, std::vector, std::optional or a smart pointer");
    }
}

// The compact text of `value` (a record, or any field type).
template <class T>
std::string ToJson(const T& value) {
    JsonWriter writer;
    WriteJsonValue(writer, value);
    return writer.Take();
}

// Reads `text` into `into`. `source` (a resource path, a store key) goes in front of an
// error's message.
template <class T>
void ReadJsonInto(std::string_view text, T& into, std::string_view source = {}) {
    try {
        ReadJsonValue(JsonValue::Parse(text), into);
    } catch (const JsonError& error) {
        if (source.empty()) throw;
        throw error.WithSource(std::string(source));
    }
}

// A fresh T with what `text` says applied to its defaults.
template <class T>
T FromJson(std::string_view text, std::string_view source = {}) {
    T value{};
    ReadJsonInto(text, value, source);
    return value;
}

template <class T>
T FromJsonValue(const JsonValue& document) {
    T value{};
    ReadJsonValue(document, value);
    return value;
}

// The rows of a table file: an object whose "payload" member is an array of rows. A missing
// "payload" is an error like any other.
template <class Row>
std::vector<Row> ReadJsonPayload(std::string_view text, std::string_view source = {}) {
    try {
        const JsonValue document = JsonValue::Parse(text);
        std::vector<Row> rows;
        const JsonPath root;
        ReadJsonValue(document.At("payload", root), rows, root.Member("payload"));
        return rows;
    } catch (const JsonError& error) {
        if (source.empty()) throw;
        throw error.WithSource(std::string(source));
    }
}

}  // namespace engine

// The field list of a record, as an expression: for record templates (see the top of the file).
#define MOTEL_RECORD_FIELDS(Type, ...) \
    ::engine::json_detail::MakeFields(0 MOTEL_JSON_FOR_EACH(MOTEL_JSON_FIELD, Type, __VA_ARGS__))

#define MOTEL_RECORD(Type, ...)                                     \
    constexpr auto MotelJsonFields(::engine::JsonRecordTag<Type>) { \
        return MOTEL_RECORD_FIELDS(Type, __VA_ARGS__);              \
    }

#define MOTEL_RECORD_DERIVED(Type, Base, ...)                                               \
    constexpr auto MotelJsonFields(::engine::JsonRecordTag<Type>) {                         \
        static_assert(std::is_base_of_v<Base, Type>, #Type " does not derive from " #Base); \
        return std::tuple_cat(MotelJsonFields(::engine::JsonRecordTag<Base>{}),             \
                              MOTEL_RECORD_FIELDS(Type, __VA_ARGS__));                      \
    }

// The machinery: apply `macro(Type, field)` to every field, by rescanning a deferred call
// (64 rescans, so 64 fields at most).
#define MOTEL_JSON_FIELD(Type, name) , ::engine::json_detail::MakeField(#name, &Type::name)
#define MOTEL_JSON_PARENS ()
#define MOTEL_JSON_EXPAND(...) \
    MOTEL_JSON_EXPAND3(MOTEL_JSON_EXPAND3(MOTEL_JSON_EXPAND3(MOTEL_JSON_EXPAND3(__VA_ARGS__))))
#define MOTEL_JSON_EXPAND3(...) \
    MOTEL_JSON_EXPAND2(MOTEL_JSON_EXPAND2(MOTEL_JSON_EXPAND2(MOTEL_JSON_EXPAND2(__VA_ARGS__))))
#define MOTEL_JSON_EXPAND2(...) \
    MOTEL_JSON_EXPAND1(MOTEL_JSON_EXPAND1(MOTEL_JSON_EXPAND1(MOTEL_JSON_EXPAND1(__VA_ARGS__))))
#define MOTEL_JSON_EXPAND1(...) __VA_ARGS__
#define MOTEL_JSON_FOR_EACH(macro, Type, ...) \
    __VA_OPT__(MOTEL_JSON_EXPAND(MOTEL_JSON_FOR_EACH_STEP(macro, Type, __VA_ARGS__)))
#define MOTEL_JSON_FOR_EACH_STEP(macro, Type, first, ...) \
    macro(Type, first) __VA_OPT__(MOTEL_JSON_FOR_EACH_AGAIN MOTEL_JSON_PARENS(macro, Type, __VA_ARGS__))
#define MOTEL_JSON_FOR_EACH_AGAIN() MOTEL_JSON_FOR_EACH_STEP
