#pragma once

#include <string>

// The one place that names the events the game reports: attribution events by token and the
// analytics progression and custom events. Everything goes on to the publishing facade.
class PlayEventTracker {
public:
    // A stage with saved index 0 ... 4 was cleared.
    static void Stage01Clear();
    static void Stage02Clear();
    static void Stage03Clear();
    static void Stage04Clear();
    static void Stage05Clear();
    // On stages 1 and 2, the central areas with area numbers 2, 3 and 4 were bought.
    static void Stage01BedAreaOpen01();
    static void Stage01BedAreaOpen02();
    static void Stage01BedAreaOpen03();
    static void Stage02BedAreaOpen01();
    static void Stage02BedAreaOpen02();
    static void Stage02BedAreaOpen03();

    // `stageNumber` is the one-based number of the stage.
    static void SendStartEventToAnalytics(int stageNumber);
    static void SendCompleteEventToAnalytics(int stageNumber);
    static void SendCustomEventToAnalytics(const std::string& customEventName);
};
