#include "engine/services/AdvertisingId.h"

#include <utility>

#include "engine/core/ProcessState.h"

namespace engine {

// The desktop's stand-in, made where the stand-in lives.
std::unique_ptr<AdvertisingIdSource> MakeAdvertisingIdStandIn();

namespace {

std::unique_ptr<AdvertisingIdSource>& Installed() {
    static std::unique_ptr<AdvertisingIdSource> source;
    return source;
}

bool& InstalledByHand() {
    static bool byHand = false;
    return byHand;
}

[[maybe_unused]] const bool kRegistered = ProcessState::Register(
    {"AdvertisingId", ProcessState::Kind::State,
     [] {
         return InstalledByHand() ? std::string("an advertising-id source left installed") : std::string();
     },
     [] { AdvertisingId::Install(nullptr); }});

}  // namespace

AdvertisingIdSource& AdvertisingId::Source() {
    std::unique_ptr<AdvertisingIdSource>& source = Installed();
    if (!source) source = MakeAdvertisingIdStandIn();
    return *source;
}

void AdvertisingId::Install(std::unique_ptr<AdvertisingIdSource> source) {
    // Read before the move below, which leaves `source` null.
    InstalledByHand() = source != nullptr;
    Installed() = std::move(source);
}

}  // namespace engine
