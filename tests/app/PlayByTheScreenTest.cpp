// A newcomer's first minutes on the shipped first stage, played with only what the screen
// shows: the lesson's arrow, the balloon over a dirty bed with the item it wants, the shelves
// and the pads on the floor, and the money counter of the HUD. The player taps the start
// panel, walks where the arrow points, takes the item the bed's balloon shows, makes the bed,
// waits for the guest to pay and collects the payment at the cashier. It never asks a bed what
// it wants: the balloon's look is matched with the shelves' looks, as a person's eye does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/Navigator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/ItemType.h"
#include "game/guests/Bed.h"
#include "game/player/PlayerMove.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Flat(a - b));
}

bool Shown(const GameObject* object) {
    return object && object->ActiveInHierarchy();
}

// Every object of the scene whose name is `name`, shown or not.
std::vector<GameObject*> AllNamed(const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* object : engine::Engine::Current().AllObjects()) {
        if (object->Name() == name && !object->IsPendingDestroy()) found.push_back(object);
    }
    return found;
}

// The look (material) of what a shown object draws, itself or its first drawn descendant.
const engine::Material* LookOf(const GameObject& object) {
    for (auto* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (renderer->SharedMaterial()) return renderer->SharedMaterial().get();
    }
    return nullptr;
}

// The item the first bed happens to want when the game starts: the lesson must lead to either.
class PlayByTheScreenTest : public test::ShippedStageTest, public ::testing::WithParamInterface<ItemType> {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        engine::ConnectInterfaceToInput(*engine);
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        player = GameObject::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        const std::vector<GameObject*> pointers = AllNamed("TutorialPointer");
        ASSERT_EQ(pointers.size(), 1u) << "the lesson's arrow";
        pointer = pointers.front();
    }
    void TearDown() override {
        Release();
        test::ShippedStageTest::TearDown();
    }

    Vector3 Here() const { return player->GetTransform()->Position(); }
    Vector3 PointedAt() const { return pointer->GetTransform()->Position(); }

    // The number the money counter at the top of the screen shows.
    int MoneyOnScreen() const {
        GameObject* counter = GameObject::Find("PlayerStockPanel");
        if (!Shown(counter)) return -1;
        auto* label = counter->GetComponentInChildren<engine::Text>();
        if (!label) return -1;
        std::string digits;
        for (char c : label->GetText())
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() ? -1 : std::atoi(digits.c_str());
    }

    // The items on the character's back, as the eye counts them.
    int ItemsOnTheBack() const {
        GameObject* container = GameObject::Find("BackpackContainer");
        if (!container) return 0;
        int count = 0;
        for (engine::Transform* child : container->GetTransform()->Children())
            if (Shown(child->GetGameObject())) ++count;
        return count;
    }

    // The pictures of items shown in the balloons over the beds: the shown children of each
    // shown balloon that look like something on a shelf (not the balloon's own backing).
    std::vector<GameObject*> WantedPictures() const {
        std::vector<GameObject*> pictures;
        for (GameObject* balloon : AllNamed("WantedItemBalloon")) {
            if (!Shown(balloon)) continue;
            for (engine::Transform* child : balloon->GetTransform()->Children())
                if (Shown(child->GetGameObject()) && ShelfLike(*child->GetGameObject()))
                    pictures.push_back(child->GetGameObject());
        }
        return pictures;
    }

    // The shelf whose displayed items look like `picture`.
    GameObject* ShelfLike(const GameObject& picture) const {
        const engine::Material* look = LookOf(picture);
        if (!look) return nullptr;
        for (GameObject* display : AllNamed("Display")) {
            if (Shown(display) && LookOf(*display) == look)
                return display->GetTransform()->Parent()->GetGameObject();
        }
        return nullptr;
    }

    // The floor mark nearest to `place` (a shelf's pick-up spot, the cashier's collect spot),
    // where a person stands to use what the arrow points at.
    Vector3 MarkNear(const Vector3& place) const {
        Vector3 best = place;
        float nearest = 3.0f;
        for (GameObject* object : engine::Engine::Current().AllObjects()) {
            const std::string& name = object->Name();
            if (!Shown(object) || name.size() < 4 || name.compare(name.size() - 4, 4, "Mark") != 0) continue;
            const float distance = FlatDistance(object->GetTransform()->Position(), place);
            if (distance < nearest) {
                nearest = distance;
                best = object->GetTransform()->Position();
            }
        }
        return best;
    }

    // Runs frames until `done` or `seconds` of game time have passed; true when done.
    bool WaitUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }

    // Drags the character to `goal` round the furniture and stands there until `done`, for at
    // most `seconds` of game time; true when done.
    bool WalkTo(const Vector3& goal, const std::function<bool()>& done, double seconds) {
        app::Navigator navigator;
        navigator.Survey(*player);
        std::vector<Vector3> route = navigator.Route(Here(), goal);
        std::size_t leg = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) {
                Release();
                return true;
            }
            while (leg < route.size() && FlatDistance(Here(), route[leg]) < 0.35f) ++leg;
            if (leg >= route.size()) {
                Release();
            } else {
                const bool last = leg + 1 == route.size();
                const float distance = FlatDistance(Here(), route[leg]);
                Drag(engine::Normalized(Flat(route[leg] - Here())),
                     last ? std::min(1.0f, distance / 1.5f + 0.3f) : 1.0f);
            }
            RunFrames(1);
        }
        Release();
        return done();
    }

    // Holds the finger down and drags towards `direction` (world, flat), as far as the speed asks.
    void Drag(const Vector3& direction, float speedFraction) {
        const Vector2 screen(static_cast<float>(engine::Screen::Width()),
                             static_cast<float>(engine::Screen::Height()));
        const Vector2 centre = screen * 0.5f;
        if (!_pressed) {
            engine::Input::Push(engine::PointerEvent::MouseDown(centre));
            _pressed = true;
            return;
        }
        Vector3 forward(0.0f, 0.0f, 1.0f);
        if (engine::Camera* camera = engine::Camera::Main())
            forward = engine::Normalized(Flat(camera->GetTransform()->Forward()));
        const Vector3 right(forward.z, 0.0f, -forward.x);
        const float swipe = player->GetComponent<PlayerMove>()->maxSwipeDistance * 1.2f * speedFraction;
        const Vector2 drag(glm::dot(direction, right), glm::dot(direction, forward));
        engine::Input::Push(engine::PointerEvent::MouseMove(centre + drag * swipe * screen));
    }
    void Release() {
        if (!_pressed) return;
        const Vector2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
        engine::Input::Push(engine::PointerEvent::MouseUp(centre));
        _pressed = false;
    }

    GameObject* player = nullptr;
    GameObject* pointer = nullptr;

