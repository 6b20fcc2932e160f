#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "game/assistants/Assistant.h"
#include "game/assistants/NavMeshControl.h"
#include "game/core/Game.h"
#include "game/guests/Bed.h"
#include "tests/game/assistants/AssistantStage.h"

namespace test {
namespace {

using AssistantTest = AssistantStageTest;

TEST_F(AssistantTest, AHiredAssistantFetchesCleansEveryBedAndGoesBack) {
    Load({});
    Assistant* a = AssistantAt(0);
    const Vector3 slot = At(a);

    // It waits a moment after being hired, then walks to the server.
    Run(0.6);
    EXPECT_LT(GroundDistance(At(a), slot), 0.01f);
    EXPECT_EQ(WalkSpeed(*a), 0.0f);
    EXPECT_TRUE(RunUntil(0.6, [&] { return GroundDistance(At(a), slot) > 0.05f; }));
    float fastest = 0.0f;
    ASSERT_TRUE(RunUntil(15.0, [&] {
        fastest = std::max(fastest, WalkSpeed(*a));
        return a->FieldItemTotal() > 0;
    }));
    // At the grade's speed, the walk animation following it.
    EXPECT_FLOAT_EQ(a->agent->Speed(), 3.0f);
    EXPECT_GT(fastest, 2.0f);
    EXPECT_LT(GroundDistance(At(a), kServerAt), 1.5f);

    // One item per interval, standing still, until the stack is full.
    const double firstItem = engine->GameTime();
    RunFrames(1, kStep);
    EXPECT_EQ(WalkSpeed(*a), 0.0f);
    ASSERT_TRUE(RunUntil(2.0, [&] { return a->FieldItemTotal() == 3; }));
    const double loading = engine->GameTime() - firstItem;
    EXPECT_NEAR(loading, 2 * 0.09, 2 * kStep + 1e-6);

    // The stack stands in columns of the assistant's own height (2), on its model.
    ASSERT_EQ(a->Backpack().size(), 3u);
    const Vector3 expected[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.25f, 0.0f}, {0.0f, 0.0f, -0.33f}};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Transform* item = a->Backpack()[i].item->GetTransform();
        EXPECT_EQ(item->Parent(), a->backpackContainer->GetTransform());
        EXPECT_NEAR(glm::length(item->LocalPosition() - expected[i]), 0.0f, 1e-4f) << "item " << i;
    }
    EXPECT_EQ(a->backpackContainer->GetTransform()->Parent(), a->animation->GetTransform());

    // Full: it heads for one bed, which names it.
    Bed* chosen = ClaimedBy(a);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(ClaimCount(a), 1);
    EXPECT_EQ(a->SearchBedIndex(), chosen->Index());
    EXPECT_LT(GroundDistance(a->agent->Destination(), chosen->Position()), 0.5f);

    // Three items, three beds: all cleaned, then back to the server for more.
    ASSERT_TRUE(
        RunUntil(40.0, [&] { return BedAt(0)->IsBlank() && BedAt(1)->IsBlank() && BedAt(2)->IsBlank(); }));
    EXPECT_EQ(a->FieldItemTotal(), 0);
    EXPECT_TRUE(a->Backpack().empty());
    EXPECT_EQ(ClaimCount(a), 0);
    EXPECT_LT(GroundDistance(a->agent->Destination(), kServerAt), 1.0f);
    EXPECT_TRUE(RunUntil(20.0, [&] { return a->FieldItemTotal() > 0; }));
}

// The choice among the nearest suitable beds, drawn many times from where the assistant stands
// with a full stack of towels; beds that want something else are never suitable.
struct ChoiceCase {
    const char* name;
    int beds;
    std::set<int> wantingSoap;  // beds that want another item than the towels carried
    int drawnFrom;              // how many of the nearest suitable beds are chosen
};

