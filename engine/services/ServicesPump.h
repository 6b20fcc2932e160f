#pragma once

#include "engine/core/Subsystem.h"

namespace engine {

// Drives the local stand-ins of the outside services (the ad mediation and the advertising
// id) from the engine's frame, the way the real services call back on the main thread:
//
// - every frame, right after the input is read, it moves their clocks to the engine's real
//   time, so their answers arrive at the start of a frame, before any component runs (a time
//   scale of 0 does not stop them: an ad counts down while the game stands still);
// - while an ad card or the consent dialog is up, it hands the frame's presses to the stand-in
//   and keeps the pointer from the interface and the game (InputSystem::WithholdPointer);
// - when the engine goes with an overlay up, the overlay goes too and the engine gets its time
//   scale and sound back, so nothing is left held for the next engine.
//
// The stand-ins ask for it through the running engine on first use (Ensure); it is the
// engine's, so it lives across scene loads.
class ServicesPump final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::Services;

    // The running engine's pump, made on first use.
    static ServicesPump& Get();
    static ServicesPump* Find();
    // Makes sure the running engine has its pump; nothing when no engine runs.
    static void Ensure();

    void EarlyUpdate() override;
    void OnApplicationQuit() override;
};

}  // namespace engine
