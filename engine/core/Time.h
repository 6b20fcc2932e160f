#pragma once

#include <cstdint>

namespace engine {

// The clocks the game reads. All values belong to the running engine (Engine::Current()).
class Time {
public:
    // Game time of this frame: the sum of the scaled, clamped frame steps. Inside FixedUpdate
    // and trigger callbacks it is the time of the physics step being run.
    static float GameTime();
    // The frame's game-time step; inside FixedUpdate and trigger callbacks, the fixed step.
    static float DeltaTime();
    // The frame's real step after the long-frame clamp, unaffected by the time scale.
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // The longest game-time step one frame may take; a longer pause (loading, a debugger, the
    // app in the background) is cut to this so the world does not jump.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // 1 runs the game at normal speed; 0 stands game time still (physics, tweens and delayed
    // calls stop; real time goes on).
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Real seconds since the engine started, from the engine's clock.
    static float RealtimeSinceStartup();
    // Frames begun since the engine started; 0 before the first frame.
    static std::int64_t FrameCount();
    // True while FixedUpdate or the physics step with its trigger callbacks is running.
    static bool InFixedTimeStep();
};

}  // namespace engine
