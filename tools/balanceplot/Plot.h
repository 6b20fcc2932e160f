#pragma once

#include <string>
#include <vector>

#include "tools/balanceplot/Report.h"

namespace balanceplot {

struct PlotOptions {
    std::string title = "Money earned per stage";
    int width = 960;
    int height = 600;
    // Leave out the stages a run did not clear (the last one, where the run stopped).
    bool clearedOnly = false;
};

// The SVG text of a plot of `reports`: for every stage of every report the money earned over
// the stage's game time, one colour per stage number, with a mark for each unlock bought (its
// shape tells the kind) and one for the clear; a stage that was not cleared is drawn dashed.
// Axes in minutes and money, with ticks at round numbers; a legend with each stage's median
// clear time.
std::string PlotSvg(const std::vector<Report>& reports, const PlotOptions& options = {});

// "m:ss" of a number of seconds (whole seconds, rounded down).
std::string MinutesAndSeconds(double seconds);

// The step between ticks for an axis running from 0 to `top`: 1, 2 or 5 times a power of ten,
// giving at most `most` steps.
double TickStep(double top, int most);

}  // namespace balanceplot
