#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The install-attribution SDK, as a local stand-in: an event is its 6-character token (lowercase
// letters and digits, issued by the publisher's attribution account), written to the event log
// as {"kind":"attribution","token":"..."}. A token of another shape is refused with a warning,
// as the real service would refuse it; tokens never appear in the game's log.
class Attribution {
public:
    static constexpr std::size_t kTokenLength = 6;

    static bool IsValidToken(std::string_view token);
    // False when the event was refused or could not be written.
    static bool TrackEvent(std::string_view token);
};

}  // namespace engine