private:
    bool _pressed = false;
};

TEST_P(PlayByTheScreenTest, ANewcomerFollowsTheArrowAndTheBalloonToTheFirstPayment) {
    // The draw of the first want, fixed for this run; the player below never reads it.
    Game* game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
    ASSERT_FALSE(game->BedList().empty());
    game->BedList().front()->SetTargetItemType(GetParam());
    RunFrames(1);

    EXPECT_FALSE(Shown(pointer)) << "the arrow waits for the start panel";
    Tap(Vector2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f));
    ASSERT_TRUE(WaitUntil([&] { return Shown(pointer); }, 2.0)) << "no arrow after the start panel closed";

    // The first bed's balloon names the item; the arrow stands over the shelf that has it.
    const std::vector<GameObject*> wanted = WantedPictures();
    ASSERT_EQ(wanted.size(), 1u) << "one dirty bed, one balloon with one picture";
    GameObject* shelf = ShelfLike(*wanted.front());
    ASSERT_NE(shelf, nullptr) << "no shelf shows the item of the balloon";
    EXPECT_LT(FlatDistance(PointedAt(), shelf->GetTransform()->Position()), 0.5f)
        << "the arrow does not point at the shelf of the wanted item";

    // The camera's visit holds the character; a person waits for it to come back, then walks.
    ASSERT_TRUE(WaitUntil([&] { return player->GetComponent<PlayerMove>()->InputEnabled(); }, 4.0));
    const Vector3 atShelf = PointedAt();
    ASSERT_TRUE(WalkTo(
        MarkNear(atShelf), [&] { return FlatDistance(PointedAt(), atShelf) > 1.0f; }, 15.0))
        << "standing at the shelf did not move the arrow on; items on the back: " << ItemsOnTheBack();
    EXPECT_GE(ItemsOnTheBack(), 1);

    // The arrow now points at the bed whose balloon showed the item.
    GameObject* balloon = wanted.front()->GetTransform()->Parent()->GetGameObject();
    ASSERT_TRUE(WaitUntil([&] { return player->GetComponent<PlayerMove>()->InputEnabled(); }, 4.0));
    ASSERT_TRUE(WalkTo(
        PointedAt(), [&] { return !Shown(wanted.front()) || !Shown(balloon); }, 15.0))
        << "walking into the bed the arrow shows did not make it";

    // The guest comes, sleeps and pays on the way out; the arrow shows the cashier then.
    ASSERT_TRUE(WaitUntil([&] { return Shown(pointer); }, 40.0)) << "no payment came";
    ASSERT_TRUE(WaitUntil([&] { return player->GetComponent<PlayerMove>()->InputEnabled(); }, 4.0));
    const int before = MoneyOnScreen();
    EXPECT_EQ(before, 0);
    ASSERT_TRUE(WalkTo(
        MarkNear(PointedAt()), [&] { return MoneyOnScreen() > 0; }, 20.0))
        << "the cashier's pile did not reach the money counter";
    EXPECT_GT(MoneyOnScreen(), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstWant, PlayByTheScreenTest,
                         ::testing::Values(ItemType::FieldItem1, ItemType::FieldItem2),
                         [](const ::testing::TestParamInfo<ItemType>& info) {
                             return info.param == ItemType::FieldItem1 ? "Towel" : "ToiletRoll";
                         });

}  // namespace
