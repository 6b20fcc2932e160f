/*
 * Keeps a label's string and cuts it into styled runs only when they are asked for. SetText moves
 * a version on; Runs rebuilds its cache when that version or a setting differs from the last
 * build. PlainText joins the text of those same runs.
 */
#include "engine/ui/Text.h"

#include <utility>

namespace engine {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ++_version;
}

const std::vector<TextRun>& Text::Runs() const {
    if (_runsVersion != _version || _runsFontSize != fontSize || _runsRich != richText ||
        _runsStyle != fontStyle) {
        if (richText) {
            _runs = RichText::Parse(_text, fontSize);
        } else {
            _runs.clear();
            if (!_text.empty()) _runs.push_back({_text, -1, fontSize, std::nullopt, false, false});
        }
        const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
        const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
        // The label's style only adds: a run already bold stays bold under Normal.
        for (TextRun& run : _runs) {
            run.bold = run.bold || bold;
            run.italic = run.italic || italic;
        }
        _runsVersion = _version;
        _runsStyle = fontStyle;
        _runsFontSize = fontSize;
        _runsRich = richText;
    }
    return _runs;
}

std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& run : Runs()) out += run.text;
    return out;
}

}  // namespace engine
