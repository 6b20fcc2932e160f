// The shipped stage's feedback at the beds, through the real frame loop: a cleaned bed punches
// and throws stars, a bed shakes its balloon at items it does not want, and a sleeping guest
// shows a ring running down over its sleep and rising "Z"s.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"
#include "game/player/Player.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class BedFeedbackTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        OpenStagePlaying();
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player")->GetComponent<Player>();
        away = player->GetTransform()->Position();
        ASSERT_FALSE(game->BedList().empty());
        bed = game->BedList()[0];
        ASSERT_FALSE(bed->IsBlank()) << "the first bed waits dirty at the start of stage 1";
    }

    Transform& Part(const std::string& name) const {
        Transform* part = FindBelow(*bed->GetTransform(), name);
        EXPECT_NE(part, nullptr) << name;
        return part ? *part : *bed->GetTransform();
    }
    // Puts the character in the middle of the bed's volume, and back where it started.
    void StepOntoBed() {
        const engine::Bounds volume = bed->GetGameObject()->GetComponent<engine::Collider>()->GetBounds();
        player->GetTransform()->SetPosition(Vector3(volume.center.x, 0.0f, volume.center.z));
    }
    void StepAway() { player->GetTransform()->SetPosition(away); }
    void Carry(ItemType itemType, int count) {
        for (int i = 0; i < count; ++i) player->PutItem(itemType, nullptr);
        RunFrames(20);  // the items fly onto the stack
    }
    ItemType OtherThan(ItemType wanted) const {
        for (ItemType itemType : game->TargetItemTypes())
            if (itemType != wanted) return itemType;
        return wanted == ItemType::FieldItem1 ? ItemType::FieldItem2 : ItemType::FieldItem1;
    }
    // How far the wanted-item balloon stands to the side of its resting line (the bob only
    // lifts it), in the bed's frame.
    float BalloonSideways() const {
        const Vector3 at = Part("WantedItemCue").LocalPosition();
        return std::hypot(at.x - restCue.x, at.z - restCue.z);
    }
    // The largest sideways step of the balloon over `frames` frames.
    float WidestShake(int frames) {
        float widest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            widest = std::max(widest, BalloonSideways());
        }
        return widest;
    }

    Game* game = nullptr;
    Player* player = nullptr;
    Bed* bed = nullptr;
    Vector3 away{0.0f};
    Vector3 restCue{0.0f};
};

TEST_F(BedFeedbackTest, ACleanedBedPunchesOnceBackToRestAndThrowsStars) {
    Transform& mattress = Part("BaseModel");
    Transform& sheets = Part("SheetsModel");
    Transform& headboard = Part("Headboard");
    Transform& base = Part("Base");
    auto* stars = Part("CleanSparkle").GetGameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(stars, nullptr);
    const Vector3 restMattress = mattress.LocalScale();
    const Vector3 restSheets = sheets.LocalScale();
    const Vector3 restHeadboard = headboard.LocalScale();
    const Vector3 restBase = base.LocalScale();
    const engine::Bounds volume = bed->GetGameObject()->GetComponent<engine::Collider>()->GetBounds();

    for (int cleaning = 1; cleaning <= 2; ++cleaning) {
        SCOPED_TRACE("cleaning " + std::to_string(cleaning));
        EXPECT_EQ(stars->ParticleCount(), 0);
        Carry(bed->TargetItemType(), 1);
        StepOntoBed();
        // The first and the last frame with the bedding off its rest scale, and how far it went
        // down and up. (The swing may pass through the rest scale on a frame.)
        int firstOff = -1, lastOff = -1;
        float lowest = 1.0f, highest = 1.0f, starsHigh = 0.0f;
        int mostStars = 0;
        for (int frame = 0; frame < 90; ++frame) {
            RunFrames(1);
            const float y = mattress.LocalScale().y / restMattress.y;
            if (mattress.LocalScale() != restMattress) {
                if (firstOff < 0) firstOff = frame;
                lastOff = frame;
            }
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            EXPECT_NEAR(sheets.LocalScale().y / restSheets.y, y, 1e-5f) << "the bedding punches as one";
            EXPECT_EQ(base.LocalScale(), restBase)
                << "the assistants walk round the frame's base: never scaled";
            const engine::Bounds now = bed->GetGameObject()->GetComponent<engine::Collider>()->GetBounds();
            EXPECT_EQ(now.center, volume.center);
            EXPECT_EQ(now.Size(), volume.Size());
            mostStars = std::max(mostStars, stars->ParticleCount());
            for (const engine::Particle& star : stars->Particles())
                starsHigh = std::max(starsHigh, stars->WorldPosition(star).y - bed->Position().y);
        }
        ASSERT_TRUE(bed->IsBlank()) << "the wanted item did not clean the bed";
        // One punch of about half a second at 60 frames a second, as the item is handed over:
        // not a blink, not again and again.
        EXPECT_GE(firstOff, 0) << "no punch";
        EXPECT_LE(firstOff, 3);
        EXPECT_GE(lastOff - firstOff, 15);
        EXPECT_LE(lastOff - firstOff, 40);
        EXPECT_LT(lowest, 0.88f) << "the squash is too small to see";
        EXPECT_GT(highest, 1.04f) << "no stretch after the squash";
        // Exactly back, not nearly.
        EXPECT_EQ(mattress.LocalScale(), restMattress);
        EXPECT_EQ(sheets.LocalScale(), restSheets);
        EXPECT_EQ(headboard.LocalScale(), restHeadboard);
        // A burst of stars that flies well up over the bed and is gone after the punch.
        EXPECT_GE(mostStars, 10);
        EXPECT_GT(starsHigh, 1.5f);
        EXPECT_EQ(stars->ParticleCount(), 0);

        // Dirty again for the next round, as a guest leaves it.
        StepAway();
        RunFrames(2);
        bed->Dirty();
        RunFrames(2);
    }
}

