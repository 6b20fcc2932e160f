// The stage's count balloons as the scene builds them: placed where asked, facing the camera,
// wired to the bodies, rows and icons the balloons switch, and never in the pointer's way.

#include "scene/StageBalloons.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ContributionBalloon.h"
#include "game/economy/SalesGoalBalloon.h"
#include "scene/StageLooks.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using enum ItemType;

class StageBalloonsTest : public test::EngineTest {
protected:
    // The camera has to exist and carry the main camera tag before a test builds a balloon and
    // compares it with `Camera::Main()`. The parent stands away from the origin, so an offset
    // wrongly taken as a world position would fail the position checks.
    void SetUp() override {
        test::EngineTest::SetUp();
        looks = scene::StageLooks::Make();
        // The stage camera's tilt, looking along +z.
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->GetTransform()->SetEulerAngles(Vector3(50.0f, 0.0f, 0.0f));
        camera->AddComponent<engine::Camera>()->orthographic = true;
        place = GameObject::Create("Area");
        place->GetTransform()->SetPosition(Vector3(5.0f, 0.0f, 2.0f));
    }

    // The canvas is the balloon's direct parent. Position and facing are checked on the canvas,
    // while growing and shrinking are read from the balloon's own transform.
    static engine::Transform* CanvasOf(const engine::Component* balloon) {
        return balloon->GetTransform()->Parent();
    }

    // Whether anything drawn on the balloon would catch the pointer.
    static bool CatchesThePointer(const engine::Component* balloon) {
        // The `true` includes inactive objects, so bodies, rows and icons that are hidden now but
        // may be switched on later are checked as well.
        for (const auto* graphic :
             CanvasOf(balloon)->GetGameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
            if (graphic->raycastTarget) return true;
        }
        return false;
    }

    std::shared_ptr<const scene::StageLooks> looks;
    GameObject* place = nullptr;
};

