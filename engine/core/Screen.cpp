#include "engine/core/Screen.h"

#include <algorithm>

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

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
PixelRect Screen::SafeArea() { return State().safeArea; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    s.safeArea = {0.0f, 0.0f, float(s.width), float(s.height)};
}

void Screen::SetDpi(float dpi) { State().dpi = dpi > 0.0f ? dpi : kDefaultDpi; }

void Screen::SetSafeArea(PixelRect area) {
    const ScreenState& s = State();
    const float x0 = std::clamp(area.x, 0.0f, float(s.width));
    const float y0 = std::clamp(area.y, 0.0f, float(s.height));
    const float x1 = std::clamp(area.x + area.width, x0, float(s.width));
    const float y1 = std::clamp(area.y + area.height, y0, float(s.height));
    State().safeArea = {x0, y0, x1 - x0, y1 - y0};
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
