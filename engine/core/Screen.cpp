/*
 * Keeps one process-wide record of the screen's size, density and safe area, which the getters
 * read and the setters correct before storing. Setting the size also resets the safe area, so a
 * cut-out has to be set after the size. An entry registered with ProcessState compares that record
 * with a freshly built one, describes what differs and can put the defaults back.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <sstream>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 440.0f;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    PixelRect safeArea{0.0f, 0.0f, float(kDefaultWidth), float(kDefaultHeight)};
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
ScreenState& State() {
    static ScreenState state;
    return state;
}

std::string Describe(const PixelRect& r) {
    std::ostringstream text;
    text << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return text.str();
}

[[maybe_unused]] const bool kRegistered = ProcessState::Register(
    {"Screen", ProcessState::Kind::State,
     [] {
         const ScreenState& s = State();
         const ScreenState fresh;
         std::string text;
         const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
         if (s.width != fresh.width || s.height != fresh.height)
             add("Screen size left at " + std::to_string(s.width) + "x" + std::to_string(s.height));
         if (s.dpi != fresh.dpi) add("Screen density left at " + std::to_string(s.dpi) + " dpi");
         // Compared with the current size, not the default one, so a resized screen with no
         // cut-outs is reported for its size alone.
         if (s.safeArea != PixelRect{0.0f, 0.0f, float(s.width), float(s.height)})
             add("Screen safe area left at " + Describe(s.safeArea));
         return text;
     },
     [] { Screen::Reset(); }});

}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
float Screen::Dpi() {
    return State().dpi;
}
PixelRect Screen::SafeArea() {
    return State().safeArea;
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    s.safeArea = {0.0f, 0.0f, float(s.width), float(s.height)};
}

void Screen::SetDpi(float dpi) {
    // The test also fails for NaN, which therefore gives the default density.
    State().dpi = dpi > 0.0f ? dpi : kDefaultDpi;
}

void Screen::SetSafeArea(PixelRect area) {
    const ScreenState& s = State();
    const float x0 = std::clamp(area.x, 0.0f, float(s.width));
    const float y0 = std::clamp(area.y, 0.0f, float(s.height));
    // Clamping the far edge from x0 up keeps the width from going negative. On a 1080 wide screen,
    // x -20 with width 500 gives edges 0 and 480, so width 480.
    const float x1 = std::clamp(area.x + area.width, x0, float(s.width));
    const float y1 = std::clamp(area.y + area.height, y0, float(s.height));
    State().safeArea = {x0, y0, x1 - x0, y1 - y0};
}

void Screen::Reset() {
    State() = ScreenState{};
}

}  // namespace engine
