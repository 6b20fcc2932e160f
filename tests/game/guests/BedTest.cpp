/*
 * These tests put one Bed through dirtying, cleaning and the VIP draw, and read the outcome from
 * its flags and from which look objects are active. MakeBed builds the bed and its looks in the
 * running engine, and ShownDirt turns the active dirt look back into an index. Each test runs one
 * frame between making the bed and the first call that dirties, cleans or draws. Tests that count
 * or compare random draws first restart the engine with a fixed seed, so their results repeat from
 * run to run.
 */
#include "game/guests/Bed.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/assistants/Assistant.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

// A bed with its clean looks and four dirt looks, alone on a stage (no guest spawner), so the
// draws show in its flags and looks only.
class BedTest : public test::EngineTest {
protected:
    // Goes ahead of MakeBed, once per case or run, so that each starts from the same seed however
    // many draws the one before it took.
    void StartSeeded(std::uint32_t seed) {
        engine::EngineSettings settings;
        settings.seed = seed;
        StartEngine(settings);
    }

    Bed* MakeBed(std::vector<int> patterns = {1, 2, 3}) {
        // The bed gets only a pointer to this list, so it has to live in the fixture and not in
        // the parameter, which ends with the call.
        _patterns = std::move(patterns);
        GameObject* object = GameObject::Create("Bed");
        object->SetTag("Bed");
        object->GetTransform()->SetPosition(engine::Vector3(2.0f, 0.0f, -3.5f));
        auto* bed = object->AddComponent<Bed>();
        bed->baseModel = GameObject::Create("BaseModel");
        bed->sheetsModel = GameObject::Create("SheetsModel");
        // As in the bed template, the dirt looks start hidden.
        for (int i = 0; i < 4; ++i) {
            // The position in this vector is the dirt look's number, 0 to 3, which the patterns
            // refer to.
            bed->yogosiModels.push_back(GameObject::Create("YogosiModel" + std::to_string(i)));
            bed->yogosiModels.back()->SetActive(false);
        }
        bed->dirtyPatterns = &_patterns;
        return bed;
    }

    // The dirt look shown, -1 for none; fails on more than one.
    static int ShownDirt(const Bed& bed) {
        // Reads each look's own active flag. If several are shown the check below fails and the
        // last one is returned.
        int shown = -1;
        for (std::size_t i = 0; i < bed.yogosiModels.size(); ++i) {
            if (!bed.yogosiModels[i]->ActiveSelf()) continue;
            EXPECT_EQ(shown, -1) << "two dirt looks at once";
            shown = static_cast<int>(i);
        }
        return shown;
    }

    // Shared by all beds of one test: a further MakeBed call changes the list an earlier bed
    // points to.
    std::vector<int> _patterns;
};

// Twenty rounds, because the dirt look is drawn at random and one round would try only one of
// them.
TEST_F(BedTest, CleanAndDirtyLooksExcludeEachOther) {
    Bed* bed = MakeBed();
    RunFrames(1);
    EXPECT_EQ(bed->Position(), engine::Vector3(2.0f, 0.0f, -3.5f));
    // A new bed counts as not blank until Initialization is called.
    EXPECT_FALSE(bed->IsBlank());
    for (int round = 0; round < 20; ++round) {
        bed->Dirty();
        EXPECT_FALSE(bed->IsBlank());
        EXPECT_FALSE(bed->baseModel->ActiveSelf());
        EXPECT_FALSE(bed->sheetsModel->ActiveSelf());
        EXPECT_NE(ShownDirt(*bed), -1);

        bed->Initialization();
        EXPECT_TRUE(bed->IsBlank());
        EXPECT_TRUE(bed->baseModel->ActiveSelf());
        EXPECT_TRUE(bed->sheetsModel->ActiveSelf());
        EXPECT_EQ(ShownDirt(*bed), -1);
    }
}

TEST_F(BedTest, DirtyingForgetsTheComingAssistantAndTheVipGuest) {
    Bed* bed = MakeBed();
    RunFrames(1);
    GameObject* helper = GameObject::Create("Assistant");
    bed->SetComingAssistant(helper->AddComponent<Assistant>());
    bed->Dirty();
    EXPECT_EQ(bed->ComingAssistant(), nullptr);
    EXPECT_EQ(bed->TargetVipCustomer(), nullptr);

    // Cleaning lets go of the assistant too, and a destroyed one reads as none.
    bed->SetComingAssistant(helper->GetComponent<Assistant>());
    bed->Initialization();
    EXPECT_EQ(bed->ComingAssistant(), nullptr);
    bed->SetComingAssistant(helper->GetComponent<Assistant>());
    // Destroyed at once, with no frame in between, so the next check sees the bed's reference
    // straight after the loss.
    engine->DestroyImmediate(helper);
    EXPECT_EQ(bed->ComingAssistant(), nullptr);
}

