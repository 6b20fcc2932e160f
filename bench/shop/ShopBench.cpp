// The dearest purchase in the upgrade shop, headless on the shipped fourth stage: the money
// leaves the character one unit at a time (each unit updates the counters), all inside the frame
// of the tap. It must stay well inside one frame (16.7 ms) or the tap stalls the game.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "game/core/Game.h"
#include "game/core/ObjectPoolManager.h"
#include "game/data/MasterData.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"

namespace {

namespace fs = std::filesystem;
using Line = GameShopPanel::Line;

// The running fourth stage, the shop open on it.
class ShopStage {
public:
    ShopStage() {
        _root = fs::temp_directory_path() / ("motel-shop-bench-" + std::to_string(getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root);
        engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
        engine::Application::SetPersistentDataPath(_root / "data");
        engine::Prefs::Open(_root / "prefs.sqlite3");
        engine::Prefs::SetString(Store::PermanentStore::PrefsKey,
                                 R"({"schemeVersion":"0.2","stageIndex":3})");
        ObjectPoolManager::_objPoolsList.clear();
        engine::EngineSettings settings;
        settings.clock = std::make_shared<engine::ManualClock>();
        _engine = std::make_unique<engine::Engine>(settings);
        scene::RegisterScenes(*_engine);
        _engine->LoadScene(scene::kStageScene);
        _engine->RunFrame();
        game = engine::GameObject::FindWithTag("GameController")->GetComponent<Game>();
        shop = game->gameShopPanel;
        game->GameShopPanelOpen();
        for (int i = 0; i < 40; ++i) _engine->RunFrame();
    }
    ~ShopStage() {
        _engine.reset();
        ObjectPoolManager::_objPoolsList.clear();
        engine::Prefs::Close();
        fs::remove_all(_root);
    }
    engine::Engine& Engine() { return *_engine; }

    Game* game = nullptr;
    GameShopPanel* shop = nullptr;

private:
    fs::path _root;
    std::unique_ptr<engine::Engine> _engine;
};

// The line's dearest row and the zero-based grade just below it.
std::tuple<int, int> DearestRow(Line line) {
    const auto& table = GameShopPanel::PriceTable(line);
    const auto dearest = std::max_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return std::get<1>(a) < std::get<1>(b);
    });
    return {std::get<1>(*dearest), std::get<2>(*dearest) - 2};
}

void SetGrade(Line line, int grade) {
    Store::PermanentStore& store = Store::PermanentStore::Instance();
    switch (line) {
        case Line::PlayerMoveSpeed:
            store.player->moveSpeedGrade = grade;
            break;
        case Line::AssistantMoveSpeed:
            store.assistants[0]->moveSpeedGrade = grade;
            break;
        default:
            break;
    }
}

// The tap's frame: the purchase of the line's dearest row (the character's walk speed, 900; the
// assistants', 1,000), then the rest of the frame that shows it.
void BM_ShopDearestPurchase(benchmark::State& state) {
    ShopStage stage;
    const Line line = static_cast<Line>(state.range(0));
    const auto [price, gradeBelow] = DearestRow(line);
    int sold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SetGrade(line, gradeBelow);
        Store::PermanentStore::Instance().player->stock->money = price;
        stage.shop->AllGradeUpCheck();
        state.ResumeTiming();

        stage.shop->Purchase(line);
        stage.Engine().RunFrame();

        state.PauseTiming();
        if (Store::PermanentStore::Instance().player->stock->money == 0) ++sold;
        state.ResumeTiming();
    }
    state.counters["price"] = price;
    state.counters["sold"] = benchmark::Counter(sold, benchmark::Counter::kAvgIterations);
    if (engine::Application::FatalError()) state.SkipWithError(engine::Application::FatalError()->c_str());
}
BENCHMARK(BM_ShopDearestPurchase)
    ->Arg(static_cast<int>(Line::PlayerMoveSpeed))
    ->Arg(static_cast<int>(Line::AssistantMoveSpeed))
    ->Unit(benchmark::kMillisecond);

// The same frame with the shop open and nothing bought, to set the purchase against.
void BM_ShopOpenFrame(benchmark::State& state) {
    ShopStage stage;
    for (auto _ : state) stage.Engine().RunFrame();
}
BENCHMARK(BM_ShopOpenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
