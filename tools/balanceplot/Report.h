#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace balanceplot {

// The parts of an autoplay report (motel --autoplay --report, see docs/autoplay.md) that the
// plot draws. Fields keep the report's names.
struct Unlock {
    std::string kind;  // "Area", "Bed" or "Assistant"
    int areaNum = 0;
    int price = 0;
    double at = 0.0;  // seconds into the stage
};

// An upgrade the bot bought in the shop.
struct Upgrade {
    std::string line;  // "PlayerMoveSpeed", "AssistantMaxStock", ...
    int grade = 0;     // the one-based grade it led to
    int price = 0;
    double at = 0.0;  // seconds into the stage
};

struct Sample {
    double at = 0.0;
    int money = 0;
    int earned = 0;
    int spent = 0;
    int sold = 0;
};

struct Stage {
    int stage = 0;  // one-based
    std::optional<double> clearSeconds;
    double secondsPlayed = 0.0;
    int moneyEarned = 0;
    int moneySpent = 0;
    int moneySold = 0;
    std::vector<Unlock> unlocks;
    std::vector<Upgrade> upgrades;  // none in a report of a bot that did not shop
    std::vector<Sample> moneyCurve;

    // Money earned `seconds` into the stage, read off the curve between its samples.
    double EarnedAt(double seconds) const;
};

struct Report {
    std::string source;  // the file it was read from, for labels
    long long seed = 0;
    std::vector<Stage> stages;
};

// A report that cannot be read or makes no sense. The message starts with the file's name and
// says where in it: "bal-3.json: line 12, column 18, at stages[0].moneyCurve[1].earned:
// expected a number, found a string".
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a report from JSON text; `source` names it in errors. Every stage must have its
// number, its clear time (or null), its unlocks and a money curve whose times rise.
Report ParseReport(std::string_view text, const std::string& source);
// Reads the report file at `file`.
Report ReadReport(const std::filesystem::path& file);

}  // namespace balanceplot
