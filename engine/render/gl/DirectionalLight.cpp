#include "engine/render/gl/DirectionalLight.h"

#include <algorithm>

namespace engine {

namespace {

// The lights switched on, in the order they were; one engine runs at a time, and a light
// leaves the list when it is switched off or destroyed.
std::vector<DirectionalLight*>& Lights() {
    static std::vector<DirectionalLight*> lights;
    return lights;
}

}  // namespace

DirectionalLight* DirectionalLight::Main() {
    return Lights().empty() ? nullptr : Lights().front();
}

void DirectionalLight::OnEnable() {
    Lights().push_back(this);
}

void DirectionalLight::OnDisable() {
    std::erase(Lights(), this);
}

}  // namespace engine
