/*
 * Reads and writes grades and payments through the state pointer the subclass supplies, fetching
 * it anew on each call and keeping no copy, so callers work before a state exists and see a
 * replaced one at once.
 */
#include "game/economy/BaseContributable.h"

#include "engine/core/Transform.h"
#include "game/store/StoreRecords.h"

engine::Vector3 BaseContributable::ReceivingItemPosition() const {
    return GetTransform()->Position() + engine::Vec3::up;
}

int BaseContributable::Grade() const {
    const Store::BaseContributableState* state = ContributableState();
    return state ? state->grade : 0;
}

void BaseContributable::SetGrade(int grade) {
    if (Store::BaseContributableState* state = ContributableState()) state->grade = grade;
}

int BaseContributable::MaxGrade() const {
    const Store::BaseContributableState* state = ContributableState();
    return state ? state->maxGrade : 0;
}

void BaseContributable::SetMaxGrade(int maxGrade) {
    if (Store::BaseContributableState* state = ContributableState()) state->maxGrade = maxGrade;
}

const std::vector<int>& BaseContributable::Contributions() const {
    // The result is a reference, so the empty list must outlive the call; a local one would
    // dangle.
    static const std::vector<int> kNone;
    const Store::BaseContributableState* state = ContributableState();
    return state ? state->contributions : kNone;
}
