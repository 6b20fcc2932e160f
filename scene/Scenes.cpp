#include "scene/Scenes.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/Game.h"
#include "game/data/MasterData.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/PermanentStore.h"
#include "game/store/StoreRecords.h"
#include "game/ui/GameClearPanel.h"
#include "game/ui/GameStartPanel.h"
#include "game/ui/UnitedStates.h"
#include "game/ui/WorldMapPanel.h"
#include "scene/StageBalloons.h"
#include "scene/StageLooks.h"
#include "scene/StagePanels.h"
#include "scene/StageScene.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// --- the panel viewing scenes: one stage panel open over a plain lot, for working on its looks ---

// A lawn under the stage's camera, so the panel's shade has something to darken.
void BuildBackdrop() {
    auto addPlane = [](const char* name, const Vector2& size, const engine::Color& color, float y) {
        GameObject* plane = GameObject::Create(name);
        plane->GetTransform()->SetPosition(Vector3(0.0f, y, 0.0f));
        plane->AddComponent<engine::MeshFilter>(engine::PrimitiveMesh::Plane(size, 1));
        plane->AddComponent<engine::MeshRenderer>(FlatMaterial(name, color))->castShadows = false;
    };
    addPlane("Grass", Vector2(80.0f, 80.0f), engine::Color(0.63f, 0.80f, 0.55f), 0.0f);

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->GetTransform()->SetPosition(Vector3(0.0f, 20.0f, -12.0f));
    camera->GetTransform()->LookAt(Vector3(0.0f));
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->orthographic = true;
    lens->orthographicSize = 8.0f;
    lens->farClipPlane = 100.0f;
}

// The screen-space canvas of the stage's interface: laid out for a phone held upright, growing
// and shrinking with the screen.
GameObject* BuildCanvas() {
    GameObject* object = GameObject::Create("Canvas");
    object->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1080.0f, 1920.0f);
    scaler->matchWidthOrHeight = 0.5f;
    return object;
}

// Opens the panel before the first frame, as the stage does, and again after each close, so
// the panel can be looked at and played with for as long as the scene runs.
class PanelPreview final : public engine::Component {
public:
    explicit PanelPreview(std::function<void(PanelPreview&)> open) : _open(std::move(open)) {}

    void OpenAgainSoon() {
        DelayCall(1.0f, [this] { _open(*this); });
    }

protected:
    void Start() override { _open(*this); }

private:
    std::function<void(PanelPreview&)> _open;
};

void AddPreview(std::function<void(PanelPreview&)> open) {
    GameObject::Create("PanelPreview")->AddComponent<PanelPreview>(std::move(open));
}

// The start panel reads the stage's goal from the tables, which the stage's Game loads.
void LoadTables() {
    try {
        MasterData::Load();
    } catch (const std::exception& error) {
        engine::Log::Warning("scene", std::string("the tables could not be read: ") + error.what());
    }
}

void BuildStartPanelScene() {
    LoadTables();
    BuildBackdrop();
    GameStartPanel* panel = BuildGameStartPanel(*BuildCanvas());
    AddPreview(
        [panel](PanelPreview& preview) { panel->Open(0, {}, [&preview] { preview.OpenAgainSoon(); }); });
}

void BuildClearPanelScene() {
    BuildBackdrop();
    GameClearPanel* panel = BuildGameClearPanel(*BuildCanvas());
    AddPreview([panel](PanelPreview& preview) {
        // NEXT closes the panel; it comes down again a second later, stamp and all.
        // A first stage's goal of $250 (the money entry), for the figure it counts up to.
        panel->Open(0, {{0, 250}}, [panel, &preview] {
            panel->GetGameObject()->SetActive(false);
            preview.OpenAgainSoon();
        });
    });
}

void BuildWorldMapPanelScene() {
    BuildBackdrop();
    WorldMapPanel* panel = BuildWorldMapPanel(*BuildCanvas());
    // Five states cleared; each NEXT goes one state further round the country.
    auto cleared = std::make_shared<int>(4);
    AddPreview([panel, cleared](PanelPreview& preview) {
        panel->Open(*cleared, [panel, cleared, &preview] {
            *cleared = (*cleared + 1) % UnitedStates::Count();
            panel->GetGameObject()->SetActive(false);
            preview.OpenAgainSoon();
        });
    });
}

void BuildShopPanelScene() {
    LoadTables();
    BuildBackdrop();
    // A progress of the preview's own, never saved: a little money, every kind of line on show
    // (one to buy, one too dear, one finished, the assistants' three).
    Store::PermanentStore& store = Store::PermanentStore::Instance();
    store.Clear();
    store.player = std::make_shared<Store::PlayerState>();
    store.player->stock = std::make_shared<Store::PlayerStock>();
    store.player->stock->money = 120;
    store.player->maxStockGrade = 2;
    store.player->stockTimeGrade = 1;
    store.assistants = {std::make_shared<Store::AssistantState>()};
    store.gameShope = std::make_shared<Store::GameShopState>();
    store.gameShope->maxStage = 1;
    GameShopPanel* panel = BuildGameShopPanel(*BuildCanvas());
    AddPreview([panel](PanelPreview& preview) { panel->Open([&preview] { preview.OpenAgainSoon(); }); });
}

// The stage as the save has it, with the shop opened over it as walking in opens it (the
// start panel skipped): how the panel looks over the motel, with the save's own money.
void BuildStageShopScene() {
    BuildStageScene();
    AddPreview([](PanelPreview&) {
        GameObject* controller = GameObject::FindWithTag("GameController");
        Game* game = controller ? controller->GetComponent<Game>() : nullptr;
        if (!game) return;
        if (game->gameStartPanel) game->gameStartPanel->GetGameObject()->SetActive(false);
        game->GameShopPanelOpen();
    });
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kStageScene, BuildStageScene);
    engine.RegisterScene("panel-start", BuildStartPanelScene);
    engine.RegisterScene("panel-clear", BuildClearPanelScene);
    engine.RegisterScene("panel-worldmap", BuildWorldMapPanelScene);
    engine.RegisterScene("panel-shop", BuildShopPanelScene);
    engine.RegisterScene("stage-shop", BuildStageShopScene);
    RegisterBalloonShowcase(engine);
}

}  // namespace scene
