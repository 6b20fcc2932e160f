// The survey: the stage's parts as the bot finds them when a scene is loaded, and its readings
// of the character.

#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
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

// Drops the pointers into the scene as it goes, so nothing reads its objects afterwards. The
// scene's name plays no part.
void Autoplay::OnSceneUnloaded(const std::string&) {
    ForgetScene();
}

// Forgets once more, which covers a load with no unload before it, and then only raises the flag.
// SurveyScene does the finding and lowers the flag when it succeeds.
void Autoplay::OnSceneLoaded(const std::string&) {
    ForgetScene();
    _surveyPending = true;
}

// Brings everything tied to one stage back to its starting state. The lists must be emptied here
// because SurveyScene appends to the unlocks and panels; leftovers would stay beside the new ones.
// A new per-stage member needs its reset here as well.
void Autoplay::ForgetScene() {
    // A finger still down would be taken for the next stage's press.
    Release();
    _game = nullptr;
    _player = nullptr;
    _playerMove = nullptr;
    _playerObject = nullptr;
    _cashier = nullptr;
    _goal = nullptr;
    _bin = nullptr;
    _servers.clear();
    _unlocks.clear();
    _panels.clear();
    _guests.clear();
    _bedBlank.clear();
    _bedVip.clear();
    _tipsLying.clear();
    _recording = false;
    _plan = Plan();
    _route.clear();
    // A goal far from any real point, so the first WalkTo sees a moved goal and plans afresh; that
    // also sets the leg back to 0.
    _routeGoal = Vector3(1e9f);
    _panelOpen = false;
    _shopObject = nullptr;
    _shop = nullptr;
    _shopWants.clear();
    _shopSince = -1.0;
    // HandleShop sets this ahead by a cooldown; zero keeps the last stage's wait from holding up
    // the new one.
    _nextShopVisit = 0.0;
    _shopVisited = false;
    _shopTap.reset();
    _shopBought.clear();
}

// Returns false while the Game or the Player can't be found. Up to that check no member is
// changed, so the survey stays pending and can be tried again.
bool Autoplay::SurveyScene() {
    GameObject* controller = GameObject::FindWithTag("GameController");
    Game* game = controller ? controller->GetComponent<Game>() : nullptr;
    GameObject* playerObject = GameObject::FindWithTag("Player");
    if (!game || !playerObject || !playerObject->GetComponent<Player>()) return false;
    _surveyPending = false;
    _game = game;
    _playerObject = playerObject;
    _player = playerObject->GetComponent<Player>();
    // May be null: the steering then uses its own default speed and swipe length.
    _playerMove = playerObject->GetComponent<PlayerMove>();
    _cashier = game->GetCashier();
    _goal = game->GetGoal();
    // The order must stay as the game gives it: ServerWaypoint pairs server i with field item type
    // i.
    _servers.assign(game->ItemServers().begin(), game->ItemServers().end());
    _bin = GameObject::FindWithTag("ItemBin");
    _shopObject = game->gameShop;
    _shop = game->gameShopPanel;

    // Every unlock's contribution area, hidden ones too: they show as areas are bought.
    for (GameObject* object : engine::Engine::Current().AllObjects()) {
        if (auto* area = object->GetComponent<ContributionArea>()) {
            // Gives null for a missing target as well as for one of another kind, so only areas
            // that pay for an unlock are kept.
            auto* unlock = dynamic_cast<OpenConditionController*>(area->contributeTarget);
            if (unlock) _unlocks.push_back({area, unlock, false});
        }
        // World maps are found in this scan and so come before the panels added below.
        // HandlePanels acts on the first active entry, which makes the order of this list the
        // order of precedence.
        if (auto* map = object->GetComponent<WorldMapPanel>()) _panels.push_back(map->GetGameObject());
    }
    // The panels that hold the game while they are open.
    auto addPanel = [&](engine::Component* panel) {
        if (panel) _panels.push_back(panel->GetGameObject());
    };
    addPanel(game->gameStartPanel);
    addPanel(game->gameClearPanel);
    addPanel(game->gameShopPanel);
    addPanel(game->configPanel);

    // The drag's mapping to the ground, as the character's locomotion reads it: the camera's
    // heading, flattened.
    if (engine::Camera* camera = engine::Camera::Main()) {
        const Vector3 forward = Flat(camera->GetTransform()->Forward());
        // A camera looking straight down has no heading left once flattened, and normalizing it
        // would divide by zero. The former heading is kept then, as it is without a camera.
        if (engine::SqrMagnitude(forward) > 0.0f) _forward = engine::Normalized(forward);
    }
    // A quarter turn on the ground: forward (0, 0, 1) gives right (1, 0, 0). Both have length 1,
    // so Drag can split a direction with two dot products.
    _right = Vector3(_forward.z, 0.0f, -_forward.x);
    _navigator.Survey(*_playerObject);
    StartStageRecord();
    return true;
}

// Zero also stands for no player data, no stock, a type without a field index and a stock list too
// short for the index.
int Autoplay::Carried(ItemType itemType) const {
    const auto& player = Store::PermanentStore::Instance().player;
    const int index = ItemTypeExtension::GetFieldItemIndex(itemType);
    if (!player || !player->stock || index < 0 || index >= static_cast<int>(player->stock->fieldItems.size()))
        return 0;
    return player->stock->fieldItems[static_cast<std::size_t>(index)];
}

// Counts the items of all types against one shared limit: with a limit of 5 and 3 + 1 carried, 1
// is left. A load above the limit gives 0, never a negative room.
int Autoplay::Room() const {
    const auto& player = Store::PermanentStore::Instance().player;
    if (!player || !player->stock) return 0;
    int total = 0;
    for (const int count : player->stock->fieldItems) total += count;
    return std::max(0, player->maxTotalStock - total);
}

// Needs a surveyed scene: the object is null from ForgetScene until SurveyScene has succeeded.
Vector3 Autoplay::PlayerPosition() const {
    return _playerObject->GetTransform()->Position();
}

}  // namespace app
