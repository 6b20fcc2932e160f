#pragma once

#include <string>
#include <string_view>

#include "engine/storage/JsonValue.h"

// Reads one of the publisher's settings resources: a JSON object of named values. A missing or
// broken file, or a field that is absent or of the wrong type, is logged as an error naming the
// file and the field; the values themselves (keys, tokens, ids) never reach the log.
class PublishingSettingsFile {
public:
    explicit PublishingSettingsFile(std::string_view resourcePath);

    bool IsOpen() const { return _open; }
    // False (with the error) when the field is missing or not of that type.
    bool ReadString(std::string_view field, std::string& value) const;
    bool ReadBool(std::string_view field, bool& value) const;

    const std::string& FileName() const { return _fileName; }

private:
    const engine::JsonValue* Field(std::string_view field, bool (engine::JsonValue::*is)() const,
                                   const char* expected) const;

    std::string _fileName;
    engine::JsonValue _root;
    bool _open = false;
};
