/*
 * Turns the game's milestones into calls on the publishing facade. Stage clears and area openings
 * each send a fixed token as an attribution event, while stage starts, completions and custom
 * names go to analytics. Nothing here remembers what was sent, so a caller that reports a
 * milestone twice sends it twice.
 */
#include "game/publishing/PlayEventTracker.h"

#include <string>

#include "game/publishing/VantorPublishing.h"

namespace {

// The attribution account's event tokens, one per event.
const std::string kStage01ClearToken = "k3v9qa";
// These strings are built during static initialization, so another file's static initializer must
// not call the tracker.
const std::string kStage02ClearToken = "p7m2xd";
const std::string kStage03ClearToken = "w4n8te";
const std::string kStage04ClearToken = "b6r1yh";
const std::string kStage05ClearToken = "f2j5uc";
const std::string kStage01BedAreaOpen01Token = "m8d3lz";
const std::string kStage01BedAreaOpen02Token = "t1q6wg";
const std::string kStage01BedAreaOpen03Token = "h5x0ns";
const std::string kStage02BedAreaOpen01Token = "c9e4pk";
const std::string kStage02BedAreaOpen02Token = "y0a7rv";
const std::string kStage02BedAreaOpen03Token = "g3u2fo";

}  // namespace

// Each method is tied to its token by name alone. A swapped pair would still compile and would
// count under the wrong event.
void PlayEventTracker::Stage01Clear() {
    VantorPublishing::TrackEvent(kStage01ClearToken);
}
void PlayEventTracker::Stage02Clear() {
    VantorPublishing::TrackEvent(kStage02ClearToken);
}
void PlayEventTracker::Stage03Clear() {
    VantorPublishing::TrackEvent(kStage03ClearToken);
}
void PlayEventTracker::Stage04Clear() {
    VantorPublishing::TrackEvent(kStage04ClearToken);
}
void PlayEventTracker::Stage05Clear() {
    VantorPublishing::TrackEvent(kStage05ClearToken);
}
void PlayEventTracker::Stage01BedAreaOpen01() {
    VantorPublishing::TrackEvent(kStage01BedAreaOpen01Token);
}
void PlayEventTracker::Stage01BedAreaOpen02() {
    VantorPublishing::TrackEvent(kStage01BedAreaOpen02Token);
}
void PlayEventTracker::Stage01BedAreaOpen03() {
    VantorPublishing::TrackEvent(kStage01BedAreaOpen03Token);
}
void PlayEventTracker::Stage02BedAreaOpen01() {
    VantorPublishing::TrackEvent(kStage02BedAreaOpen01Token);
}
void PlayEventTracker::Stage02BedAreaOpen02() {
    VantorPublishing::TrackEvent(kStage02BedAreaOpen02Token);
}
void PlayEventTracker::Stage02BedAreaOpen03() {
    VantorPublishing::TrackEvent(kStage02BedAreaOpen03Token);
}

// The number is sent as plain text without padding: stage 3 becomes "3", not "03". The score is
// left out, so the facade passes on an empty optional.
void PlayEventTracker::SendStartEventToAnalytics(int stageNumber) {
    VantorPublishing::TrackProgressEvent(ProgressionStatus::Start, std::to_string(stageNumber));
}
void PlayEventTracker::SendCompleteEventToAnalytics(int stageNumber) {
    VantorPublishing::TrackProgressEvent(ProgressionStatus::Complete, std::to_string(stageNumber));
}
// The name goes on unchanged and unchecked, with no value attached.
void PlayEventTracker::SendCustomEventToAnalytics(const std::string& customEventName) {
    VantorPublishing::TrackCustomEvent(customEventName);
}
