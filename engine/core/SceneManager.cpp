/*
 * Forwards each call to Engine::Current(), so scenes belong to whichever engine is current when
 * the call is made and no state is kept here.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace engine {

void SceneManager::Register(std::string name, std::function<void()> build) {
    Engine::Current().RegisterScene(std::move(name), std::move(build));
}

bool SceneManager::Has(const std::string& name) {
    return Engine::Current().HasScene(name);
}

void SceneManager::LoadScene(const std::string& name) {
    Engine::Current().LoadScene(name);
}

const std::string& SceneManager::ActiveSceneName() {
    return Engine::Current().ActiveSceneName();
}

}  // namespace engine
