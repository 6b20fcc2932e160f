/*
 * Ties one hand-in spot to one of a factory's source kinds by its index and passes items on to the
 * FactoryController, which decides whether they fit. CanReceiveSource and ReceiveSource ask
 * GetItemType first: None means that the spot takes nothing, and any other kind means that the
 * controller and its factory are set, so both can be used without a further check.
 */
#include "game/economy/FactorySourceReceiver.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/core/Game.h"
#include "game/economy/BaseFactory.h"
#include "game/economy/Collectable.h"
#include "game/economy/FactoryController.h"

ItemType FactorySourceReceiver::GetItemType() const {
    if (!factoryController || !factoryController->factory || receiverIndex < 0) return ItemType::None;
    const std::vector<ItemType> kinds = factoryController->factory->SourceItemTypes();
    const auto index = static_cast<std::size_t>(receiverIndex);
    return index < kinds.size() ? kinds[index] : ItemType::None;
}

void FactorySourceReceiver::OnEnable() {
    if (engine::GameObject* controller = engine::GameObject::FindWithTag("GameController"))
        _gameScript = controller->GetComponent<Game>();
}

void FactorySourceReceiver::Start() {
    if (floorShadow) floorShadow->GetGameObject()->SetActive(GetItemType() != ItemType::None);
}

bool FactorySourceReceiver::CanReceiveSource() const {
    const ItemType itemType = GetItemType();
    return itemType != ItemType::None && factoryController->CanAddSource(itemType, 1);
}

void FactorySourceReceiver::ReceiveSource(Collectable* source) {
    // A spot without a source kind takes nothing.
    const ItemType itemType = GetItemType();
    if (itemType == ItemType::None) return;
    if (!source) {
        // Made only when it can go in: one made for a full factory would be left lying here.
        Game* game = _gameScript.Get();
        if (!game || !factoryController->CanAddSource(itemType, 1)) return;
        source = game->InstantiateCollectable(itemType, GetTransform(), false);
    }
    // An item handed in is judged by its own kind, not by this spot's; if it does not fit,
    // AddSource leaves it alone.
    factoryController->AddSource(source);
}

void FactorySourceReceiver::OnTriggerEnter(engine::Collider& other) {
    // Entering this one spot grows the balloons of all the factory's kinds, not just the one for
    // its own.
    if (factoryController && other.GetGameObject()->CompareTag("Player"))
        factoryController->OnPlayerEnterReceiveSourceArea();
}

void FactorySourceReceiver::OnTriggerExit(engine::Collider& other) {
    if (factoryController && other.GetGameObject()->CompareTag("Player"))
        factoryController->OnPlayerExitReceiveSourceArea();
}
