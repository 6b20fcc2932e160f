/*
 * Converts pointer events to the text used in recordings and logs, and event words back to types.
 * One table serves both directions, so a word that is written can also be recognised.
 */
#include "engine/input/PointerEvent.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {
namespace {

// A new event type needs a row here, or it is written as "unknown", which the reverse lookup does
// not recognise.
constexpr std::array<std::pair<PointerEventType, std::string_view>, 7> kNames{{
    {PointerEventType::MouseDown, "mouse-down"},
    {PointerEventType::MouseUp, "mouse-up"},
    {PointerEventType::MouseMove, "mouse-move"},
    {PointerEventType::TouchBegan, "touch-began"},
    {PointerEventType::TouchMoved, "touch-moved"},
    {PointerEventType::TouchEnded, "touch-ended"},
    {PointerEventType::TouchCanceled, "touch-canceled"},
}};

void AppendFloat(std::string& out, float value) {
    char buffer[32];
    // The shortest form that reads back to the same float: a replay sees the very same bits.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    // to_chars writes no terminating zero, so the text is appended by its end pointer.
    out.append(buffer, end);
}

}  // namespace

std::string_view PointerEventName(PointerEventType type) {
    for (const auto& [candidate, name] : kNames) {
        if (candidate == type) return name;
    }
    return "unknown";
}

// The match is exact, including case; any other word gives an empty optional.
std::optional<PointerEventType> PointerEventTypeFromName(std::string_view name) {
    for (const auto& [type, candidate] : kNames) {
        if (candidate == name) return type;
    }
    return std::nullopt;
}

std::string ToString(const PointerEvent& event) {
    std::string out(PointerEventName(event.type));
    if (event.HasId()) out += ' ' + std::to_string(event.id);
    out += ' ';
    AppendFloat(out, event.position.x);
    out += ' ';
    AppendFloat(out, event.position.y);
    return out;
}

}  // namespace engine
