/*
 * Loads autoplay reports from JSON and reads earned money off their curves. ReadReport takes in a
 * whole file and hands its text to ParseReport, which checks each stage while filling it. EarnedAt
 * relies on the order of sample times that ParseReport enforces, so a Stage built in another way
 * must keep it too.
 */
#include "tools/balanceplot/Report.h"

#include <fstream>
#include <sstream>

#include "engine/storage/JsonRecord.h"

namespace balanceplot {

// Report has no record here: ParseReport fills it by hand, taking only "seed" and "stages" from
// the top level.
MOTEL_RECORD(Unlock, kind, areaNum, price, at)
MOTEL_RECORD(Upgrade, line, grade, price, at)
MOTEL_RECORD(Sample, at, money, earned, spent, sold)
MOTEL_RECORD(Stage, stage, clearSeconds, secondsPlayed, moneyEarned, moneySpent, moneySold, unlocks, upgrades,
             moneyCurve)

double Stage::EarnedAt(double seconds) const {
    if (moneyCurve.empty()) return 0.0;
    // Times before the first sample get its value, and times after the last sample get the last
    // one's; nothing is extrapolated.
    if (seconds <= moneyCurve.front().at) return moneyCurve.front().earned;
    for (std::size_t i = 1; i < moneyCurve.size(); ++i) {
        const Sample& a = moneyCurve[i - 1];
        const Sample& b = moneyCurve[i];
        if (seconds > b.at) continue;
        const double span = b.at - a.at;
        // In a sorted curve a.at < seconds <= b.at holds here. Between 100 earned at 10 s and 300
        // at 20 s, 15 s gives f = 0.5 and 200. Where two samples share a time, that exact time
        // gives the earlier one's value.
        const double f = span > 0.0 ? (seconds - a.at) / span : 1.0;
        return a.earned + (b.earned - a.earned) * f;
    }
    return moneyCurve.back().earned;
}

Report ParseReport(std::string_view text, const std::string& source) {
    Report report;
    report.source = source;
    try {
        const engine::JsonValue document = engine::JsonValue::Parse(text);
        const engine::JsonPath root;
        if (!document.IsObject()) document.FailExpected("an object (an autoplay report)", root);
        // The seed may be absent and then stays 0.
        if (const engine::JsonValue* seed = document.Find("seed"))
            engine::ReadJsonValue(*seed, report.seed, root.Member("seed"));
        const engine::JsonPath stagesPath = root.Member("stages");
        const engine::JsonValue& stages = document.At("stages", root);
        const std::vector<engine::JsonValue>& items = stages.Items(stagesPath);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const engine::JsonPath path = stagesPath.Entry(i);
            const engine::JsonValue& item = items[i];
            // The fields the plot cannot do without; a report of an older bot has no curve.
            for (const char* key : {"stage", "clearSeconds", "unlocks", "moneyCurve"}) item.At(key, path);
            // The reference holds for this pass only, as the next emplace_back may move the
            // stages.
            Stage& stage = report.stages.emplace_back();
            engine::ReadJsonValue(item, stage, path);
            const engine::JsonPath curvePath = path.Member("moneyCurve");
            const engine::JsonValue& curve = item.At("moneyCurve", path);
            if (stage.moneyCurve.empty()) curve.Fail("the money curve is empty", curvePath);
            for (std::size_t k = 1; k < stage.moneyCurve.size(); ++k) {
                // Equal times are accepted; only a step back is an error, reported at the later
                // sample's "at".
                if (stage.moneyCurve[k].at < stage.moneyCurve[k - 1].at) {
                    const engine::JsonPath entry = curvePath.Entry(k);
                    curve.At(k, curvePath).Fail("the money curve's times go backwards", entry.Member("at"));
                }
            }
        }
    } catch (const engine::JsonError& error) {
        // Turns the JSON error into the one type main catches, with the source named.
        throw ReportError(error.WithSource(source).what());
    }
    return report;
}

Report ReadReport(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReportError(file.string() + ": cannot read the file");
    std::stringstream text;
    // An empty file leaves the text empty, and ParseReport then judges it like any other input.
    text << in.rdbuf();
    return ParseReport(text.str(), file.string());
}

}  // namespace balanceplot
