/*
 * Turns autoplay reports into the text of one SVG picture, appended piece by piece to a single
 * string. PlotSvg goes over the reports twice: the first pass finds the axis ranges and gathers
 * the clear times per stage number, the second draws curves and marks with the scales that follow
 * from them. The helpers keep no state, so all that the passes share lives in PlotSvg's locals.
 * TickStep sets the tick spacing and, as the ranges are rounded up to it, also the ends of the
 * axes. SVG paints in document order, so the order of the appends decides what covers what.
 */
#include "tools/balanceplot/Plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace balanceplot {
namespace {

// Stage colours: distinct on white and for the common kinds of colour blindness, in the order
// the stages come.
constexpr const char* kColours[] = {"#0072b2", "#e69f00", "#009e73", "#cc79a7",
                                    "#d55e00", "#56b4e9", "#7f7f00", "#000000"};

// Stage numbers start at 1 and the colours repeat after the eighth: stage 1 and stage 9 both take
// index 0. Adding count before the second remainder keeps the index in range for numbers below 1
// too, since % keeps the sign in C++: stage 0 gives -1, then 7.
const char* ColourOf(int stage) {
    constexpr int count = static_cast<int>(sizeof kColours / sizeof kColours[0]);
    return kColours[((stage - 1) % count + count) % count];
}

// One decimal, whatever the locale: the same plot on every machine.
std::string Num(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
    return std::string(buffer, result.ptr);
}

// Makes text fit for SVG content and for attributes in double quotes. Each input character is
// looked at once, so the & of an entity written here is not escaped again. Other bytes pass
// unchanged, which keeps UTF-8 text whole.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Whole(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(std::llround(value)));
    return buffer;
}

// `element` (a shape, closed in itself) with a tooltip: the title goes on a group round it,
// which every renderer draws.
std::string Titled(const std::string& title, const std::string& element) {
    // Only the title is escaped here. The element goes in as it is, so it must already be finished
    // markup.
    return "<g><title>" + Escape(title) + "</title>" + element + "</g>\n";
}

// The mark of an unlock of `kind`, centred on (x, y): a circle for a bed, a square for an
// area, a triangle for an assistant; an upgrade bought in the shop is a plus.
std::string Mark(const std::string& kind, double x, double y, const char* colour, const char* cls) {
    // The shared tail of the filled shapes. It closes the element, so nothing can be added after
    // it. The white fill hides the curve behind the mark.
    const std::string style = " class=\"" + std::string(cls) + "\" fill=\"#ffffff\" stroke=\"" + colour +
                              "\" stroke-width=\"1.5\"/>";
    if (kind == "Area") {
        return "<rect x=\"" + Num(x - 4) + "\" y=\"" + Num(y - 4) + "\" width=\"8\" height=\"8\"" + style;
    }
    // Two crossing strokes enclose no area, so the plus carries its colour in a thicker stroke and
    // does without the shared style.
    if (kind == "Upgrade") {
        return "<path d=\"M" + Num(x - 5) + "," + Num(y) + " H" + Num(x + 5) + " M" + Num(x) + "," +
               Num(y - 5) + " V" + Num(y + 5) + "\" class=\"" + std::string(cls) +
               "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2.5\"/>";
    }
    if (kind == "Assistant") {
        // y grows downwards in SVG, so y - 5 is the tip and y + 4 the base.
        return "<polygon points=\"" + Num(x) + "," + Num(y - 5) + " " + Num(x + 5) + "," + Num(y + 4) + " " +
               Num(x - 5) + "," + Num(y + 4) + "\"" + style;
    }
    // Any kind not matched above, not just "Bed", ends up as a circle.
    return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3.5\"" + style;
}

// The clear's mark: a diamond filled with the stage's colour.
std::string Diamond(double x, double y, const char* colour, const char* cls) {
    return "<polygon class=\"" + std::string(cls) + "\" points=\"" + Num(x) + "," + Num(y - 7) + " " +
           Num(x + 6) + "," + Num(y) + " " + Num(x) + "," + Num(y + 7) + " " + Num(x - 6) + "," + Num(y) +
           "\" fill=\"" + colour + "\" stroke=\"#ffffff\" stroke-width=\"1\"/>";
}

}  // namespace

std::string MinutesAndSeconds(double seconds) {
    // Negative times count as 0. Minutes are not split into hours: 125.9 gives "2:05" and 3725
    // gives "62:05".
    const long long whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", whole / 60, whole % 60);
    return buffer;
}

