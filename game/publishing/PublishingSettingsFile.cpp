/*
 * Loads a JSON settings resource once, in the constructor, and hands out typed values from it. The
 * file counts as open only after it has been found, read, parsed and seen to hold an object. Both
 * Read methods go through Field, which checks presence and type before a value is taken.
 */
#include "game/publishing/PublishingSettingsFile.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/JsonError.h"
#include "engine/storage/Resources.h"

namespace {

constexpr const char* kLog = "publishing";

}  // namespace

PublishingSettingsFile::PublishingSettingsFile(std::string_view resourcePath) {
    // Named as it sits in the assets folder.
    _fileName = std::string(resourcePath) + ".json";
    const std::optional<std::filesystem::path> file = engine::Resources::Resolve(resourcePath, {".json"});
    const std::optional<std::string> text = file ? engine::Resources::LoadText(resourcePath) : std::nullopt;
    if (!text) {
        engine::Log::Error(kLog, "the publishing settings " + _fileName + " are missing or cannot be read");
        // Every early return leaves _open false, which makes all later reads fail.
        return;
    }
    try {
        _root = engine::JsonValue::Parse(*text);
    } catch (const engine::JsonError&) {
        // The parser's message may quote the file's text, which holds keys: only the file is named.
        engine::Log::Error(kLog, "the publishing settings " + _fileName + " are not valid JSON");
        return;
    }
    if (!_root.IsObject()) {
        engine::Log::Error(kLog, "the publishing settings " + _fileName + " are not a JSON object");
        return;
    }
    _open = true;
}

// The type test arrives as a pointer to a JsonValue member function, so one method can check and
// report for strings and booleans alike.
const engine::JsonValue* PublishingSettingsFile::Field(std::string_view field,
                                                       bool (engine::JsonValue::*is)() const,
                                                       const char* expected) const {
    // No message here: the constructor has already logged the cause, and a broken file should not
    // add an error for each field.
    if (!_open) return nullptr;
    const engine::JsonValue* value = _root.Find(field);
    if (!value) {
        engine::Log::Error(
            kLog, "the publishing settings " + _fileName + " have no field '" + std::string(field) + "'");
        return nullptr;
    }
    // Nothing is converted: a showBannerAd written as "true" in quotes is a string and fails the
    // boolean test.
    if (!(value->*is)()) {
        engine::Log::Error(kLog, "the publishing settings " + _fileName + ": the field '" +
                                     std::string(field) + "' is not " + expected);
        return nullptr;
    }
    return value;
}

bool PublishingSettingsFile::ReadString(std::string_view field, std::string& value) const {
    const engine::JsonValue* found = Field(field, &engine::JsonValue::IsString, "a text");
    if (!found) return false;
    // Written only on success, so after false the caller's own default still stands.
    value = found->AsString();
    return true;
}

bool PublishingSettingsFile::ReadBool(std::string_view field, bool& value) const {
    const engine::JsonValue* found = Field(field, &engine::JsonValue::IsBool, "true or false");
    if (!found) return false;
    value = found->AsBool();
    return true;
}
