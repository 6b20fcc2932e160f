#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Where a value sits in a document: a chain of links from the value up to the root, each held
// on the stack of the code that walks the document. Reading a record hands one down per field
// and per list entry; the text ("payload[2].stockTime") is only put together when an error
// has to say where it happened.
struct JsonPath {
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    const JsonPath* parent = nullptr;
    std::string_view key;          // the member of an object ...
    std::size_t index = kNoIndex;  // ... or the entry of an array; neither at the root

    // The links below this one. They point at this link, so they must not outlive it.
    JsonPath Member(std::string_view name) const { return JsonPath{this, name, kNoIndex}; }
    JsonPath Entry(std::size_t entry) const { return JsonPath{this, {}, entry}; }

    // "player.stock.fieldItems[3]"; empty at the root.
    std::string ToString() const;
};

}  // namespace engine
