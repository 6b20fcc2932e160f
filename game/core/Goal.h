#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace Store {
class PermanentStore;
}

class FieldSet;
class Game;
class Player;
class SalesGoalBalloon;

// The selling point at the end of the stage's line of areas, where the character hands money
// over towards the sales goal in bursts while it stands still in the trigger volume (tagged
// "Goal"). The balloon over it shows what is still missing and grows while the character is in.
// Hidden at the stage's start, it starts working (and shows its balloon) when first switched on.
class Goal : public engine::Component {
public:
    static constexpr int kMaxUnitsPerBurst = 50;

    // The selling point's own floor pieces, skinned with the stage's floor.
    std::vector<FieldSet*> fieldSets;

    bool IsWorking() const { return _startedWorking; }
    // One selling attempt: the character stands still in the volume for one physics step.
    void OnPlayerStay();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void UpdateWorkingStatus();

    Game* _gameScript = nullptr;
    Player* _player = nullptr;
    SalesGoalBalloon* _salesGoalBalloon = nullptr;
    Store::PermanentStore* _permanentStore = nullptr;
    // Until the next burst may start; counts down every frame and may go below 0.
    float _receiveTimeout = 0.0f;
    bool _startedWorking = false;
};
