/*
 * Forwards each clock read or setting to the engine that is current at the time of the call,
 * keeping no state of its own.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::GameTime() {
    // Narrowed to float: from 16384 seconds on, neighbouring values are about 0.002 seconds apart,
    // so small differences between two readings get coarse.
    return static_cast<float>(Engine::Current().GameTime());
}
float Time::DeltaTime() {
    return Engine::Current().DeltaTime();
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().UnscaledDeltaTime();
}
float Time::FixedDeltaTime() {
    return Engine::Current().FixedDeltaTime();
}
void Time::SetFixedDeltaTime(float seconds) {
    Engine::Current().SetFixedDeltaTime(seconds);
}
float Time::MaximumDeltaTime() {
    return Engine::Current().MaximumDeltaTime();
}
void Time::SetMaximumDeltaTime(float seconds) {
    Engine::Current().SetMaximumDeltaTime(seconds);
}
float Time::TimeScale() {
    return Engine::Current().TimeScale();
}
void Time::SetTimeScale(float scale) {
    Engine::Current().SetTimeScale(scale);
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(Engine::Current().RealtimeSinceStartup());
}
std::int64_t Time::FrameCount() {
    return Engine::Current().FrameCount();
}
bool Time::InFixedTimeStep() {
    return Engine::Current().InFixedStep();
}

}  // namespace engine
