#include "game/core/ItemBin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/Game.h"
#include "game/economy/Collectable.h"
#include "game/player/Player.h"
#include "game/sound/Sound.h"

namespace {

constexpr int kArrivalVibration = 6;
// A step missed by more than this ends the stay: the character walked off or moved.
constexpr float kStayGap = 0.1f;
// Slack for the sums of physics steps, so a drop due at a step is not put off to the next one.
constexpr float kTimeSlack = 1e-4f;

template <class T>
T* FindByTag(const char* tag) {
    engine::GameObject* object = engine::GameObject::FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void ItemBin::Start() {
    _gameScript = FindByTag<Game>("GameController");
    _player = FindByTag<Player>("Player");
}

void ItemBin::OnPlayerStay() {
    Player* player = _player.Get();
    if (!player) return;
    const float now = engine::Time::GameTime();
    if (_lastStayTime < 0.0f || now - _lastStayTime > kStayGap) _nextDropTime = now + kFirstDropDelay;
    _lastStayTime = now;
    if (now + kTimeSlack < _nextDropTime) return;

    // The top of the stack first, as a person would throw things off a pile.
    const auto& stack = player->Backpack();
    if (stack.empty()) return;
    const ItemType itemType = stack.back().itemType;
    if (!player->CanPopItem(itemType, 1)) return;
    _nextDropTime += kDropInterval;
    if (Collectable* item = player->PopItem(itemType)) Toss(*item);
}

void ItemBin::Toss(Collectable& item) {
    engine::Transform* transform = item.GetTransform();
    engine::GameObject* object = item.GetGameObject();
    const engine::Vector3 target = (mouth ? mouth : GetTransform())->Position();
    engine::Ref<engine::GameObject> flying(object);
    engine::Ref<ItemBin> bin(this);
    engine::Ref<Game> game = _gameScript;
    ++_inFlight;
    engine::Tweens::Scale(transform, engine::Vec3::one * 0.6f, kFlightTime)
        .SetEase(engine::Ease::Linear)
        .SetLink(object);
    engine::Tweens::Jump(transform, target, kFlightHeight, 1, kFlightTime)
        .SetEase(engine::Ease::Linear)
        .SetLink(object)
        .OnComplete([flying, bin, game] {
            Sound::PlaySE(SE::FactoryShop);
            Sound::PlayVibration(kArrivalVibration);
            if (bin) --bin->_inFlight;
            engine::GameObject* arrived = flying.Get();
            if (!arrived) return;
            // Back into the pool, at its own size, for the next user.
            arrived->SetActive(false);
            engine::Transform* landed = arrived->GetTransform();
            landed->SetLocalScale(engine::Vec3::one);
            if (game && game->CollectableItemPool()) landed->SetParent(game->CollectableItemPool(), true);
        });
}
