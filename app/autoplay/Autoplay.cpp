// The bot's turn at the end of every frame: read the stage, note what happened, get past the
// panels, choose, act.

#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/services/AdMediationStandIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/RectTransform.h"
#include "game/assistants/Assistant.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/Collectable.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/player/HumanAnimation.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/PermanentStore.h"
#include "game/ui/ConfigPanel.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/WorldMapPanel.h"

#include "app/autoplay/AutoplayCommon.h"

namespace app {

using namespace bot;

Autoplay::Autoplay(std::uint32_t seed) : _random(0x9E3779B97F4A7C15ull ^ seed) {
    _report.seed = seed;
}

Autoplay::~Autoplay() = default;

Autoplay& Autoplay::Add(engine::Engine& engine, std::uint32_t seed) {
    // The interface must see the taps; it is connected once, whoever asks first.
    engine::ConnectInterfaceToInput(engine);
    if (Autoplay* existing = engine.FindSubsystem<Autoplay>()) return *existing;
    return engine.AddSubsystem(std::make_unique<Autoplay>(seed));
}

Autoplay& Autoplay::Get() {
    if (Autoplay* bot = Find()) return *bot;
    engine::Misuse("the bot is added by the set-up code (Autoplay::Add) before it is used");
}

Autoplay* Autoplay::Find() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<Autoplay>() : nullptr;
}

int Autoplay::StageNumber() const {
    return _report.stages.empty() ? 0 : _report.stages.back().stageIndex + 1;
}

int Autoplay::Money() const {
    const auto& player = Store::PermanentStore::Instance().player;
    return player && player->stock ? player->stock->money : 0;
}

int Autoplay::Random(int bound) {
    // splitmix64: the bot's own numbers, so that it never draws from the game's generator.
    std::uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return bound > 0 ? static_cast<int>(z % static_cast<std::uint64_t>(bound)) : 0;
}

bool Autoplay::HandleAds() {
    const engine::AdMediationStandIn* ads = engine::AdMediationStandIn::Installed();
    if (!ads || !ads->OverlayIsUp()) {
        _nextAdTap = -1.0;
        if (_playAfterAd < 0.0) return false;
        // Back to the game after a moment, with the finger lifted from the close button: a
        // press that follows the tap at once is still the ad's, and would not be the game's.
        if (engine::Engine::Current().RealtimeSinceStartup() < _playAfterAd) return true;
        _playAfterAd = -1.0;
        return false;
    }
    _playAfterAd = engine::Engine::Current().RealtimeSinceStartup() + kFirstTapDelay;
    // The finger comes off the joystick: the game sees nothing while the ad is up.
    Release();
    using Kind = engine::AdMediationStandIn::Overlay::Kind;
    const auto& overlay = ads->CurrentOverlay();
    const engine::PixelRect* button = nullptr;
    if (overlay.kind == Kind::Consent) {
        button = &overlay.acceptButton;
    } else if (overlay.secondsUntilClose <= 0.0f) {
        button = &overlay.closeButton;
    }
    if (!button || button->width <= 0.0f || button->height <= 0.0f) {
        // The countdown runs: a person waits for the close button.
        _nextAdTap = -1.0;
        return true;
    }
    const double now = engine::Engine::Current().RealtimeSinceStartup();
    // A moment to see the button appear; then a tap, and another if the first was not taken.
    if (_nextAdTap < 0.0) _nextAdTap = now + kFirstTapDelay;
    if (now >= _nextAdTap) {
        Tap(Vector2(button->x + button->width * 0.5f, button->y + button->height * 0.5f));
        _nextAdTap = now + kTapInterval;
    }
    return true;
}

void Autoplay::AfterLateUpdate() {
    // A stage that could not be built is not played: its parts and its progress may be missing,
    // and the program stops with the reason.
    if (engine::Application::FatalError()) return;
    if (HandleAds()) return;
    if (_surveyPending && !SurveyScene()) return;
    if (!_game) return;
    // The stage's own parts destroyed under the bot without a scene load: that stage is over for
    // it; it looks for one anew.
    if (!_player || !_playerObject || !_cashier) {
        ForgetScene();
        _surveyPending = true;
        return;
    }
    const double now = engine::Engine::Current().GameTime();
    Observe(now);
    SampleMoney(now);
    _lastNow = now;
    if (HandlePanels(now)) return;
    if (_game->StageIsCleared() || !_playerMove->InputEnabled() || _player->TimeoutStumble() > 0.0f) {
        // The game has taken control for a moment (a camera focus, a stumble): let go, and press
        // anew when it gives it back.
        Release();
        return;
    }
    if (PlanDone() || now >= _nextDecision) {
        Decide(now);
        _nextDecision = now + kDecisionInterval;
    }
    Act(now);
}

}  // namespace app
