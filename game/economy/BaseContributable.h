#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/ItemType.h"
#include "game/economy/ItemCountRow.h"

namespace Store {
struct BaseContributableState;
}

// Everything the player pays into in steps: unlocks, and the factories no stage uses. It has
// grades 0 to its max grade; two tables indexed by grade say what reaching grade g costs and
// what it stands for. What has been paid towards the next grade is part of the saved state,
// which the subclass supplies, so a half-paid price survives leaving and restarting.
class BaseContributable : public engine::Component {
public:
    // What reaching a grade stands for: its kind and a level to show.
    using GradeUpTargetEntry = std::pair<GradeUpTarget, int>;

    // Per grade g, the (item type, count) pairs to pay to reach g; the entry for grade 0 is
    // never used.
    virtual std::vector<ItemCountList> RequiredContributions() const = 0;
    // Per grade g, what reaching g stands for.
    virtual std::vector<GradeUpTargetEntry> GradeUpTargets() const = 0;
    // After the grade has been raised to `newGrade`.
    virtual void OnGradeUp(int newGrade) = 0;
    // The saved state; none before the subclass has found it.
    virtual Store::BaseContributableState* ContributableState() const = 0;
    // Whether payments are taken now.
    virtual bool IsContributable() const = 0;
    // Where paid items fly to: 1 unit above the contributable unless a subclass says otherwise.
    virtual engine::Vector3 ReceivingItemPosition() const;

    // Over the state; without one the grades read 0 and writes are dropped.
    int Grade() const;
    void SetGrade(int grade);
    int MaxGrade() const;
    void SetMaxGrade(int maxGrade);
    bool IsMaxGrade() const { return Grade() >= MaxGrade(); }
    // How much of each required pair of the current grade-up has been paid, in the order of the
    // requirement list; empty without a state.
    const std::vector<int>& Contributions() const;

protected:
    BaseContributable() = default;
};
