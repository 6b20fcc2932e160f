#include "scene/StartPanelSkip.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/Game.h"
#include "game/ui/GameStartPanel.h"

namespace scene {
namespace {

// Lives through the scene load that builds the stage, closes the start panel in the first frame
// and goes. Its Update comes after every Start of that frame, so the stage's Game has opened the
// panel by then.
class FirstStartPanelCloser final : public engine::Component {
protected:
    void Update() override {
        engine::GameObject* controller = engine::GameObject::FindWithTag("GameController");
        Game* game = controller ? controller->GetComponent<Game>() : nullptr;
        if (game && game->gameStartPanel) {
            engine::GameObject* panel = game->gameStartPanel->GetGameObject();
            // As the tap does: the panel's object goes off, and closing gives the player control.
            if (panel->ActiveSelf()) panel->SetActive(false);
        }
        engine::Destroy(GetGameObject());
    }
};

}  // namespace

void SkipFirstStartPanel() {
    engine::GameObject* object = engine::GameObject::Create("FirstStartPanelCloser");
    object->AddComponent<FirstStartPanelCloser>();
    engine::DontDestroyOnLoad(object);
}

}  // namespace scene
