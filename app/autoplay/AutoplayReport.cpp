#include "app/autoplay/AutoplayReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

// Two decimals, whatever the locale: the report's text must not depend on the machine.
std::string Fixed(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

// A writer of indented JSON for the report's few shapes: fields are written in the order
// given, nested objects and arrays open and close explicitly.
class Writer {
public:
    // `oneLine`: the object's fields follow each other on its first line (for the rows of a
    // long table, such as the money curve).
    void Open(const char* key, char bracket, bool oneLine = false) {
        Field(key);
        _text += bracket;
        _first = true;
        ++_depth;
        if (oneLine) _oneLineDepth = _depth;
    }
    void Close(char bracket) {
        const bool oneLine = _oneLineDepth == _depth;
        if (oneLine) _oneLineDepth = 0;
        --_depth;
        if (!_first && !oneLine) NewLine();
        _text += bracket;
        _first = false;
    }
    void Raw(const char* key, const std::string& value) {
        Field(key);
        _text += value;
        _first = false;
    }
    void Int(const char* key, long long value) { Raw(key, std::to_string(value)); }
    void Number(const char* key, double value) { Raw(key, Fixed(value)); }
    void String(const char* key, const std::string& value) {
        std::string quoted = "\"";
        for (const char c : value) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        Raw(key, quoted + "\"");
    }
    std::string Take() { return std::move(_text) + "\n"; }

private:
    void NewLine() {
        _text += '\n';
        _text.append(static_cast<std::size_t>(_depth) * 2, ' ');
    }
    // Starts a member (key given) or an array entry (no key).
    void Field(const char* key) {
        if (_depth > 0) {
            if (!_first) _text += ',';
            if (_oneLineDepth > 0 && _depth >= _oneLineDepth) {
                if (!_first) _text += ' ';
            } else {
                NewLine();
            }
        }
        if (key) {
            _text += '"';
            _text += key;
            _text += "\": ";
        }
        _first = false;
    }

    std::string _text;
    int _depth = 0;
    int _oneLineDepth = 0;  // the depth of the object written on one line; 0 for none
    bool _first = true;
};

}  // namespace

std::string MinutesAndSeconds(double seconds) {
    const long long whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", whole / 60, whole % 60);
    return buffer;
}

ReportTotals AutoplayReport::Totals() const {
    ReportTotals totals;
    for (const StageRecord& stage : stages) {
        ++totals.stages;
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
        totals.unlocksBought += static_cast<int>(stage.unlocks.size());
        totals.upgradesBought += static_cast<int>(stage.upgrades.size());
    }
    return totals;
}

std::string VipLine(const StageRecord& stage) {
    if (stage.vipGuestsCame == 0 && stage.tipsCollected == 0) return {};
    char line[160];
    std::snprintf(line, sizeof line, "%d VIP guests came (%d served, %d gave up), %d tips collected",
                  stage.vipGuestsCame, stage.vipGuestsServed, stage.vipGuestsLost, stage.tipsCollected);
    return line;
}

std::string AutoplayReport::ToJson(const RunRecord* run) const {
    Writer out;
    out.Open(nullptr, '{');
    out.Int("seed", seed);
    out.Open("stages", '[');
    for (const StageRecord& stage : stages) {
        out.Open(nullptr, '{');
        out.Int("stage", stage.stageIndex + 1);
        out.Int("stageIndex", stage.stageIndex);
        out.Raw("cleared", stage.clearSeconds ? "true" : "false");
        out.Raw("clearSeconds", stage.clearSeconds ? Fixed(*stage.clearSeconds) : "null");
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
        out.Raw("wallSeconds", [&] {
            char buffer[64];
            const auto r =
                std::to_chars(buffer, buffer + sizeof buffer, run->wallSeconds, std::chars_format::fixed, 4);
            return std::string(buffer, r.ptr);
        }());
        out.Number("speedRatio", run->SpeedRatio());
        out.Close('}');
    }
    out.Close('}');
    return out.Take();
}

std::string AutoplayReport::Summary(const RunRecord* run) const {
    std::string text;
    char line[256];
    for (const StageRecord& stage : stages) {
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
        if (const std::string vip = VipLine(stage); !vip.empty()) text += "; " + vip;
        text += "\n";
    }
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
        std::snprintf(line, sizeof line,
                      "autoplay: %lld frames, %.2f s of game time in %.3f s of wall time: %.0fx real time\n",
                      static_cast<long long>(run->frames), run->simulatedSeconds, run->wallSeconds,
                      run->SpeedRatio());
        text += line;
    }
    return text;
}

}  // namespace app
