#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/services/AdMediation.h"

// Creates the facade's banner; the service loads and reloads it by itself.
class BannerAdBehaviour : public engine::Component {
public:
    std::string adUnitId;

    void Initialize(const std::string& id, engine::Color background, engine::BannerPosition position);

protected:
    void OnDestroy() override;

private:
    int _subscription = 0;
};
