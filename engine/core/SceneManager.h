#pragma once

#include <functional>
#include <string>

namespace engine {

// Scenes of the running engine by name. A scene is a function that builds its objects; every
// stage of the game runs in the same scene, reloaded by name.
class SceneManager {
public:
    static void Register(std::string name, std::function<void()> build);
    static bool Has(const std::string& name);
    // Takes effect at the end of the frame: see Engine::LoadScene.
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();
};

}  // namespace engine