double TickStep(double top, int most) {
    // The logarithm below needs a positive argument, so an empty axis or a limit under 1 gets a
    // step of 1.
    if (top <= 0.0 || most < 1) return 1.0;
    // Starts at the power of ten at or below the ideal step, so the first candidate that fits is
    // also the smallest. For top 47 and most 8 the ideal is 5.875 and power is 1. Steps 1, 2 and 5
    // would give 47, 23.5 and 9.4 intervals, all too many; then power becomes 10 and 4.7 intervals
    // fit, so the step is 10.
    double power = std::pow(10.0, std::floor(std::log10(top / most)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            // The small tolerance stops a rounding error in the division from rejecting a step
            // that fits exactly.
            if (top / (factor * power) <= most + 1e-9) return factor * power;
        }
        power *= 10.0;
    }
}

std::string PlotSvg(const std::vector<Report>& reports, const PlotOptions& options) {
    // The plot area inside the picture: room on the left for the money labels, below for the
    // minutes, on the right for the legend.
    const double left = 80.0;
    const double top = 56.0;
    // The margins take 310 of the width and 120 of the height, so the options must be larger than
    // that to leave a plot area. The default 960 by 600 gives x from 80 to 730 and y from 56 to
    // 536.
    const double right = options.width - 230.0;
    const double bottom = options.height - 64.0;

    // The axes' ranges: every sample and every clear must fit.
    double lastSecond = 60.0;
    // The starting values of 60 seconds and 10 money keep both ranges above zero when nothing is
    // shown or nothing was earned, as X and Y divide by them.
    double mostEarned = 10.0;
    std::map<int, std::vector<double>> clears;  // per stage number, the clear times
    std::map<int, int> runs;                    // per stage number, how many runs played it
    // Both passes must use this same filter. Otherwise a hidden stage would stretch the axes or be
    // counted in the legend.
    auto shown = [&](const Stage& stage) { return !options.clearedOnly || stage.clearSeconds.has_value(); };
    for (const Report& report : reports) {
        for (const Stage& stage : report.stages) {
            if (!shown(stage)) continue;
            ++runs[stage.stage];
            if (stage.clearSeconds) clears[stage.stage].push_back(*stage.clearSeconds);
            for (const Sample& sample : stage.moneyCurve) {
                lastSecond = std::max(lastSecond, sample.at);
                mostEarned = std::max(mostEarned, static_cast<double>(sample.earned));
            }
            // A clear may come later than the last sample. It needs no check against mostEarned,
            // because EarnedAt does not go beyond the samples' values.
            if (stage.clearSeconds) lastSecond = std::max(lastSecond, *stage.clearSeconds);
        }
    }
    const double minuteStep = TickStep(lastSecond / 60.0, 12);
    // Rounds the range up to a whole number of steps, so the axis ends on a tick. A last second of
    // 1630 is 27.2 minutes; the step is 5, six steps are needed, and xTop becomes 1800 seconds.
    // The step is in minutes but xTop is in seconds.
    const double xTop = std::ceil(lastSecond / 60.0 / minuteStep) * minuteStep * 60.0;
    const double moneyStep = TickStep(mostEarned, 8);
    const double yTop = std::ceil(mostEarned / moneyStep) * moneyStep;
    auto X = [&](double seconds) { return left + (right - left) * seconds / xTop; };
    // Subtracts from bottom because SVG's y grows downwards: no money lies on the bottom line,
    // yTop on the top one.
    auto Y = [&](double money) { return bottom - (bottom - top) * money / yTop; };

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(options.width) +
           "\" height=\"" + std::to_string(options.height) + "\" viewBox=\"0 0 " +
           std::to_string(options.width) + " " + std::to_string(options.height) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + Num(left) + "\" y=\"26\" font-size=\"17\" font-weight=\"bold\">" +
           Escape(options.title) + "</text>\n";
    std::string seeds;
    for (const Report& report : reports) seeds += (seeds.empty() ? "" : ", ") + std::to_string(report.seed);
    // Reads "autoplay, 1 run (seed 7)" for one report and "autoplay, 2 runs (seeds 7, 9)" for two.
    svg += "<text x=\"" + Num(left) + "\" y=\"44\" fill=\"#555555\">autoplay, " +
           std::to_string(reports.size()) + (reports.size() == 1 ? " run" : " runs") + " (seed" +
           (reports.size() == 1 ? " " : "s ") + Escape(seeds) +
           "); each stage from its own start; money counts when it is taken at the cashier</text>\n";

    // Grid, ticks and their labels.
    svg += "<g class=\"grid\" stroke=\"#e4e4e4\" stroke-width=\"1\">\n";
    // Adding up a fractional step can drift slightly past the end, and the tolerance keeps the
    // last line from being lost. The label loops below use the same bounds and steps, so change
    // them together.
    for (double m = 0.0; m <= xTop / 60.0 + 1e-9; m += minuteStep)
        svg += "<line x1=\"" + Num(X(m * 60.0)) + "\" y1=\"" + Num(top) + "\" x2=\"" + Num(X(m * 60.0)) +
               "\" y2=\"" + Num(bottom) + "\"/>\n";
    for (double v = 0.0; v <= yTop + 1e-9; v += moneyStep)
        svg += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(Y(v)) + "\" x2=\"" + Num(right) + "\" y2=\"" +
               Num(Y(v)) + "\"/>\n";
    svg += "</g>\n";
    svg += "<g class=\"axes\" stroke=\"#333333\" stroke-width=\"1.2\">\n";
    svg += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(bottom) + "\" x2=\"" + Num(right) + "\" y2=\"" +
           Num(bottom) + "\"/>\n";
    svg += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(top) + "\" x2=\"" + Num(left) + "\" y2=\"" +
           Num(bottom) + "\"/>\n";
    svg += "</g>\n";
    svg += "<g class=\"ticks\" fill=\"#333333\">\n";
    for (double m = 0.0; m <= xTop / 60.0 + 1e-9; m += minuteStep) {
        svg += "<text x=\"" + Num(X(m * 60.0)) + "\" y=\"" + Num(bottom + 18) + "\" text-anchor=\"middle\">" +
               Whole(m) + "</text>\n";
    }
    for (double v = 0.0; v <= yTop + 1e-9; v += moneyStep) {
        // A text's y is its baseline. Moving it down by 4 centres the digits on the grid line.
        svg += "<text x=\"" + Num(left - 8) + "\" y=\"" + Num(Y(v) + 4) + "\" text-anchor=\"end\">" +
               Whole(v) + "</text>\n";
    }
    svg += "</g>\n";
    svg += "<text class=\"axis-label\" x=\"" + Num((left + right) / 2) + "\" y=\"" + Num(bottom + 42) +
           "\" text-anchor=\"middle\">game time in the stage (minutes)</text>\n";
    // The rotation's centre repeats the text's own x and y. If they differ, the label swings away
    // from its place.
    svg += "<text class=\"axis-label\" x=\"22\" y=\"" + Num((top + bottom) / 2) +
           "\" text-anchor=\"middle\" transform=\"rotate(-90 22 " + Num((top + bottom) / 2) +
           ")\">money earned in the stage</text>\n";

    // The curves, then their marks on top.
    std::string marks;
    // Marks are collected in their own string and appended after the loops, so a later stage's
    // curve cannot cover an earlier stage's marks.
    for (const Report& report : reports) {
        for (const Stage& stage : report.stages) {
            if (!shown(stage)) continue;
            const char* colour = ColourOf(stage.stage);
            std::string points;
            for (const Sample& sample : stage.moneyCurve)
                points += (points.empty() ? "" : " ") + Num(X(sample.at)) + "," + Num(Y(sample.earned));
            const std::string who =
                "stage " + std::to_string(stage.stage) + ", seed " + std::to_string(report.seed);
            svg += Titled(who, "<polyline class=\"curve\" fill=\"none\" stroke=\"" + std::string(colour) +
                                   "\" stroke-width=\"1.6\" stroke-opacity=\"0.85\"" +
                                   (stage.clearSeconds ? "" : " stroke-dasharray=\"5 4\"") + " points=\"" +
                                   points + "\"/>");
            for (const Unlock& unlock : stage.unlocks) {
                // The height is the money earned up to that moment, not the price, so the mark
                // sits on the curve even when the purchase falls between two samples.
                marks +=
                    Titled(who + ": " + unlock.kind + " of area " + std::to_string(unlock.areaNum) + " for " +
                               std::to_string(unlock.price) + " at " + MinutesAndSeconds(unlock.at),
                           Mark(unlock.kind, X(unlock.at), Y(stage.EarnedAt(unlock.at)), colour, "unlock"));
            }
            for (const Upgrade& upgrade : stage.upgrades) {
                // Upgrades have no kind of their own; the fixed word "Upgrade" selects the plus in
                // Mark.
                marks += Titled(
                    who + ": upgrade " + upgrade.line + " to grade " + std::to_string(upgrade.grade) +
                        " for " + std::to_string(upgrade.price) + " at " + MinutesAndSeconds(upgrade.at),
                    Mark("Upgrade", X(upgrade.at), Y(stage.EarnedAt(upgrade.at)), colour, "upgrade"));
            }
            if (stage.clearSeconds) {
                marks += Titled(
                    who + ": cleared at " + MinutesAndSeconds(*stage.clearSeconds),
                    Diamond(X(*stage.clearSeconds), Y(stage.EarnedAt(*stage.clearSeconds)), colour, "clear"));
            }
        }
    }
    svg += "<g class=\"marks\">\n" + marks + "</g>\n";

    // The legend: a line per stage with its median clear, then the marks' shapes.
    double y = top + 6;
    const double lx = right + 24;
    svg += "<g class=\"legend\">\n";
    for (const auto& [number, count] : runs) {
        // Indexing creates an empty list for a stage that no run cleared. The copy is sorted, so
        // the map keeps the order of the reports.
        std::vector<double> times = clears[number];
        std::sort(times.begin(), times.end());
        std::string text = "stage " + std::to_string(number);
        if (!times.empty()) {
            const std::size_t n = times.size();
            // An even count takes the mean of the middle two: 300, 420, 500 and 700 give 460,
            // shown as "7:40". An odd count takes the middle one. Runs that did not clear are left
            // out of the median.
            const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
            text += ": clear " + MinutesAndSeconds(median);
            if (n > 1) text += " (median)";
        }
        svg += "<line x1=\"" + Num(lx) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(lx + 22) + "\" y2=\"" +
               Num(y) + "\" stroke=\"" + ColourOf(number) + "\" stroke-width=\"2.5\"/>\n";
        svg += "<text x=\"" + Num(lx + 30) + "\" y=\"" + Num(y + 4) + "\">" + Escape(text) + "</text>\n";
        y += 18;
        const int cleared = static_cast<int>(times.size());
        // Says how many runs the median rests on when some did not clear. With clearedOnly the two
        // counts are equal and this row does not appear.
        if (cleared < count) {
            svg += "<text x=\"" + Num(lx + 30) + "\" y=\"" + Num(y + 4) + "\" fill=\"#555555\">" +
                   std::to_string(cleared) + " of " + std::to_string(count) + " runs cleared</text>\n";
            y += 18;
        }
    }
    y += 10;
    const char* grey = "#555555";
    // The first word of each pair must match what Mark compares against, or the key shows a
    // circle.
    const std::pair<const char*, const char*> keys[] = {{"Bed", "bed bought"},
                                                        {"Area", "area bought"},
                                                        {"Assistant", "assistant hired"},
                                                        {"Upgrade", "upgrade bought"}};
    for (const auto& [kind, text] : keys) {
        svg += Mark(kind, lx + 11, y, grey, "key") + "\n";
        svg += "<text x=\"" + Num(lx + 30) + "\" y=\"" + Num(y + 4) + "\">" + text + "</text>\n";
        y += 18;
    }
    svg += Diamond(lx + 11, y, grey, "key") + "\n";
    svg += "<text x=\"" + Num(lx + 30) + "\" y=\"" + Num(y + 4) + "\">stage cleared</text>\n";
    y += 18;
    bool unfinished = false;
    // The dashed sample is explained only if at least one dashed curve was drawn, that is, if some
    // stage has fewer clears than runs.
    for (const auto& [number, count] : runs)
        unfinished |= clears[number].size() < static_cast<std::size_t>(count);
    if (unfinished) {
        svg += "<line x1=\"" + Num(lx) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(lx + 22) + "\" y2=\"" +
               Num(y) + "\" stroke=\"" + grey + "\" stroke-width=\"1.6\" stroke-dasharray=\"5 4\"/>\n";
        svg += "<text x=\"" + Num(lx + 30) + "\" y=\"" + Num(y + 4) + "\">not cleared</text>\n";
    }
    svg += "</g>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace balanceplot
