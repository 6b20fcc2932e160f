#pragma once

#include <memory>
#include <string>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/Prefs.h"

namespace Store {

// The saved records' way into the key-value store: each record is one compact JSON string.
class PrefsRepository {
public:
    // Stores the record's text under `key`; with `flush`, writes the store to disk at once.
    template <class T>
    static void Set(const std::string& key, const T& value, bool flush) {
        engine::Prefs::SetString(key, engine::ToJson(value));
        if (flush) Flush();
    }

    static void Flush() { engine::Prefs::Save(); }

    // The record stored under `key`, or none when there is no text. A member stored as null
    // counts as a missing key: the record's default stays, and the store fills in what is
    // absent. A malformed text throws engine::JsonError, naming the key.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& key) {
        const std::string text = engine::Prefs::GetString(key, "");
        if (text.empty()) return nullptr;
        auto record = std::make_shared<T>();
        try {
            engine::JsonValue document = engine::JsonValue::Parse(text);
            document.DropNullMembers();
            engine::ReadJsonValue(document, *record);
        } catch (const engine::JsonError& error) {
            throw error.WithSource(key);
        }
        return record;
    }

    static void Delete(const std::string& key) { engine::Prefs::DeleteKey(key); }

    // Copies the text under `key` to a key of its own, "<key>.<why>-<local time stamp>", and
    // writes the store to disk, so that a record the game cannot use can still be recovered by
    // hand after the game has replaced it. Returns the new key.
    static std::string KeepAside(const std::string& key, const std::string& why);
};

}  // namespace Store