TEST_F(BedFeedbackTest, TheBalloonShakesOncePerArrivalWithItemsTheBedDoesNotWant) {
    const ItemType wanted = bed->TargetItemType();
    const ItemType other = OtherThan(wanted);
    ASSERT_NE(other, wanted);
    RunFrames(30);  // the balloon has popped up
    restCue = Part("WantedItemCue").LocalPosition();

    // Empty-handed, nothing to refuse.
    StepOntoBed();
    EXPECT_LT(WidestShake(40), 1e-4f) << "shook at a character carrying nothing";
    StepAway();
    RunFrames(5);

    // Wrong items: one shake on arrival, and still after it while the character stays.
    Carry(other, 2);
    StepOntoBed();
    EXPECT_GT(WidestShake(30), 0.1f) << "no shake at the wrong items";
    EXPECT_LT(WidestShake(90), 1e-4f) << "the shake went on, or came again, while the character stood there";
    EXPECT_FALSE(bed->IsBlank());
    // Each new arrival shakes again.
    StepAway();
    RunFrames(5);
    StepOntoBed();
    EXPECT_GT(WidestShake(30), 0.1f) << "the second arrival was not refused";
    StepAway();
    RunFrames(60);

    // With the wanted item among them: the bed takes it, no shake.
    Carry(wanted, 1);
    StepOntoBed();
    EXPECT_LT(WidestShake(30), 1e-4f) << "shook although the wanted item was carried";
    EXPECT_TRUE(bed->IsBlank());
}

// The sleep ring and the "Z"s over a guest, from its walk in to its walk out.
TEST_F(BedFeedbackTest, ASleeperShowsItsSleepRunningDownAndRisingZs) {
    bed->Initialization();
    GameObject::FindWithTag("CustomerMove")->GetComponent<CustomerMove>()->SetCustomerMove(bed);
    Customer* guest = nullptr;
    for (int frame = 0; frame < 60 * 60 && !guest; ++frame) {
        RunFrames(1);
        for (GameObject* object : GameObject::FindGameObjectsWithTag("Customer")) {
            auto* customer = object->GetComponent<Customer>();
            if (!customer || !object->ActiveInHierarchy() || customer->TargetBed() != bed) continue;
            Transform* cue = FindBelow(*object->GetTransform(), "SleepCue");
            ASSERT_NE(cue, nullptr);
            if (customer->IsSleeping()) {
                guest = customer;
            } else {
                EXPECT_FALSE(cue->GetGameObject()->ActiveInHierarchy()) << "shown on the way in";
            }
        }
    }
    ASSERT_NE(guest, nullptr) << "no guest lay down within a minute";
    const float sleep = guest->WaitTime();
    ASSERT_GT(sleep, 1.0f);
    GameObject* cue = FindBelow(*guest->GetTransform(), "SleepCue")->GetGameObject();
    auto* timer = FindBelow(*cue->GetTransform(), "Timer")->GetGameObject()->GetComponent<engine::Image>();
    ASSERT_NE(timer, nullptr);
    // High over the middle of the bed, clear of the sleeper and of the bed's headboard.
    const Vector3 over = cue->GetTransform()->Position() - bed->Position();
    EXPECT_GT(over.y, 1.8f);
    EXPECT_LT(std::hypot(over.x, over.z), 0.5f);
    std::vector<engine::Text*> letters;
    for (Transform* child : cue->GetTransform()->Children())
        if (auto* text = child->GetGameObject()->GetComponent<engine::Text>()) letters.push_back(text);
    ASSERT_FALSE(letters.empty());
    std::vector<float> lowY(letters.size(), 1e9f), highY(letters.size(), -1e9f);
    std::vector<float> faint(letters.size(), 1.0f), bright(letters.size(), 0.0f);

    // The guest fell asleep in the frame just run: from here the ring empties with the game
    // clock.
    RunFrames(1);
    int frames = 1;
    while (guest->IsSleeping() && frames < static_cast<int>(sleep * 60.0f) + 120) {
        SCOPED_TRACE("after " + std::to_string(frames) + " frames");
        ASSERT_TRUE(cue->ActiveInHierarchy()) << "hidden while asleep";
        const float left = 1.0f - static_cast<float>(frames) / 60.0f / sleep;
        EXPECT_NEAR(timer->FillAmount(), left, 0.02f);
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        EXPECT_GT(glm::dot(cue->GetTransform()->Forward(), camera->GetTransform()->Forward()), 0.999f)
            << "not turned to the camera";
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const float y = engine::RectTransform::Ensure(*letters[i]->GetGameObject())->AnchoredPosition().y;
            lowY[i] = std::min(lowY[i], y);
            highY[i] = std::max(highY[i], y);
            faint[i] = std::min(faint[i], letters[i]->color.a);
            bright[i] = std::max(bright[i], letters[i]->color.a);
        }
        RunFrames(1);
        ++frames;
    }
    EXPECT_FALSE(guest->IsSleeping()) << "still asleep long after its sleep";
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, sleep, 0.1f)
        << "the ring ran out at another time than the sleep";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE("letter " + std::to_string(i + 1));
        EXPECT_GT(highY[i] - lowY[i], 40.0f) << "it does not rise";
        EXPECT_LT(faint[i], 0.1f);
        EXPECT_GT(bright[i], 0.9f) << "it never shows fully";
    }
    // Awake: both gone, and gone for the walk out.
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        if (!guest->GetGameObject()->ActiveInHierarchy()) break;
        ASSERT_FALSE(cue->ActiveInHierarchy()) << "still shown " << frame << " frames after waking";
    }
}

}  // namespace