TEST_F(BedTest, DirtPatternsAreDrawnHalfDefaultAndEvenlyOverTheStagesList) {
    struct Case {
        bool recording;
        std::vector<int> patterns;
        std::map<int, double> shares;  // dirt look -> expected share
    };
    // With recording off, look 0 takes half the draws and the list shares the other half: three
    // patterns get 0.5 / 3 = 1/6 each. With recording on, the list is the whole draw, so three
    // patterns get 1/3 each.
    const Case cases[] = {
        {false, {1, 2, 3}, {{0, 0.5}, {1, 1.0 / 6}, {2, 1.0 / 6}, {3, 1.0 / 6}}},
        {false, {2}, {{0, 0.5}, {2, 0.5}}},
        {true, {1, 2, 3}, {{1, 1.0 / 3}, {2, 1.0 / 3}, {3, 1.0 / 3}}},
        {true, {0, 3}, {{0, 0.5}, {3, 0.5}}},  // a pattern index of 0 is the default look
    };
    // The widest spread is at a share of 0.5: sqrt(0.25 / 6000) is about 0.0065, and five times
    // that is about 0.032, just inside the 0.035 allowed below.
    constexpr int kDraws = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "recording " << c.recording << ", " << c.patterns.size() << " patterns");
        StartSeeded(7);
        Bed* bed = MakeBed(c.patterns);
        bed->SetIsRecording(c.recording);
        RunFrames(1);
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            bed->Dirty();
            ++counts[ShownDirt(*bed)];
        }
        // Also catches a draw that showed nothing, which is counted under -1.
        for (const auto& [look, count] : counts) {
            EXPECT_TRUE(c.shares.count(look)) << "dirt look " << look << " is not the stage's";
        }
        // A look that was never drawn gets a count of 0 from the map here and fails on its share.
        for (const auto& [look, share] : c.shares) {
            // Five standard deviations of a binomial share at this many draws.
            EXPECT_NEAR(counts[look] / double(kDraws), share, 0.035) << "dirt look " << look;
        }
    }
}

TEST_F(BedTest, TheSameSeedDrawsTheSameDirt) {
    std::vector<int> runs[2];
    for (auto& shown : runs) {
        StartSeeded(42);
        Bed* bed = MakeBed();
        RunFrames(1);
        for (int i = 0; i < 50; ++i) {
            bed->Dirty();
            shown.push_back(ShownDirt(*bed));
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(BedTest, TheVipDrawFollowsTheRateOnlyWhenVipGuestsAreAllowed) {
    struct Case {
        bool enabledVip;
        float vipRate;
        bool vipBefore;
        bool vipAfterEveryDraw;
    };
    const Case cases[] = {
        {true, 0.0f, true, false},    // rate 0 never draws, and clears a former VIP
        {true, 100.0f, false, true},  // rate 100 always draws
        {false, 100.0f, false, false},
        {false, 0.0f, true, true},  // no draw at all: the flag keeps its value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabledVip " << c.enabledVip << ", rate " << c.vipRate);
        StartSeeded(3);
        Bed* bed = MakeBed();
        RunFrames(1);
        // Sets the flag directly, without a draw, so a case can start from a VIP bed.
        if (c.vipBefore) bed->VipTutorial();
        ASSERT_EQ(bed->IsVip(), c.vipBefore);
        bed->enabledVip = c.enabledVip;
        bed->SetVipRate(c.vipRate);
        // One draw could pass by luck. A single wrongly judged value in a hundred would turn up in
        // 200 draws with a chance of about 87%.
        for (int i = 0; i < 200; ++i) {
            bed->Dirty();
            ASSERT_EQ(bed->IsVip(), c.vipAfterEveryDraw) << "draw " << i;
        }
    }
}

TEST_F(BedTest, AVipRateDrawsThatShareOfTheHundredValues) {
    StartSeeded(11);
    Bed* bed = MakeBed();
    bed->enabledVip = true;
    bed->SetVipRate(30.0f);
    RunFrames(1);
    int vips = 0;
    constexpr int kDraws = 5000;
    for (int i = 0; i < kDraws; ++i) {
        bed->VipLottery();
        vips += bed->IsVip() ? 1 : 0;
    }
    EXPECT_NEAR(vips / double(kDraws), 0.30, 0.035);
}

TEST_F(BedTest, CleaningKeepsTheVipFlagForTheGuestAlreadyOnItsWay) {
    Bed* bed = MakeBed();
    RunFrames(1);
    bed->VipTutorial();
    bed->Dirty();  // VIP guests not allowed: no draw, the tutorial's VIP stays
    bed->Initialization();
    EXPECT_TRUE(bed->IsVip());
    EXPECT_TRUE(bed->IsBlank());
}

TEST_F(BedTest, ADirtyListNamingAMissingLookIsLoggedAndSkipped) {
    engine::LogCapture log;
    Bed* bed = MakeBed({9});
    // Recording leaves the list as the only source, so the draw must give 9. Without it, half the
    // draws would show look 0 and the test would depend on luck.
    bed->SetIsRecording(true);
    RunFrames(1);
    bed->Dirty();
    EXPECT_FALSE(bed->IsBlank());
    EXPECT_EQ(ShownDirt(*bed), -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no dirt look 9"));
}

}  // namespace
