#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A place in a JSON text: one-based line and column (columns count characters, not bytes).
// Line 0 means the place is not known (a value built in code, an error while writing).
struct JsonPosition {
    int line = 0;
    int column = 0;

    bool Known() const { return line > 0; }
    friend bool operator==(const JsonPosition&, const JsonPosition&) = default;
};

// A text that is not valid JSON, or a value that does not fit the field it is read into, or a
// value that cannot be written. The message says where, as far as it is known:
//   "TextAssets/Master/playerGrades: line 3, column 17, at payload[2].stockTime: expected a
//    number, found a string"
class JsonError : public std::runtime_error {
public:
    JsonError(JsonPosition position, std::string path, std::string reason, std::string source = {});

    JsonPosition Position() const { return _position; }
    int Line() const { return _position.line; }
    int Column() const { return _position.column; }
    // The field path inside the document ("payload[2].stockTime"); empty at the root.
    const std::string& Path() const { return _path; }
    // What is wrong, without the place.
    const std::string& Reason() const { return _reason; }
    // The resource or store key the text came from, when the reader was told.
    const std::string& Source() const { return _source; }

    // The same error, told as coming from `source`.
    JsonError WithSource(std::string source) const;

private:
    JsonPosition _position;
    std::string _path;
    std::string _reason;
    std::string _source;
};

}  // namespace engine
