#pragma once

#include <functional>
#include <vector>

#include "game/core/ItemType.h"
#include "game/economy/BaseContributable.h"

namespace Store {
struct BaseFactoryState;
struct Stock;
}  // namespace Store
class Collectable;

// A contributable that works: it takes source items in at its receivers, holds them in a stock,
// turns one of each source kind into one distribution at a time and hands distributions out.
// Its FactoryController runs the counting; a concrete kind says what it takes, how much it
// holds and how the items move. The stage has no kind of its own yet, so none is placed.
class BaseFactory : public BaseContributable {
public:
    // The source kinds, one per receiver (the receiver's index is its place here).
    virtual std::vector<ItemType> SourceItemTypes() const = 0;
    // The saved state: grades, whether it works, and its stock; none before it is found.
    virtual Store::BaseFactoryState* State() const = 0;
    // The capacities: per source kind, of items being processed and of finished distributions.
    virtual Store::Stock MaxStock() const = 0;
    // Seconds between two processing starts.
    virtual float ProcessingCoolTime() const { return 0.0f; }
    // Takes a source item in (moving it unless `skipMotion`), then calls `onComplete`.
    virtual void AddToSources(Collectable* source, std::function<void()> onComplete, bool skipMotion) = 0;
    // Shows one set of sources being processed, then calls `onComplete`.
    virtual void PlayMotionSourcesToDistribution(std::function<void()> onComplete) = 0;
    // The last finished distribution item, or none.
    virtual Collectable* FindLastDistributionIfExists() = 0;
    // Hands a distribution item out.
    virtual void ReleaseDistribution(Collectable* distribution) = 0;

    Store::BaseContributableState* ContributableState() const override;
    // Built: there is a state and its grade is above 0.
    bool IsUnlocked() const;

protected:
    BaseFactory() = default;
};
