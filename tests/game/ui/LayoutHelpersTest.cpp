// The panel scaler and the camera-facing billboard: the two layout helpers that act on their
// own.

#include "game/ui/PanelScaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LookAtMainCamera.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Checks two components that work without being called: one scales a panel to its height divided
// by a design height, the other turns its object like the main camera. MakePanel builds a canvas,
// a panel, its rows and their icons, and the test then runs a frame to let the scaler act. The
// camera test needs no panel: it varies the length of the frames to tell the turn on enabling from
// the turns on physics steps.
class PanelScalerTest : public test::EngineTest {
protected:
    // A panel `height` high on a screen-space canvas, with two children of their own scale.
    PanelScaler* MakePanel(float height, float originalHeight, bool keepChildrenScale) {
        engine::ConstructionScope scope;
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject* panel = engine::GameObject::Create("ShopPanel");
        panel->GetTransform()->SetParent(canvasObject->GetTransform(), false);
        engine::RectTransform::Ensure(*panel)->SetSizeDelta(Vector2(800.0f, height));
        // The rows differ in scale so that undoing the panel's scale is seen to work on a child's
        // own scale and not to overwrite it with one common value.
        for (float scale : {1.0f, 0.5f}) {
            engine::GameObject* child = engine::GameObject::Create("Row");
            child->GetTransform()->SetParent(panel->GetTransform(), false);
            child->GetTransform()->SetLocalScale(Vector3(scale));
            engine::GameObject* grandchild = engine::GameObject::Create("Icon");
            grandchild->GetTransform()->SetParent(child->GetTransform(), false);
        }
        // Added after the rows exist, with its fields set inside the scope, so the scaler finds
        // the children and both settings in place when it acts.
        auto* scaler = panel->AddComponent<PanelScaler>();
        scaler->originalHeight = originalHeight;
        scaler->keepChildrenScale = keepChildrenScale;
        return scaler;
    }
};

TEST_F(PanelScalerTest, ScalesThePanelByItsHeightAndOptionallyUndoesItOnTheDirectChildren) {
    struct Case {
        float height, originalHeight;
        bool keepChildrenScale;
        float panelScale, firstChild, secondChild;
    };
    // The panel gets height / originalHeight, and with keepChildrenScale each row's scale is
    // divided by that. 960 / 1920 is 0.5, so rows of 1 and 0.5 become 2 and 1; 2400 / 1920 is
    // 1.25, so they become 0.8 and 0.4.
    const Case cases[] = {
        {960.0f, 1920.0f, true, 0.5f, 2.0f, 1.0f},
        {960.0f, 1920.0f, false, 0.5f, 1.0f, 0.5f},
        {2400.0f, 1920.0f, true, 1.25f, 0.8f, 0.4f},
        {1920.0f, 1920.0f, true, 1.0f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " of " << c.originalHeight);
        StartEngine({});
        PanelScaler* scaler = MakePanel(c.height, c.originalHeight, c.keepChildrenScale);
        RunFrames(1);
        engine::Transform* panel = scaler->GetTransform();
        EXPECT_EQ(panel->LocalScale(), Vector3(c.panelScale));
        EXPECT_EQ(panel->GetChild(0)->LocalScale(), Vector3(c.firstChild));
        EXPECT_EQ(panel->GetChild(1)->LocalScale(), Vector3(c.secondChild));
        EXPECT_EQ(panel->GetChild(0)->GetChild(0)->LocalScale(), Vector3(1.0f)) << "only direct children";
        // A ratio multiplied in again on later frames would take a panel at 0.5 to 0.25 and on
        // down.
        RunFrames(3);
        EXPECT_EQ(panel->LocalScale(), Vector3(c.panelScale)) << "once, before the first frame";
    }
}

TEST_F(PanelScalerTest, AZeroDesignHeightIsReportedAndLeavesThePanelAlone) {
    // Capturing starts before the panel is built, so the warning is caught whether it comes while
    // building or on the first frame. The design height is the divisor, and with zero the scale
    // has to stay at 1.
    engine::LogCapture log;
    PanelScaler* scaler = MakePanel(960.0f, 0.0f, true);
    RunFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "originalHeight"));
    EXPECT_EQ(scaler->GetTransform()->LocalScale(), Vector3(1.0f));
}

class LookAtMainCameraTest : public test::EngineTest {};

TEST_F(LookAtMainCameraTest, TurnsLikeTheMainCameraWhenEnabledAndEveryPhysicsStep) {
    engine::GameObject* view = engine::GameObject::Create("Main Camera");
    view->SetTag(engine::Camera::kMainCameraTag);
    view->AddComponent<engine::Camera>();
    view->GetTransform()->SetEulerAngles(Vector3(40.0f, 30.0f, 0.0f));

    engine::GameObject* balloon = engine::GameObject::Create("Balloon");
    // Starts turned well away from the camera, so a match can only come from the component.
    balloon->GetTransform()->SetEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
    balloon->AddComponent<LookAtMainCamera>();
    // A quaternion and its negative describe the same rotation, so the dot product is compared by
    // absolute value; close to 1 means the two objects face alike.
    auto same = [&] {
        const engine::Quaternion a = balloon->GetTransform()->Rotation();
        const engine::Quaternion b = view->GetTransform()->Rotation();
        return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.99999f;
    };
    EXPECT_TRUE(same()) << "as soon as it is enabled";

    view->GetTransform()->SetEulerAngles(Vector3(35.0f, -60.0f, 0.0f));
    // The two frames add up to 0.025 s. No match after the first and a match after the second show
    // that the rotation is not copied on every frame.
    RunFrames(1, 0.01);  // less than a physics step: not yet
    EXPECT_FALSE(same());
    RunFrames(1, 0.015);
    EXPECT_TRUE(same());
}

}  // namespace
