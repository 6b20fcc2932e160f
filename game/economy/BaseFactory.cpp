/*
 * Passes the factory's own state to the contributable base, so grades and payments share one
 * record.
 */
#include "game/economy/BaseFactory.h"

#include "game/store/StoreRecords.h"

Store::BaseContributableState* BaseFactory::ContributableState() const {
    return State();
}

bool BaseFactory::IsUnlocked() const {
    const Store::BaseFactoryState* state = State();
    return state && state->grade > 0;
}
