// The game's own process-wide pieces (its tables, its saved records, the pools' list, the
// analytics queue, the banner and the vibrator) register with the engine's one list, so one
// call resets them with the engine's and a test that leaves one changed is named.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/services/Analytics.h"
#include "game/core/ObjectPoolManager.h"
#include "game/data/MasterData.h"
#include "game/publishing/AnalyticsWrapper.h"
#include "game/sound/PhoneVibrator.h"
#include "game/sound/Sound.h"
#include "game/store/ConfigStore.h"
#include "game/store/PermanentStore.h"
#include "game/ui/UISafeArea.h"

namespace {

using engine::ProcessState;
using Store::ConfigStore;
using Store::PermanentStore;

class StillVibrator : public PhoneVibrator {
public:
    bool HasVibrator() const override { return true; }
    void Vibrate(std::int64_t) override {}
    void DefaultVibrate() override {}
};

struct Leak {
    const char* what;
    std::function<void()> change;
    const char* reported;
    std::function<bool()> isFresh;
    std::size_t lines = 1;  // how many pieces the change touches
};

const Leak kGameLeaks[] = {
    {"tables",
     [] {
         engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
         MasterData::Load();
         engine::Application::SetAssetsPath("assets");
     },
     "MasterData left loaded (",
     [] { return MasterData::TotalStageCount() == 0 && MasterData::PlayerSpeedOfGrade().empty(); }},
    {"saved progress", [] { PermanentStore::Instance().stageIndex = 2; },
     "PermanentStore left changed (stage index 2)",
     [] { return PermanentStore::Instance().stageIndex == 0; }},
    {"character grade", [] { PermanentStore::Instance().player->grade = 2; }, "PermanentStore left changed",
     [] { return PermanentStore::Instance().player->grade == 0; }},
    {"list lengths", [] { PermanentStore::SetItemTypesCount(3); }, "PermanentStore list lengths left set",
     [] { return PermanentStore::_itemsTypesCount == 0; }},
    {"settings", [] { ConfigStore::Instance().soundEnabled = true; },
     "ConfigStore left changed (sound on, vibration off)",
     [] { return !ConfigStore::Instance().soundEnabled; }},
    {"pools", [] { ObjectPoolManager::_objPoolsList.emplace_back(); }, "1 object pool root(s) left listed",
     [] { return ObjectPoolManager::_objPoolsList.empty(); }},
    // Before the facade starts analytics, the event waits in the game's queue.
    {"analytics queue", [] { AnalyticsWrapper::TrackDesignEvent("test", 1.0f); },
     "1 analytics event(s) left queued",
     [] { return AnalyticsWrapper::QueuedCount() == 0 && !engine::Analytics::IsInitialized(); }},
    {"banner", [] { UISafeArea::SetBannerHeightSource([] { return 150.0f; }); },
     "UISafeArea banner height source left installed", [] { return UISafeArea::BannerHeight() == 0.0f; }},
    {"vibrator", [] { Sound::SetPhoneVibrator(std::make_shared<StillVibrator>()); },
     "Sound vibrator left installed", [] { return ProcessState::Differences().empty(); }},
};

class GameProcessStateLeak : public ::testing::TestWithParam<Leak> {};

TEST_P(GameProcessStateLeak, IsNamedUntilTheEnginesOneCallPutsItBack) {
    const Leak& leak = GetParam();
    ASSERT_TRUE(ProcessState::Differences().empty()) << "the test starts fresh";
    leak.change();
    const std::vector<std::string> left = ProcessState::Differences();
    ASSERT_EQ(left.size(), leak.lines) << leak.what << ": " << ::testing::PrintToString(left);
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](const std::string& line) {
        return line.find(leak.reported) != std::string::npos;
    })) << ::testing::PrintToString(left);

    ProcessState::ResetAll();
    EXPECT_TRUE(ProcessState::Differences().empty()) << ::testing::PrintToString(ProcessState::Differences());
    EXPECT_TRUE(leak.isFresh()) << leak.what;
}

INSTANTIATE_TEST_SUITE_P(GamePieces, GameProcessStateLeak, ::testing::ValuesIn(kGameLeaks),
                         [](const ::testing::TestParamInfo<Leak>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A store started as a new game is not a fresh program's: the reset gives back the constructed
// one, which the stage set-up initialises or loads again.
TEST(GameProcessStateTest, ANewGameInTheStoreCountsAsChanged) {
    PermanentStore::Instance().InitializeStage();
    EXPECT_FALSE(ProcessState::Differences().empty());
    ProcessState::ResetAll();
    EXPECT_FALSE(PermanentStore::Instance().stageIsInitialized);
    EXPECT_FALSE(PermanentStore::Instance().schemeVersion.has_value());
}

}  // namespace