class AssistantChoiceTest : public AssistantStageTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AssistantChoiceTest, ChoosesUniformlyAmongTheNearestSuitableBeds) {
    const ChoiceCase& c = GetParam();
    AssistantStageLayout layout;
    layout.beds = c.beds;
    Load(layout);
    for (int bed : c.wantingSoap) BedAt(bed)->SetTargetItemType(ItemType::FieldItem3);
    Assistant* a = AssistantAt(0);
    ASSERT_TRUE(RunUntil(20.0, [&] { return a->FieldItemTotal() == 3; }));
    if (Bed* first = ClaimedBy(a)) {
        EXPECT_EQ(c.wantingSoap.count(first->Index()), 0u);
        first->SetComingAssistant(nullptr);
    }

    // The suitable beds, nearest first, from where it stands now.
    std::vector<std::pair<float, int>> suitable;
    for (Bed* bed : game->BedList()) {
        if (!c.wantingSoap.count(bed->Index()))
            suitable.emplace_back(GroundDistance(bed->Position(), At(a)), bed->Index());
    }
    std::sort(suitable.begin(), suitable.end());
    std::set<int> nearest;
    for (int i = 0; i < c.drawnFrom; ++i) nearest.insert(suitable[static_cast<std::size_t>(i)].second);

    constexpr int kDraws = 800;
    std::map<int, int> chosen;
    for (int i = 0; i < kDraws; ++i) {
        a->ChangeDestination();
        Bed* bed = ClaimedBy(a);
        ASSERT_NE(bed, nullptr);
        ASSERT_EQ(ClaimCount(a), 1);
        ++chosen[bed->Index()];
        bed->SetComingAssistant(nullptr);
    }
    std::set<int> chosenBeds;
    for (const auto& [bed, count] : chosen) chosenBeds.insert(bed);
    EXPECT_EQ(chosenBeds, nearest);
    const double share = static_cast<double>(kDraws) / c.drawnFrom;
    for (const auto& [bed, count] : chosen) {
        EXPECT_GT(count, 0.7 * share) << "bed " << bed;
        EXPECT_LT(count, 1.3 * share) << "bed " << bed;
    }
}

