#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// One stretch of a label with one look: text, or one inline sprite.
struct TextRun {
    std::string text;            // UTF-8; empty for a sprite
    int spriteIndex = -1;        // the label's sprite sheet entry, for <sprite=N>
    float size = 0.0f;           // font size of the stretch
    std::optional<Color> color;  // none: the label's own colour
    bool bold = false;
    bool italic = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The rich-text tags of our labels, read into runs:
//   <size=40> <size=140%> <size=+8> <size=-8> <size=1.5em>   until </size>
//   <color=#rrggbb> <color=#rrggbbaa> <color=#rgb> <color=red> until </color>
//   <sprite=N>                                                an inline sprite
//   <b> </b> <i> </i>
// Percentages, em and +/- are of the label's own font size. Tags nest; a closing tag goes back
// to the look before its opening tag, and one without an opening tag is dropped. Anything
// between angle brackets that is not one of these (an unknown tag, a bad value, a lone '<') is
// shown as it stands, as the label's authors would want to see their typo.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, float fontSize);
    // The text without its tags (inline sprites left out).
    static std::string StripTags(std::string_view text);
    // "#rgb", "#rrggbb", "#rrggbbaa" or a colour name (black, blue, green, orange, purple,
    // red, white, yellow).
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
