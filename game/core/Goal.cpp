#include "game/core/Goal.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/Game.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/SalesGoalBalloon.h"
#include "game/player/Player.h"
#include "game/store/PermanentStore.h"

namespace {

template <class T>
T* FindByTag(const char* tag) {
    engine::GameObject* object = engine::GameObject::FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void Goal::Awake() {
    RegisterMethod("AfterStart", [this] { UpdateWorkingStatus(); });
}

void Goal::Start() {
    _gameScript = FindByTag<Game>("GameController");
    _player = FindByTag<Player>("Player");
    _permanentStore = &Store::PermanentStore::Instance();
    _salesGoalBalloon = _gameScript ? _gameScript->GetSalesGoalBalloon() : nullptr;
    Invoke("AfterStart", 0.0f);
}

void Goal::Update() {
    _receiveTimeout -= engine::Time::DeltaTime();
    UpdateWorkingStatus();
}

void Goal::UpdateWorkingStatus() {
    if (_startedWorking || !_gameScript) return;
    _gameScript->InitializeSalesGoalBalloon();
    _startedWorking = true;
}

void Goal::OnPlayerStay() {
    if (!_startedWorking || !_gameScript || !_player) return;
    if (_receiveTimeout > 0.0f) return;
    // The wait shrinks towards nothing as the game goes on: in practice a burst can start in
    // every physics step.
    _receiveTimeout = 0.01f * std::pow(100.0f, _receiveTimeout - engine::Time::GameTime());

    // The progress is taken once per call: a burst that starts below the goal may pass it.
    const std::vector<std::pair<int, float>> progress = _gameScript->GetGoalProgress();
    const ItemType type = ItemTypeExtension::ItemTypes().front();
    bool reached = false;
    if (type == ItemType::Money) {
        for (const auto& [index, percent] : progress) {
            if (index == 0 && percent == 100.0f) reached = true;
        }
    }
    if (reached) return;
    // A character that holds none now holds none for the rest of the burst.
    for (int unit = 0; unit < kMaxUnitsPerBurst && _player->CanPopItem(type, 1); ++unit) {
        _player->PopItem(type);
        _player->OnSellItemToGoal(type);
    }
}

void Goal::OnTriggerEnter(engine::Collider& other) {
    if (_salesGoalBalloon && other.GetGameObject()->CompareTag("Player")) _salesGoalBalloon->Expand();
}

void Goal::OnTriggerExit(engine::Collider& other) {
    if (_salesGoalBalloon && other.GetGameObject()->CompareTag("Player")) _salesGoalBalloon->Shrink();
}
