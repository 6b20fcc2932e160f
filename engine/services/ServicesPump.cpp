#include "engine/services/ServicesPump.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/services/AdMediationStandIn.h"
#include "engine/services/StandIns.h"

namespace engine {

ServicesPump& ServicesPump::Get() {
    Engine& engine = Engine::Current();
    if (auto* pump = engine.FindSubsystem<ServicesPump>()) return *pump;
    return engine.AddSubsystem(std::make_unique<ServicesPump>());
}

ServicesPump* ServicesPump::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<ServicesPump>() : nullptr;
}

void ServicesPump::Ensure() {
    if (Engine::CurrentOrNull()) Get();
}

void ServicesPump::EarlyUpdate() {
    const double now = Engine::Current().RealtimeSinceStartup();
    AdMediationStandIn* ads = AdMediationStandIn::Installed();
    InputSystem* input = InputSystem::Find();

    // The taps land on what the last frame showed, before the clock moves on.
    if (ads && ads->OverlayIsUp() && input) {
        for (const PointerEvent& event : input->FrameEvents()) {
            const bool press = (event.type == PointerEventType::MouseDown && event.id == 0) ||
                               event.type == PointerEventType::TouchBegan;
            // Asked again for each press, because an earlier tap in the same frame may have closed
            // the overlay.
            if (press && ads->OverlayIsUp()) ads->Tap(event.position);
        }
        // Withheld even if a tap has just closed the overlay, so the press that closed it is not
        // left for the game.
        input->WithholdPointer();
    }
    if (ads) ads->Tick(now);
    if (AdvertisingIdStandIn* id = AdvertisingIdStandIn::Installed()) id->Tick(now);

    const bool up = ads && ads->OverlayIsUp();
    // Covers an overlay that came up during Tick, after the check above.
    if (up && input) input->WithholdPointer();
    // A stand-in put away with its overlay up cannot give the game back itself.
    if (!up && AdMediationStandIn::GameHeld()) AdMediationStandIn::ReleaseGame();
}

void ServicesPump::OnApplicationQuit() {
    if (AdMediationStandIn* ads = AdMediationStandIn::Installed()) ads->EngineGoing();
    AdMediationStandIn::ReleaseGame();
}

}  // namespace engine
