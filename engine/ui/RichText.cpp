/*
 * Turns label markup into runs of evenly styled text and inline sprites. Scan cuts the string into
 * plain pieces and tag candidates and hands them, in source order, to two callbacks inside Parse.
 * These share the current look, the stacks of saved sizes and colours, and the bold and italic
 * depths: a tag changes that state, and the text after it is stamped with the result. A bad value
 * comes back from its parser as an empty optional, which makes the tag handler refuse the tag and
 * Scan pass it on as text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The style in force at one point of the text. In Parse's working copy the two flags stay false;
// current() fills them from the depth counters.
struct Look {
    float size = 0.0f;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast is needed because std::tolower is undefined for negative values other than EOF, and
    // UTF-8 bytes above 127 are negative where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A tag value may be quoted: <color="#ff0000">.
std::string_view Unquote(std::string_view value) {
    value = Trim(value);
    // The length check keeps a lone quote mark from matching itself as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<float> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" passes, while "12abc" stops early and is refused.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// With fontSize 20, "140%" gives 28, "1.5em" gives 30, "-8" gives 12, and "30" and "30px" both
// give 30.
std::optional<float> ParseSize(std::string_view value, float fontSize) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    if (value.back() == '%') {
        const auto percent = ParseNumber(value.substr(0, value.size() - 1));
        if (!percent) return std::nullopt;
        return fontSize * *percent / 100.0f;
    }
    if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "em") {
        const auto em = ParseNumber(value.substr(0, value.size() - 2));
        if (!em) return std::nullopt;
        return fontSize * *em;
    }
    // The suffix goes before the sign is looked at, so "+8px" reads as "+8". The length test
    // leaves at least one character, which front() below needs.
    if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") value.remove_suffix(2);
    if (value.front() == '+' || value.front() == '-') {
        const auto offset = ParseNumber(value.substr(1));
        if (!offset) return std::nullopt;
        return fontSize + (value.front() == '+' ? *offset : -*offset);
    }
    const auto size = ParseNumber(value);
    if (!size || *size < 0.0f) return std::nullopt;
    return size;
}

std::optional<int> ParseIndex(std::string_view value) {
    value = Unquote(value);
    int index = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || index < 0) {
        return std::nullopt;
    }
    return index;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Walks the text, calling `onText` for plain characters and `onTag` for each candidate tag's
// inside; a tag `onTag` refuses is given to `onText` as it stands.
template <class OnText, class OnTag>
void Scan(std::string_view text, OnText&& onText, OnTag&& onTag) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        if (open == std::string_view::npos) {
            onText(text.substr(at));
            return;
        }
        if (open > at) onText(text.substr(at, open - at));
        const std::size_t close = text.find('>', open + 1);
        // Another '<' before the '>' means this one opened no tag.
        const std::size_t nextOpen = text.find('<', open + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            // Only the bracket itself becomes text and the scan resumes right after it, so a later
            // tag still counts: "a <b <i>x" yields the text "a ", "<" and "b ", then the tag "i".
            onText(text.substr(open, 1));
            at = open + 1;
            continue;
        }
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        if (!onTag(inside)) onText(text.substr(open, close - open + 1));
        at = close + 1;
    }
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        const std::string_view hex = value.substr(1);
        std::vector<int> digits;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            digits.push_back(d);
        }
        // Joins two hex digits into one channel: "80" is 8 * 16 + 0 = 128, about 0.5. The indexing
        // is unchecked, so call it only once the digit count is known to be 6 or 8.
        auto channel = [&](std::size_t i) { return float(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f; };
        // A short digit stands for itself doubled, which multiplying by 17 does: 8 becomes 136,
        // the same as hex 88.
        if (digits.size() == 3) {
            return Color(float(digits[0] * 17) / 255.0f, float(digits[1] * 17) / 255.0f,
                         float(digits[2] * 17) / 255.0f);
        }
        if (digits.size() == 6) return Color(channel(0), channel(1), channel(2));
        if (digits.size() == 8) return Color(channel(0), channel(1), channel(2), channel(3));
        return std::nullopt;
    }
    static const std::pair<const char*, Color> kNamed[] = {
        {"black", {0.0f, 0.0f, 0.0f}},  {"blue", {0.0f, 0.0f, 1.0f}},      {"green", {0.0f, 0.5f, 0.0f}},
        {"orange", {1.0f, 0.5f, 0.0f}}, {"purple", {0.63f, 0.12f, 0.94f}}, {"red", {1.0f, 0.0f, 0.0f}},
        {"white", {1.0f, 1.0f, 1.0f}},  {"yellow", {1.0f, 1.0f, 0.0f}},
    };
    const std::string name = Lower(value);
    for (const auto& [named, color] : kNamed) {
        if (name == named) return color;
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, float fontSize) {
    std::vector<TextRun> runs;
    Look look{fontSize, std::nullopt, false, false};
    // Each opening tag saves the value it replaces. With separate stacks, overlapping tags close
    // independently: in "<size=40><color=red>a</size>b</color>" the b is back at the label's size
    // but still red.
    std::vector<float> sizes;
    std::vector<std::optional<Color>> colors;
    // Depths rather than flags, so in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0;
    int italic = 0;

    auto current = [&] {
        Look now = look;
        now.bold = bold > 0;
        now.italic = italic > 0;
        return now;
    };
    auto addText = [&](std::string_view piece) {
        if (piece.empty()) return;
        const Look now = current();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Extends the last run while the look is unchanged, so text that Scan split stays
            // whole: "a < b" arrives as three pieces and ends as one run. Text after a sprite
            // starts a new run.
            if (last.spriteIndex < 0 && last.size == now.size && last.color == now.color &&
                last.bold == now.bold && last.italic == now.italic) {
                last.text.append(piece);
                return;
            }
        }
        runs.push_back({std::string(piece), -1, now.size, now.color, now.bold, now.italic});
    };
    auto onTag = [&](std::string_view inside) {
        const std::size_t equals = inside.find('=');
        const std::string name = Lower(Trim(inside.substr(0, equals)));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : inside.substr(equals + 1);
        const bool hasValue = equals != std::string_view::npos;
        if (name == "size" && hasValue) {
            const auto size = ParseSize(value, fontSize);
            if (!size) return false;
            sizes.push_back(look.size);
            look.size = *size;
            return true;
        }
        if (name == "color" && hasValue) {
            const auto color = ParseColor(value);
            if (!color) return false;
            colors.push_back(look.color);
            look.color = color;
            return true;
        }
        if (name == "sprite" && hasValue) {
            const auto index = ParseIndex(value);
            if (!index) return false;
            const Look now = current();
            runs.push_back({std::string(), *index, now.size, std::nullopt, now.bold, now.italic});
            return true;
        }
        // No tag below takes a value, so "<b=1>" and "</size=2>" are refused here. "<size>"
        // without a value matches nothing below and is refused at the end.
        if (hasValue) return false;
        if (name == "/size") {
            if (!sizes.empty()) {
                look.size = sizes.back();
                sizes.pop_back();
            }
            return true;
        }
        if (name == "/color") {
            if (!colors.empty()) {
                look.color = colors.back();
                colors.pop_back();
            }
            return true;
        }
        if (name == "b" || name == "i") {
            ++(name == "b" ? bold : italic);
            return true;
        }
        if (name == "/b" || name == "/i") {
            int& depth = name == "/b" ? bold : italic;
            // Stopping at zero keeps a stray closing tag from cancelling a bold or italic opened
            // later.
            if (depth > 0) --depth;
            return true;
        }
        return false;
    };
    Scan(text, addText, onTag);
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    // The font size of 1 is arbitrary: it affects only the run sizes, which are ignored here, and
    // has no say in which tags are accepted.
    for (const TextRun& run : Parse(text, 1.0f)) out += run.text;
    return out;
}

}  // namespace engine
