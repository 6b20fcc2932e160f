#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One unlock the bot paid for: an area, a bed or an assistant slot.
struct UnlockRecord {
    std::string kind;  // "Area", "Bed" or "Assistant"
    int areaNum = 0;   // the central area it belongs to (an area's own number)
    int price = 0;     // its price in money
    double at = 0.0;   // seconds of game time into the stage when it was bought
};

// One upgrade the bot bought in the shop.
struct UpgradeRecord {
    std::string line;  // "PlayerMoveSpeed", "PlayerMaxStock", "PlayerStockTime", "AssistantMoveSpeed", ...
    int grade = 0;     // the one-based grade bought
    int price = 0;     // its price in money
    double at = 0.0;   // seconds of game time into the stage when it was bought
};

// The money of a stage at one moment: taken every 10 s of game time into the stage and once
// more at the clear, so the report shows how fast the money came and where it went.
struct MoneySample {
    double at = 0.0;  // seconds of game time into the stage
    int money = 0;    // the money the character carries
    int earned = 0;   // moneyEarned so far
    int spent = 0;    // moneySpent so far
    int sold = 0;     // moneySold so far: units handed to the sales goal
};

// What happened in one stage the bot played.
struct StageRecord {
    int stageIndex = 0;                  // zero-based, as the progress saves it
    std::optional<double> clearSeconds;  // game time from the stage's start to its clear
    double secondsPlayed = 0.0;          // game time spent in the stage
    int moneyEarned = 0;                 // taken at the cashier and picked up as tips
    int moneySpent = 0;       // paid into unlocks and upgrades and handed over at the selling point
    int moneySold = 0;        // the part of moneySpent that went to the sales goal
    int guestsServed = 0;     // beds cleaned for a normal guest
    int vipGuestsCame = 0;    // VIP guests sent to a bed
    int vipGuestsServed = 0;  // VIP guests who lay down to sleep in their bed
    int vipGuestsLost = 0;    // VIP guests who gave up waiting
    int tipsCollected = 0;    // money packages (the VIP guests' tips) picked up
    int guestsBumped = 0;     // guests the character ran into (and stumbled over)
    std::vector<UnlockRecord> unlocks;
    std::vector<UpgradeRecord> upgrades;  // bought in the shop, in order
    std::vector<MoneySample> moneyCurve;  // at 0, 10, 20, ... s and at the clear
};

// The sums over every stage of a report.
struct ReportTotals {
    int stages = 0;
    int stagesCleared = 0;
    double secondsPlayed = 0.0;
    int moneyEarned = 0;
    int moneySpent = 0;
    int moneySold = 0;
    int guestsServed = 0;
    int vipGuestsCame = 0;
    int vipGuestsServed = 0;
    int vipGuestsLost = 0;
    int tipsCollected = 0;
    int guestsBumped = 0;
    int unlocksBought = 0;
    int upgradesBought = 0;
};

// Seconds of game time between two samples of a stage's money curve.
inline constexpr double kMoneySampleInterval = 10.0;

// How fast the run went; the only part of the report that differs between two runs with the
// same seed and data.
struct RunRecord {
    std::int64_t frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    // Simulated over wall time: how many times faster than real time the game ran.
    double SpeedRatio() const { return wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0; }
};

// The autoplay's report: every stage played, in order, the last one possibly unfinished.
struct AutoplayReport {
    std::uint32_t seed = 0;
    std::vector<StageRecord> stages;

    ReportTotals Totals() const;
    // The report as JSON text (indented, one field a line but a money sample on a line of its
    // own, numbers with two decimals where they are not whole): "seed", "stages", "totals" and,
    // when given, the "run" object last.
    std::string ToJson(const RunRecord* run = nullptr) const;
    // A few lines for a person: one per stage, one for all of them when there were several and,
    // when given, one for the run.
    std::string Summary(const RunRecord* run = nullptr) const;
};

// The VIP guests of a stage for a line of text: "3 VIP guests came (2 served, 1 gave up), 2 tips
// collected"; empty when none came and no tip was picked up.
std::string VipLine(const StageRecord& stage);

// "m:ss" of a number of seconds (whole seconds, rounded down).
std::string MinutesAndSeconds(double seconds);

}  // namespace app