TEST_F(StageBalloonsTest, TheSalesGoalBalloonFloatsWhereAskedFacingTheCamera) {
    SalesGoalBalloon* balloon = scene::BuildSalesGoalBalloon(*place, *looks, Vector3(0.0f, 3.0f, -1.0f));
    RunFrames(2);

    engine::Transform* canvas = CanvasOf(balloon);
    ASSERT_NE(canvas->GetGameObject()->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(canvas->GetGameObject()->GetComponent<engine::Canvas>()->renderMode,
              engine::RenderMode::WorldSpace);
    // The offset is added to the parent's position: (5, 0, 2) plus (0, 3, -1) gives (5, 3, 1).
    EXPECT_NEAR(glm::length(canvas->Position() - Vector3(5.0f, 3.0f, 1.0f)), 0.0f, 1e-4f);
    // Both forward vectors must point the same way. A canvas turned to look back at the camera
    // would give a difference of length 2.
    EXPECT_NEAR(glm::length(canvas->Forward() - engine::Camera::Main()->GetTransform()->Forward()), 0.0f,
                1e-4f);
    EXPECT_FALSE(CatchesThePointer(balloon));
}

TEST_F(StageBalloonsTest, TheSalesGoalBalloonShowsTheStagesGoalAndGrowsAtTheCounter) {
    SalesGoalBalloon* balloon = scene::BuildSalesGoalBalloon(*place, *looks, Vector3(0.0f, 3.0f, 0.0f));
    // These are assertions because the code below indexes into both lists and must not go on with
    // empty ones.
    ASSERT_EQ(balloon->balloons.size(), 3u);
    ASSERT_EQ(balloon->itemCountRows.size(), 3u);
    // The resting scale is read before anything grows, so the end of the test can check that
    // shrinking returns to this same value and not merely to something below 1.
    const float shrunk = balloon->GetTransform()->LocalScale().x;
    EXPECT_LT(shrunk, 1.0f);

    // What the game does at the start of a stage.
    balloon->Show(1);
    // One required item selects the body for one row, at index 0, and fills the first row. The
    // bodies for more rows must stay hidden.
    balloon->UpdateRequiredCounts({{Money, 1250}});
    EXPECT_TRUE(balloon->balloons[0]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(balloon->balloons[1]->GetGameObject()->ActiveSelf());
    ItemCountRow* row = balloon->itemCountRows[0];
    EXPECT_TRUE(row->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(row->iconMoney->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(row->countText->GetText(), "1250");

    // Twenty frames must be enough for each change of size to finish, since the scale is compared
    // with its end value and not with a point on the way.
    balloon->Expand();
    RunFrames(20);
    EXPECT_FLOAT_EQ(balloon->GetTransform()->LocalScale().x, 1.0f);
    balloon->Shrink();
    RunFrames(20);
    EXPECT_FLOAT_EQ(balloon->GetTransform()->LocalScale().x, shrunk);
}

TEST_F(StageBalloonsTest, TheContributionBalloonHasEverythingItSwitches) {
    ContributionBalloon* balloon = scene::BuildContributionBalloon(*place, *looks, Vector3(0.0f, 2.5f, 0.0f));
    RunFrames(1);
    EXPECT_NEAR(glm::length(CanvasOf(balloon)->Position() - Vector3(5.0f, 2.5f, 2.0f)), 0.0f, 1e-4f);
    EXPECT_FALSE(CatchesThePointer(balloon));
    EXPECT_EQ(balloon->balloonsPlain.size(), 3u);
    EXPECT_EQ(balloon->balloonsForGradeUp.size(), 3u);
    EXPECT_EQ(balloon->balloonsForFacility.size(), 3u);
    EXPECT_EQ(balloon->itemCountRows.size(), 3u);
    // Asserted, as the steps below read index 2 of this list and dereference the level label.
    ASSERT_EQ(balloon->iconRequiredPlayerGrades.size(), 3u);
    ASSERT_NE(balloon->gradeText, nullptr);

    // A player-grade condition comes with no item counts. The icon for grade 3 sits at index 2.
    balloon->Show(GradeUpTarget::OpenCondition3, 1, {});
    EXPECT_TRUE(balloon->iconRequiredPlayerGrades[2]->GetGameObject()->ActiveInHierarchy());

    // Two counts select the grade-up body at index 1, and the second count, 10, lands in row 1.
    // The grade icon from the previous call must disappear, so each `Show` has to clear what the
    // last one left on.
    balloon->Show(GradeUpTarget::SelfGrade, 3, {{Money, 2400}, {Money, 10}});
    EXPECT_TRUE(balloon->gradeText->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(balloon->gradeText->GetText(), "LEVEL<size=140%>3</size>");
    EXPECT_TRUE(balloon->balloonsForGradeUp[1]->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(balloon->iconRequiredPlayerGrades[2]->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(balloon->itemCountRows[1]->countText->GetText(), "10");

    // The factories' steps: a badge per level for each facility, and the doughnut.
    ASSERT_EQ(balloon->iconsMillByGrade.size(), 3u);
    ASSERT_EQ(balloon->iconsDonutsFactoryByGrade.size(), 3u);
    ASSERT_EQ(balloon->iconDonuts.size(), 1u);
    // Level 2 lights the badge at index 1, and the single count selects the facility body at index
    // 0.
    balloon->Show(GradeUpTarget::DonutsFactoryMaxGrade, 2, {{Money, 800}});
    EXPECT_TRUE(balloon->iconsDonutsFactoryByGrade[1]->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(balloon->iconDonuts[0]->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(balloon->balloonsForFacility[0]->GetGameObject()->ActiveInHierarchy());
    // The same balloon is reused for the mill: level 1 lights the badge at index 0, and the
    // doughnut shown a moment ago must be gone.
    balloon->Show(GradeUpTarget::BuildMill, 1, {{Money, 800}});
    EXPECT_TRUE(balloon->iconsMillByGrade[0]->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(balloon->iconDonuts[0]->GetGameObject()->ActiveInHierarchy());
}

}  // namespace
