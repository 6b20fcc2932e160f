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

// What happened in one stage the bot played.
struct StageRecord {
    int stageIndex = 0;                  // zero-based, as the progress saves it
    std::optional<double> clearSeconds;  // game time from the stage's start to its clear
    double secondsPlayed = 0.0;          // game time spent in the stage
    int moneyEarned = 0;                 // taken at the cashier and picked up as tips
    int moneySpent = 0;                  // paid into unlocks and handed over at the selling point
    int moneySold = 0;                   // the part of moneySpent that went to the sales goal
    int guestsServed = 0;                // beds cleaned for a normal guest
    int vipGuestsServed = 0;             // beds cleaned for a VIP guest
    int vipGuestsLost = 0;               // VIP guests who gave up waiting
    int guestsBumped = 0;                // guests the character ran into (and stumbled over)
    std::vector<UnlockRecord> unlocks;
};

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

    // The report as JSON text (indented, one field a line, numbers with two decimals where
    // they are not whole): "seed", "stages" and, when given, the "run" object last.
    std::string ToJson(const RunRecord* run = nullptr) const;
    // A few lines for a person: one per stage and, when given, one for the run.
    std::string Summary(const RunRecord* run = nullptr) const;
};

// "m:ss" of a number of seconds (whole seconds, rounded down).
std::string MinutesAndSeconds(double seconds);

}  // namespace app