INSTANTIATE_TEST_SUITE_P(Beds, AssistantChoiceTest,
                         ::testing::Values(ChoiceCase{"TwelveBedsTheEightNearest", 12, {}, 8},
                                           ChoiceCase{"ThreeBedsAllThree", 3, {}, 3},
                                           ChoiceCase{"BedsWantingSoapNeverChosen", 5, {0, 2}, 3},
                                           ChoiceCase{"TwelveBedsThreeWantingSoap", 12, {1, 3, 5}, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssistantTest, ABedWantingWhatItDoesNotCarryLeavesItIdleAndUnclaimed) {
    AssistantStageLayout layout;
    layout.beds = 1;
    Load(layout);
    BedAt(0)->SetTargetItemType(ItemType::FieldItem2);
    Assistant* a = AssistantAt(0);
    ASSERT_TRUE(RunUntil(20.0, [&] { return a->FieldItemTotal() == 3; }));
    Run(1.0);
    EXPECT_EQ(BedAt(0)->ComingAssistant(), nullptr);
    EXPECT_TRUE(a->agent->IsStopped());
    EXPECT_EQ(WalkSpeed(*a), 0.0f);
    EXPECT_LT(GroundDistance(At(a), kServerAt), 1.5f);

    // Once the bed wants towels, the next look (every 3 s) finds it.
    BedAt(0)->SetTargetItemType(ItemType::FieldItem1);
    EXPECT_TRUE(RunUntil(3.5, [&] { return BedAt(0)->ComingAssistant() == a; }));
    EXPECT_TRUE(RunUntil(20.0, [&] { return BedAt(0)->IsBlank(); }));
}

TEST_F(AssistantTest, AClaimOnTheChosenBedIsKeptUntilNothingIsLeftThenReleased) {
    AssistantStageLayout layout;
    layout.beds = 2;
    Load(layout);
    Assistant* a = AssistantAt(0);
    Bed* near = BedAt(0);
    Bed* far = BedAt(1);
    near->Initialization();  // only the far bed is dirty when the assistant chooses
    ASSERT_TRUE(RunUntil(20.0, [&] { return a->FieldItemTotal() == 3; }));
    ASSERT_EQ(ClaimedBy(a), far);

    // The near bed, on its way, gets dirty again and is cleaned in passing.
    ASSERT_TRUE(RunUntil(20.0, [&] { return At(a).x > -8.0f; }));
    near->Dirty();
    ASSERT_TRUE(RunUntil(5.0, [&] { return near->IsBlank(); }));
    EXPECT_EQ(a->FieldItemTotal(), 2);
    EXPECT_FALSE(far->IsBlank());
    // Its own claim counts as taken, so nothing is left to choose: every claim goes, it stops
    // in a moment and looks again 3 s later.
    EXPECT_EQ(far->ComingAssistant(), nullptr);
    Run(0.2);
    EXPECT_TRUE(a->agent->IsStopped());
    EXPECT_EQ(WalkSpeed(*a), 0.0f);
    const double idleFrom = engine->GameTime();
    ASSERT_TRUE(RunUntil(4.0, [&] { return far->ComingAssistant() == a; }));
    EXPECT_NEAR(engine->GameTime() - idleFrom, 3.0 - 0.2, 0.1);
    EXPECT_TRUE(RunUntil(20.0, [&] { return far->IsBlank(); }));
    EXPECT_EQ(a->FieldItemTotal(), 1);
}

TEST_F(AssistantTest, ABedCleanedBySomeoneElseSendsItsAssistantToChooseAgain) {
    AssistantStageLayout layout;
    layout.beds = 2;
    Load(layout);
    Assistant* a = AssistantAt(0);
    ASSERT_TRUE(RunUntil(20.0, [&] { return a->FieldItemTotal() == 3; }));
    Bed* chosen = ClaimedBy(a);
    ASSERT_NE(chosen, nullptr);
    Bed* other = chosen == BedAt(0) ? BedAt(1) : BedAt(0);
    chosen->Initialization();  // the character was quicker
    EXPECT_EQ(ClaimedBy(a), other);
    EXPECT_LT(GroundDistance(a->agent->Destination(), other->Position()), 0.5f);
}

TEST_F(AssistantTest, LeavingTheServerAndComingBackStartsThePickUpIntervalAgain) {
    AssistantStageLayout layout;
    layout.grades = {{3.0f, 3, 2, 0.49f}};
    Load(layout);
    Assistant* a = AssistantAt(0);
    ASSERT_TRUE(RunUntil(15.0, [&] { return a->ItemCooltime() > 0.3f; }));
    ASSERT_EQ(a->FieldItemTotal(), 0);

    // Pushed out of the volume before the interval is full.
    a->agent->Warp(kServerAt + Vector3(0.0f, 0.0f, 5.0f));
    Run(0.1);
    EXPECT_EQ(a->ItemCooltime(), 0.0f);
    EXPECT_EQ(a->FieldItemTotal(), 0);

    a->ChangeDestination();
    ASSERT_TRUE(RunUntil(10.0, [&] { return a->ItemCooltime() > 0.0f; }));
    const double back = engine->GameTime();
    ASSERT_TRUE(RunUntil(2.0, [&] { return a->FieldItemTotal() > 0; }));
    EXPECT_GE(engine->GameTime() - back, 0.49 - kStep - 1e-6);
}

// A batch of the server's size is taken only when all of it fits; the assistant turns to the
// beds when the next batch would not fit, and never waits at a server it cannot take from.
struct RoomCase {
    const char* name;
    int maxStocks;
    int putCount;
    int carried;  // after a while at the server
};

class AssistantRoomTest : public AssistantStageTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(AssistantRoomTest, APartialRoomTakesNothing) {
    const RoomCase& c = GetParam();
    AssistantStageLayout layout;
    layout.putCount = c.putCount;
    layout.grades = {{3.0f, c.maxStocks, 2, 0.09f}};
    Load(layout);
    Assistant* a = AssistantAt(0);
    ASSERT_TRUE(RunUntil(15.0, [&] { return GroundDistance(At(a), kServerAt) < 1.5f; }));
    Run(1.0);
    EXPECT_EQ(a->FieldItemTotal(), c.carried);
    if (c.carried > 0) {
        EXPECT_NE(ClaimedBy(a), nullptr);
        EXPECT_GT(GroundDistance(At(a), kServerAt), 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, AssistantRoomTest,
                         ::testing::Values(RoomCase{"OneBatchThenOffToTheBeds", 4, 3, 3},
                                           RoomCase{"ExactlyFull", 6, 3, 6},
                                           RoomCase{"TooSmallForOneBatch", 2, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssistantTest, ItStandsStillOnceItArrivesWhereItHasNothingToDo) {
    AssistantStageLayout layout;
    layout.putCount = 3;
    layout.grades = {{3.0f, 2, 2, 0.09f}};  // no room for a batch: it never stops to load
    Load(layout);
    Assistant* a = AssistantAt(0);
    float fastest = 0.0f;
    ASSERT_TRUE(RunUntil(15.0, [&] {
        fastest = std::max(fastest, WalkSpeed(*a));
        return a->agent->HasArrived();
    }));
    EXPECT_GT(fastest, 2.0f);
    Run(0.5);
    EXPECT_FALSE(a->agent->IsStopped());
    EXPECT_EQ(WalkSpeed(*a), 0.0f);
}

TEST_F(AssistantTest, TheCharacterBumpsIntoAnAssistantInsteadOfWalkingThroughIt) {
    AssistantStageLayout layout;
    layout.withCharacter = true;
    layout.putCount = 3;
    layout.grades = {{3.0f, 2, 2, 0.09f}};  // it waits at the server for good
    Load(layout);
    Assistant* a = AssistantAt(0);
    ASSERT_TRUE(RunUntil(15.0, [&] { return a->agent->HasArrived(); }));
    GameObject* character = GameObject::FindWithTag("Player");
    character->GetTransform()->SetPosition(Vector3(At(a).x, 0.0f, At(a).z - 4.0f));
    RunFrames(2, kStep);

    // Straight up the screen, at the assistant, for longer than it takes to pass it.
    HoldJoystick(engine::Vector2(0.0f, 0.2f));
    float nearest = 100.0f;
    float furthest = -100.0f;
    for (int i = 0; i < 150; ++i) {
        RunFrames(1, kStep);
        nearest = std::min(nearest, GroundDistance(At(character->GetComponent<Player>()), At(a)));
        furthest = std::max(furthest, character->GetTransform()->Position().z);
    }
    EXPECT_GT(furthest, At(a).z - 1.5f);  // it did walk up to the assistant
    EXPECT_GT(nearest, 0.7f);             // two bodies of 0.4 m, barely pressed together
    EXPECT_LT(furthest, At(a).z);         // and never got past
}

TEST_F(AssistantTest, GradeRelaysReachEveryAssistantAndTheSavedRecords) {
    AssistantStageLayout layout;
    layout.assistants = 2;
    Load(layout);
    Assistant* first = AssistantAt(0);
    Assistant* second = AssistantAt(1);

    game->UpdateAssistantMoveSpeedGrade(1);
    game->UpdateAssistantMaxStockGrade(1);
    game->UpdateAssistStockTimeGrade(1);
    for (int i = 0; i < 2; ++i) {
        Assistant* a = AssistantAt(i);
        EXPECT_FLOAT_EQ(a->agent->Speed(), 5.0f) << i;
        EXPECT_FLOAT_EQ(a->ItemStockCooltime(), 0.25f) << i;
        EXPECT_EQ(Record(i).moveSpeedGrade, 1) << i;
        EXPECT_EQ(Record(i).maxStockGrade, 1) << i;
        EXPECT_EQ(Record(i).stockTimeGrade, 1) << i;
        EXPECT_EQ(Record(i).maxTotalStock, 5) << i;
    }
    // Saved with the stage's progress (the shop saves a sale at once: GameShopPanelTest).
    Store::PermanentStore::Instance().SaveNow();
    const std::string saved = engine::Prefs::GetString(Store::PermanentStore::PrefsKey);
    const std::string raised = R"("moveSpeedGrade":1,"stockTimeGrade":1,"maxStockGrade":1)";
    const std::size_t assistants = saved.find(R"("assistants":)");
    ASSERT_NE(assistants, std::string::npos) << saved;
    const std::size_t firstRecord = saved.find(raised, assistants);
    ASSERT_NE(firstRecord, std::string::npos) << saved;
    EXPECT_NE(saved.find(raised, firstRecord + 1), std::string::npos) << saved;

    // Hired again later, an assistant works with the first one's grades, whatever its own
    // record says.
    second->GetGameObject()->SetActive(false);
    first->UpdateMoveSpeedGrade(0);
    first->UpdateMaxStockGrade(0);
    first->UpdateStockTimeGrade(0);
    EXPECT_EQ(Record(1).moveSpeedGrade, 1);
    second->GetGameObject()->SetActive(true);
    EXPECT_EQ(Record(1).moveSpeedGrade, 0);
    EXPECT_EQ(Record(1).maxStockGrade, 0);
    EXPECT_EQ(Record(1).stockTimeGrade, 0);
    EXPECT_EQ(Record(1).maxTotalStock, 3);
    EXPECT_FLOAT_EQ(second->agent->Speed(), 3.0f);
    EXPECT_FLOAT_EQ(second->ItemStockCooltime(), 0.09f);
    // And it still works: both fill up at the server.
    EXPECT_TRUE(RunUntil(20.0, [&] { return first->FieldItemTotal() > 0 && second->FieldItemTotal() > 0; }));
}

TEST_F(AssistantTest, ARestartKeepsTheGradesAndStartsWithEmptyHands) {
    AssistantStageLayout layout;
    layout.assistants = 2;
    Load(layout);
    game->UpdateAssistantMoveSpeedGrade(1);
    game->UpdateAssistantMaxStockGrade(1);
    ASSERT_TRUE(RunUntil(20.0, [&] { return AssistantAt(0)->FieldItemTotal() > 0; }));

    engine->LoadScene("Stage");
    RunFrames(2, kStep);
    game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(AssistantAt(i)->agent->Speed(), 5.0f) << i;
        EXPECT_EQ(Record(i).maxTotalStock, 5) << i;
        EXPECT_EQ(AssistantAt(i)->FieldItemTotal(), 0) << i;
    }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

TEST_F(AssistantTest, ANavMeshControlKeepsItsAgentWalkingAfterItsTarget) {
    Load({});
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition(Vector3(10.0f, 0.0f, 12.0f));
    GameObject* follower = GameObject::Create("Follower");
    follower->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 12.0f));
    follower->AddComponent<engine::NavMeshAgent>();
    follower->AddComponent<NavMeshControl>()->target = target->GetTransform();

    EXPECT_TRUE(RunUntil(10.0, [&] {
        return GroundDistance(At(follower->GetTransform()), At(target->GetTransform())) < 0.3f;
    }));
    // The target moves on; the agent goes after it without being told again.
    target->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 16.0f));
    EXPECT_TRUE(RunUntil(10.0, [&] {
        return GroundDistance(At(follower->GetTransform()), At(target->GetTransform())) < 0.3f;
    }));
}

}  // namespace
}  // namespace test
