/*
 * Moves a factory's stock through three counts: sources, processing and distributions. AddSource
 * and MoveSourceToDistribution each ask their Can method first, book the start at once and hand
 * the factory a callback that books the end when its motion is over. Two timers that Update runs
 * down space the intakes and the processing starts. The counts live in the factory's state, which
 * is fetched anew through PaddedState on each use, so a callback works on the state of that
 * moment.
 */
#include "game/economy/FactoryController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/economy/BaseFactory.h"
#include "game/economy/Collectable.h"
#include "game/economy/ItemCountBalloon.h"
#include "game/store/StoreRecords.h"

namespace {

// A capacity missing from the list reads as 0, so CanAddSource refuses any item of that kind.
int At(const std::vector<int>& counts, std::size_t index) {
    return index < counts.size() ? counts[index] : 0;
}

}  // namespace

Store::BaseFactoryState* FactoryController::PaddedState() const {
    Store::BaseFactoryState* state = factory ? factory->State() : nullptr;
    if (!state) return nullptr;
    // A stage set up for the unlocks saves one source count; a factory of more kinds counts the
    // others from zero rather than reading past the list.
    const std::size_t kinds = factory->SourceItemTypes().size();
    // Writes to the state although the method is const: a list of {3} with two kinds becomes {3,
    // 0}. The index reads in the other methods rely on it.
    if (state->stock.sources.size() < kinds) state->stock.sources.resize(kinds, 0);
    return state;
}

int FactoryController::SourceIndex(ItemType itemType) const {
    if (!factory || itemType == ItemType::None) return -1;
    const std::vector<ItemType> kinds = factory->SourceItemTypes();
    const auto found = std::find(kinds.begin(), kinds.end(), itemType);
    // The position among the kinds is also the index into the source counts and their capacities.
    return found == kinds.end() ? -1 : static_cast<int>(found - kinds.begin());
}

void FactoryController::Start() {
    const std::size_t kinds = factory ? factory->SourceItemTypes().size() : 0;
    for (std::size_t i = kinds; i < sourceCountBalloons.size(); ++i) {
        if (sourceCountBalloons[i]) sourceCountBalloons[i]->GetGameObject()->SetActive(false);
    }
}

void FactoryController::Update() {
    const float deltaTime = engine::Time::DeltaTime();
    _receiveTimeout -= deltaTime;
    _processingTimeout -= deltaTime;

    Store::BaseFactoryState* state = PaddedState();
    if (!state) return;
    const Store::Stock maxStock = factory->MaxStock();
    const std::vector<ItemType> kinds = factory->SourceItemTypes();
    const std::size_t shown = std::min(kinds.size(), sourceCountBalloons.size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (!sourceCountBalloons[i]) continue;
        sourceCountBalloons[i]->ShowAsFraction(kinds[i], state->stock.sources[i], At(maxStock.sources, i));
    }

    if (distributionIsFullUI) {
        const bool full = maxStock.distributions > 0 && state->stock.distributions >= maxStock.distributions;
        distributionIsFullUI->SetActive(full);
    }
}

bool FactoryController::CanAddSource(ItemType itemType, int count) const {
    const int index = SourceIndex(itemType);
    if (index < 0) return false;
    Store::BaseFactoryState* state = PaddedState();
    if (!state || !state->isActive || _receiveTimeout > 0.0f) return false;
    const auto k = static_cast<std::size_t>(index);
    // With a capacity of 10, 8 in stock and 1 on its way, one more fits and two do not. Items on
    // their way are one number for all kinds together.
    return At(factory->MaxStock().sources, k) >= count + _receivingCount + state->stock.sources[k];
}

void FactoryController::AddSource(Collectable* source) {
    if (!source) return;
    const ItemType itemType = source->GetItemType();
    // A refused item is left as it is, and the caller is not told.
    if (!CanAddSource(itemType, 1)) return;
    const auto k = static_cast<std::size_t>(SourceIndex(itemType));
    _receiveTimeout = RECEIVE_COOL_TIME;
    // Reserves the place before the motion starts; the callback gives it back even if the state is
    // gone by then.
    _receivingCount += 1;
    // The motion can outlast this component, so the callback holds a Ref and checks it.
    engine::Ref<FactoryController> self(this);
    factory->AddToSources(
        source,
        [self, k] {
            FactoryController* controller = self.Get();
            if (!controller) return;
            controller->_receivingCount -= 1;
            if (Store::BaseFactoryState* state = controller->PaddedState()) {
                if (k < state->stock.sources.size()) state->stock.sources[k] += 1;
            }
        },
        false);
}

bool FactoryController::CanMoveSourceToDistribution() const {
    Store::BaseFactoryState* state = PaddedState();
    if (!state || !state->isActive || _processingTimeout > 0.0f) return false;
    const std::size_t kinds = factory->SourceItemTypes().size();
    for (std::size_t i = 0; i < kinds; ++i) {
        if (state->stock.sources[i] <= 0) return false;
    }
    const Store::Stock maxStock = factory->MaxStock();
    const Store::Stock& stock = state->stock;
    // Items in processing already claim their place: with room for 10, 9 finished and 1 in
    // processing, nothing more starts.
    return stock.processing < maxStock.processing &&
           stock.processing + stock.distributions < maxStock.distributions;
}

void FactoryController::MoveSourceToDistribution() {
    if (!CanMoveSourceToDistribution()) return;
    Store::BaseFactoryState* state = PaddedState();
    _processingTimeout = factory->ProcessingCoolTime();
    const std::size_t taken = std::min(factory->SourceItemTypes().size(), state->stock.sources.size());
    for (std::size_t i = 0; i < taken; ++i) state->stock.sources[i] -= 1;
    state->stock.processing += 1;
    engine::Ref<FactoryController> self(this);
    factory->PlayMotionSourcesToDistribution([self] {
        FactoryController* controller = self.Get();
        if (!controller) return;
        if (Store::BaseFactoryState* finished = controller->PaddedState()) {
            // One count goes down as the other goes up, so the sum checked against the capacity at
            // the start is unchanged by the finish.
            finished->stock.processing -= 1;
            finished->stock.distributions += 1;
        }
    });
}

void FactoryController::OnPlayerEnterReceiveSourceArea() {
    // Every balloon grows, whichever receiver was entered.
    for (ItemCountBalloon* balloon : sourceCountBalloons) {
        if (balloon) balloon->Expand();
    }
}

void FactoryController::OnPlayerExitReceiveSourceArea() {
    for (ItemCountBalloon* balloon : sourceCountBalloons) {
        if (balloon) balloon->Shrink();
    }
}
