/*
 * Turns the recorded stages of an autoplay into two texts: JSON for tools and a few plain lines
 * for a person. Both read the stage records without changing them, and both get their sums from
 * the same totals pass, made anew at each call, so no cached total can fall behind the records.
 * The JSON goes through a small wrapper that pairs a key with its value; the plain text is
 * formatted into a fixed buffer and appended piece by piece. Run figures come from the caller by
 * pointer, and null leaves them out.
 */
#include "app/autoplay/AutoplayReport.h"

#include <cmath>
#include <cstdio>

#include "engine/storage/JsonWriter.h"

namespace app {
namespace {

// The report through the engine's JSON writer, indented for people: fields in the order
// given; seconds with two decimals, whatever the locale.
class Writer {
public:
    // A null key is for the places where JSON has none: the outermost object and the elements of
    // an array. Any bracket but '{' opens an array. Nothing here remembers what was opened, so the
    // caller must close each with its matching bracket, innermost first.
    void Open(const char* key, char bracket, bool oneLine = false) {
        if (key) _json.Key(key);
        if (bracket == '{') {
            _json.BeginObject(oneLine);
        } else {
            _json.BeginArray(oneLine);
        }
    }
    void Close(char bracket) {
        if (bracket == '}') {
            _json.EndObject();
        } else {
            _json.EndArray();
        }
    }
    // Takes long long so that the unsigned 32-bit seed, the 64-bit frame count and plain ints all
    // pass without loss.
    void Int(const char* key, long long value) {
        _json.Key(key);
        _json.Int(value);
    }
    void Bool(const char* key, bool value) {
        _json.Key(key);
        _json.Bool(value);
    }
    void Number(const char* key, double value, int decimals = 2) {
        _json.Key(key);
        _json.Fixed(value, decimals);
    }
    void Null(const char* key) {
        _json.Key(key);
        _json.Null();
    }
    void String(const char* key, const std::string& value) {
        _json.Key(key);
        _json.String(value);
    }
    // The added newline ends the text as a text file ends. Call it after the last Close, when the
    // outermost object is complete.
    std::string Take() { return _json.Take() + "\n"; }

private:
    engine::JsonWriter _json{2};
};

}  // namespace

std::string MinutesAndSeconds(double seconds) {
    // Negative input counts as 0, so the remainder below can't be negative. Rounding down keeps
    // 59.9 at "0:59" instead of showing a minute that has not passed.
    const long long whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char buffer[32];
    // There is no hours field, so minutes run past 59: 125.9 gives 125 whole seconds and "2:05",
    // 3725 gives "62:05".
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", whole / 60, whole % 60);
    return buffer;
}

// Walks all stages once, the unfinished one included, so its seconds, money and guests count
// although it adds nothing to the cleared stages. A report without stages gives all zeros.
ReportTotals AutoplayReport::Totals() const {
    ReportTotals totals;
    for (const StageRecord& stage : stages) {
        ++totals.stages;
        // Tests whether a clear time is there, not its value: a clear at 0.0 s would still count.
        if (stage.clearSeconds) ++totals.stagesCleared;
        totals.secondsPlayed += stage.secondsPlayed;
        totals.moneyEarned += stage.moneyEarned;
        totals.moneySpent += stage.moneySpent;
        totals.moneySold += stage.moneySold;
        totals.guestsServed += stage.guestsServed;
        totals.vipGuestsCame += stage.vipGuestsCame;
        totals.vipGuestsServed += stage.vipGuestsServed;
        totals.vipGuestsLost += stage.vipGuestsLost;
        totals.tipsCollected += stage.tipsCollected;
        totals.guestsBumped += stage.guestsBumped;
        // Purchases are counted from the lists themselves; a stage keeps no separate counter that
        // would have to agree with them.
        totals.unlocksBought += static_cast<int>(stage.unlocks.size());
        totals.upgradesBought += static_cast<int>(stage.upgrades.size());
    }
    return totals;
}

std::string VipLine(const StageRecord& stage) {
    // Both must be zero for an empty result. Tips without VIP guests still give a line, starting
    // "0 VIP guests came", so no tip goes unmentioned. Summary relies on the empty string to leave
    // out its separator.
    if (stage.vipGuestsCame == 0 && stage.tipsCollected == 0) return {};
    char line[160];
    std::snprintf(line, sizeof line, "%d VIP guests came (%d served, %d gave up), %d tips collected",
                  stage.vipGuestsCame, stage.vipGuestsServed, stage.vipGuestsLost, stage.tipsCollected);
    return line;
}

// Writes the fields in a fixed order by hand. A field added to StageRecord shows up only once it
// is written here too, and its sum needs a place in ReportTotals, in Totals and in the totals
// block below.
std::string AutoplayReport::ToJson(const RunRecord* run) const {
    Writer out;
    out.Open(nullptr, '{');
    out.Int("seed", seed);
    out.Open("stages", '[');
    for (const StageRecord& stage : stages) {
        out.Open(nullptr, '{');
        // Both countings are written: the first stage has "stage" 1, as Summary prints it, and
        // "stageIndex" 0, as the progress saves it.
        out.Int("stage", stage.stageIndex + 1);
        out.Int("stageIndex", stage.stageIndex);
        out.Bool("cleared", stage.clearSeconds.has_value());
        if (stage.clearSeconds) {
            out.Number("clearSeconds", *stage.clearSeconds);
        } else {
            // The key stays with a null value, so each stage has the same fields and a reader
            // can't take an unfinished stage for one cleared in 0 seconds.
            out.Null("clearSeconds");
        }
        out.Number("secondsPlayed", stage.secondsPlayed);
        out.Int("moneyEarned", stage.moneyEarned);
        out.Int("moneySpent", stage.moneySpent);
        out.Int("moneySold", stage.moneySold);
        out.Int("guestsServed", stage.guestsServed);
        out.Int("vipGuestsCame", stage.vipGuestsCame);
        out.Int("vipGuestsServed", stage.vipGuestsServed);
        out.Int("vipGuestsLost", stage.vipGuestsLost);
        out.Int("tipsCollected", stage.tipsCollected);
        out.Int("guestsBumped", stage.guestsBumped);
        // The count comes from the same list as the array after it, so the two agree. The upgrades
        // below follow the same pattern.
        out.Int("unlocksBought", static_cast<long long>(stage.unlocks.size()));
        out.Open("unlocks", '[');
        for (const UnlockRecord& unlock : stage.unlocks) {
            out.Open(nullptr, '{');
            out.String("kind", unlock.kind);
            out.Int("areaNum", unlock.areaNum);
            out.Int("price", unlock.price);
            out.Number("at", unlock.at);
            out.Close('}');
        }
        out.Close(']');
        out.Int("upgradesBought", static_cast<long long>(stage.upgrades.size()));
        out.Open("upgrades", '[');
        for (const UpgradeRecord& upgrade : stage.upgrades) {
            out.Open(nullptr, '{');
            out.String("line", upgrade.line);
            out.Int("grade", upgrade.grade);
            out.Int("price", upgrade.price);
            out.Number("at", upgrade.at);
            out.Close('}');
        }
        out.Close(']');
        out.Open("moneyCurve", '[');
        for (const MoneySample& sample : stage.moneyCurve) {
            // One line per sample keeps a long curve short: at one sample every 10 s, a
            // five-minute stage has about thirty.
            out.Open(nullptr, '{', true);
            out.Number("at", sample.at);
            out.Int("money", sample.money);
            out.Int("earned", sample.earned);
            out.Int("spent", sample.spent);
            out.Int("sold", sample.sold);
            out.Close('}');
        }
        out.Close(']');
        out.Close('}');
    }
    out.Close(']');
    const ReportTotals totals = Totals();
    out.Open("totals", '{');
    out.Int("stages", totals.stages);
    out.Int("stagesCleared", totals.stagesCleared);
    out.Number("secondsPlayed", totals.secondsPlayed);
    out.Int("moneyEarned", totals.moneyEarned);
    out.Int("moneySpent", totals.moneySpent);
    out.Int("moneySold", totals.moneySold);
    out.Int("guestsServed", totals.guestsServed);
    out.Int("vipGuestsCame", totals.vipGuestsCame);
    out.Int("vipGuestsServed", totals.vipGuestsServed);
    out.Int("vipGuestsLost", totals.vipGuestsLost);
    out.Int("tipsCollected", totals.tipsCollected);
    out.Int("guestsBumped", totals.guestsBumped);
    out.Int("unlocksBought", totals.unlocksBought);
    out.Int("upgradesBought", totals.upgradesBought);
    out.Close('}');
    if (run) {
        out.Open("run", '{');
        out.Int("frames", run->frames);
        out.Number("simulatedSeconds", run->simulatedSeconds);
        // Four decimals, because a run much faster than real time may take only a fraction of a
        // second: 0.0312 s would shrink to 0.03 with two.
        out.Number("wallSeconds", run->wallSeconds, 4);
        // Comes out as 0.00 when no wall time was measured, since SpeedRatio guards the division.
        out.Number("speedRatio", run->SpeedRatio());
        out.Close('}');
    }
    out.Close('}');
    return out.Take();
}

// Each stage line is built in the buffer without its newline, so that the VIP part can still
// follow on the same line. With no stages and no run the result is empty.
std::string AutoplayReport::Summary(const RunRecord* run) const {
    std::string text;
    char line[256];
    for (const StageRecord& stage : stages) {
        // An unfinished stage has no clear time, so the time played stands in, and the wording
        // tells the two apart: "cleared in 2:05" or "not cleared after 2:05".
        const std::string when = stage.clearSeconds
                                     ? "cleared in " + MinutesAndSeconds(*stage.clearSeconds)
                                     : "not cleared after " + MinutesAndSeconds(stage.secondsPlayed);
        std::snprintf(line, sizeof line,
                      "autoplay: stage %d %s: earned %d, spent %d (%d sold), %d guests served, %d bumped, "
                      "%zu unlocks, %zu upgrades",
                      stage.stageIndex + 1, when.c_str(), stage.moneyEarned, stage.moneySpent,
                      stage.moneySold, stage.guestsServed, stage.guestsBumped, stage.unlocks.size(),
                      stage.upgrades.size());
        text += line;
        // Appended to the string and not to the buffer, so it takes none of the stage line's 256
        // characters.
        if (const std::string vip = VipLine(stage); !vip.empty()) text += "; " + vip;
        text += "\n";
    }
    // With a single stage the sums would only repeat the line above.
    if (stages.size() > 1) {
        const ReportTotals totals = Totals();
        std::snprintf(
            line, sizeof line,
            "autoplay: all %d stages (%d cleared): earned %d, spent %d (%d sold), %d guests served, "
            "%d VIP guests came (%d served, %d gave up), %d tips collected\n",
            totals.stages, totals.stagesCleared, totals.moneyEarned, totals.moneySpent, totals.moneySold,
            totals.guestsServed, totals.vipGuestsCame, totals.vipGuestsServed, totals.vipGuestsLost,
            totals.tipsCollected);
        text += line;
    }
    if (run) {
        // The cast makes the frame count match %lld on platforms where the 64-bit type is a plain
        // long. The ratio is rounded to a whole number: 600 s of game time in 1.6 s prints as
        // "375x".
        std::snprintf(line, sizeof line,
                      "autoplay: %lld frames, %.2f s of game time in %.3f s of wall time: %.0fx real time\n",
                      static_cast<long long>(run->frames), run->simulatedSeconds, run->wallSeconds,
                      run->SpeedRatio());
        text += line;
    }
    return text;
}

}  // namespace app
