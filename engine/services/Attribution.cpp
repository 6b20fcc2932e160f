#include "engine/services/Attribution.h"

#include "engine/core/Log.h"
#include "engine/services/EventLog.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

bool Attribution::IsValidToken(std::string_view token) {
    if (token.size() != kTokenLength) return false;
    for (const char c : token) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

bool Attribution::TrackEvent(std::string_view token) {
    if (!IsValidToken(token)) {
        Log::Warning("services",
                     "attribution: an event was refused: its token is not 6 lowercase letters "
                     "or digits");
        return false;
    }
    return EventLog::Append("attribution", [&](JsonWriter& writer) {
        writer.Key("token");
        writer.String(token);
    });
}

}  // namespace engine
