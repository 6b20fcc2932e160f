// Placement and hierarchy: parenting, Euler angles, directions, look-at, rotation spaces and the
// point conversions the camera and the guests' pathing lean on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

using engine::ArgumentOutOfRangeException;
using engine::Euler;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;
namespace Vec3 = engine::Vec3;

// An absolute bound on a distance, not a relative one. It suits positions and unit axes of the
// sizes used here; checks on degrees or on long scaled vectors pass a looser value of their own.
constexpr float kTolerance = 1e-4f;

std::string Show(const Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                float tolerance = kTolerance) {
    // One bound covers all three components, because the length of the difference is compared. A
    // NaN component makes the comparison false, so it ends up as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Show(actual) << ", expected " << Show(expected);
}

// Two quaternions are the same rotation when they move every axis alike (q and -q included).
float RotationDistance(const Quaternion& a, const Quaternion& b) {
    // For half a turn about up, up itself differs by 0 while right and forward each differ by 2,
    // so the result is 2. Keeping the worst axis matters because a turn about one axis leaves that
    // axis where it was.
    float worst = 0.0f;
    for (const Vector3& axis : {Vec3::right, Vec3::up, Vec3::forward}) {
        worst = std::max(worst, glm::length(a * axis - b * axis));
    }
    return worst;
}

::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                        float tolerance = kTolerance) {
    const float distance = RotationDistance(actual, expected);
    if (distance <= tolerance) return ::testing::AssertionSuccess();
    // Forward and up are enough for the message: together they fix the third axis.
    return ::testing::AssertionFailure()
           << "rotations differ by " << distance << " (axis offset): forward " << Show(actual * Vec3::forward)
           << " against " << Show(expected * Vec3::forward) << ", up " << Show(actual * Vec3::up)
           << " against " << Show(expected * Vec3::up);
}

// Tests build their own small hierarchies through these helpers and keep plain pointers to them;
// no test here deletes what it gets back.
class TransformTest : public test::EngineTest {
protected:
    static Transform* Make(const std::string& name, Transform* parent = nullptr) {
        // A new object starts at the root with unit scale and no turn, which the room in the last
        // test relies on.
        Transform* transform = GameObject::Create(name)->GetTransform();
        // Passing false keeps the child's own local values. Under a parent scaled by 2 the child
        // then has world scale 2; with true it would get local scale 0.5 to stay as it was, and
        // the hand-worked numbers below would no longer hold.
        if (parent) transform->SetParent(parent, false);
        return transform;
    }

    static std::vector<std::string> ChildNames(const Transform* parent) {
        std::vector<std::string> names;
        // Names are gathered in child order, so comparing the result checks order, count and
        // repeated entries in one go.
        for (const Transform* child : parent->Children()) names.push_back(child->Name());
        return names;
    }
};

// ---------------------------------------------------------------------------------------------
// SetParent

struct Placement {
    Vector3 position;
    Vector3 euler;
    // One number for all three axes. With a uniform scale the world scale is a plain product along
    // the chain, whatever the turns in between; uneven scales under a turned parent would shear
    // and could not be described this simply.
    float scale;
};

// A case gives the two parents and the full placement expected after the move, in world and in
// local terms. Both halves are checked, since a move can get one right and the other wrong.
struct ReparentCase {
    const char* name;
    std::optional<Placement> from;  // the child's parent before the move (none: the root)
    std::optional<Placement> to;    // the new parent (none: the root)
    // When true, the world half must equal the placement before the move and the local half is
    // worked out from the new parent. When false, the local half stays at the starting values and
    // the world half follows.
    bool worldPositionStays;
    Vector3 worldPosition;
    Vector3 worldEuler;
    // The product of the scales from the child up to the root.
    float lossyScale;
    Vector3 localPosition;
    // Compared as a rotation rather than as numbers, so 315 and -45 would do equally well.
    Vector3 localEuler;
    float localScale;
};

// The child always starts at local (1, 2, 3), turned 45 degrees to the right, unit scale.
const Placement kMoved{{5, 0, 0}, {0, 90, 0}, 2};
// Under kMoved, keeping local: (1, 2, 3) doubles to (2, 4, 6), the turn to the right takes x, z to
// z, -x and gives (6, 4, -2), and adding the parent's position gives (11, 4, -2). Keeping world
// undoes the steps in reverse: subtract 5 for (-4, 2, 3), turn back for (-3, 2, -4), halve for
// (-1.5, 1, -2). The turn becomes 45 - 90 = -45, written 315.
const ReparentCase kReparentCases[] = {
    {"translated parent, keep world",
     std::nullopt,
     Placement{{5, 0, 0}, {0, 0, 0}, 1},
     true,
     {1, 2, 3},
     {0, 45, 0},
     1,
     {-4, 2, 3},
     {0, 45, 0},
     1},
    {"translated parent, keep local",
     std::nullopt,
     Placement{{5, 0, 0}, {0, 0, 0}, 1},
     false,
     {6, 2, 3},
     {0, 45, 0},
     1,
     {1, 2, 3},
     {0, 45, 0},
     1},
    {"turned parent, keep world",
     std::nullopt,
     Placement{{0, 0, 0}, {0, 90, 0}, 1},
     true,
     {1, 2, 3},
     {0, 45, 0},
     1,
     {-3, 2, 1},
     {0, 315, 0},
     1},
    {"turned parent, keep local",
     std::nullopt,
     Placement{{0, 0, 0}, {0, 90, 0}, 1},
     false,
     {3, 2, -1},
     {0, 135, 0},
     1,
     {1, 2, 3},
     {0, 45, 0},
     1},
    {"scaled parent, keep world",
     std::nullopt,
     Placement{{0, 0, 0}, {0, 0, 0}, 2},
     true,
     {1, 2, 3},
     {0, 45, 0},
     1,
     {0.5f, 1, 1.5f},
     {0, 45, 0},
     0.5f},
    {"scaled parent, keep local",
     std::nullopt,
     Placement{{0, 0, 0}, {0, 0, 0}, 2},
     false,
     {2, 4, 6},
     {0, 45, 0},
     2,
     {1, 2, 3},
     {0, 45, 0},
     1},
    {"moved, turned and scaled parent, keep world",
     std::nullopt,
     kMoved,
     true,
     {1, 2, 3},
     {0, 45, 0},
     1,
     {-1.5f, 1, -2},
     {0, 315, 0},
     0.5f},
    {"moved, turned and scaled parent, keep local",
     std::nullopt,
     kMoved,
     false,
     {11, 4, -2},
     {0, 135, 0},
     2,
     {1, 2, 3},
     {0, 45, 0},
     1},
    {"out to the root, keep world",
     kMoved,
     std::nullopt,
     true,
     {11, 4, -2},
     {0, 135, 0},
     2,
     {11, 4, -2},
     {0, 135, 0},
     2},
    {"out to the root, keep local",
     kMoved,
     std::nullopt,
     false,
     {1, 2, 3},
     {0, 45, 0},
     1,
     {1, 2, 3},
     {0, 45, 0},
     1},
    {"between two parents, keep world",
     kMoved,
     Placement{{0, 4, 0}, {90, 0, 0}, 0.5f},
     true,
     // (11, 4, -2) seen from a parent at (0, 4, 0) pitched down and halved: (22, -4, 0).
     {11, 4, -2},
     {0, 135, 0},
     2,
     {22, -4, 0},
     engine::EulerAngles(Euler(-90, 0, 0) * Euler(0, 135, 0)),
     4},
};

TEST_F(TransformTest, SetParentKeepsEitherTheWorldOrTheLocalPlacement) {
    // Sets local values only, so the result does not depend on which of the three setters comes
    // first.
    auto place = [](Transform* t, const Placement& p) {
        t->SetLocalPosition(p.position);
        t->SetLocalEulerAngles(p.euler);
        t->SetLocalScale(Vector3(p.scale));
    };
    // Nothing here destroys the objects of earlier cases, and their names repeat, so the checks go
    // by pointer and look at names only among one parent's children.
    for (const ReparentCase& c : kReparentCases) {
        SCOPED_TRACE(c.name);
        // A null pointer stands for the root, both as the old parent and as the new one.
        Transform* oldParent = c.from ? Make("old parent") : nullptr;
        Transform* newParent = c.to ? Make("new parent") : nullptr;
        if (c.from) place(oldParent, *c.from);
        if (c.to) place(newParent, *c.to);
        Transform* child = Make("child", oldParent);
        // Set after the child is attached, so these are local values. Under kMoved the child is
        // therefore at world (11, 4, -2), turned 135 degrees with scale 2, before the move under
        // test.
        place(child, {{1, 2, 3}, {0, 45, 0}, 1});

        // Between two parents with the world kept, the local scale must become 2 / 0.5 = 4, and
        // the local rotation is the inverse of the new parent's pitch applied to the world
        // rotation.
        child->SetParent(newParent, c.worldPositionStays);

        // For a move out to the root newParent is null, so this also checks that the child has no
        // parent left.
        EXPECT_EQ(child->Parent(), newParent);
        EXPECT_TRUE(Near(child->Position(), c.worldPosition));
        EXPECT_TRUE(SameRotation(child->Rotation(), Euler(c.worldEuler)));
        EXPECT_TRUE(Near(child->LossyScale(), Vector3(c.lossyScale)));
        EXPECT_TRUE(Near(child->LocalPosition(), c.localPosition));
        EXPECT_TRUE(SameRotation(child->LocalRotation(), Euler(c.localEuler)));
        EXPECT_TRUE(Near(child->LocalScale(), Vector3(c.localScale)));
        // The old parent must have let go of the child, or the child would be listed in two
        // places.
        if (oldParent) {
            EXPECT_EQ(oldParent->ChildCount(), 0);
        }
        if (newParent) {
            // The whole list is compared, so a child entered twice fails as well as a missing one.
            EXPECT_EQ(ChildNames(newParent), std::vector<std::string>{"child"});
        }
    }
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndAReparentedChildGoesLast) {
    Transform* desk = Make("desk");
    for (const char* name : {"bell", "ledger", "lamp", "keys"}) Make(name, desk);
    ASSERT_EQ(ChildNames(desk), (std::vector<std::string>{"bell", "ledger", "lamp", "keys"}));

    // Taken by index while the ledger is still second; after the next line index 1 is the lamp.
    Transform* ledger = desk->GetChild(1);
    ledger->SetParent(nullptr);
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string>{"bell", "lamp", "keys"}));
    ledger->SetParent(desk);
    // Coming back appends: the ledger does not return to its former index 1.
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string>{"bell", "lamp", "keys", "ledger"}));
    EXPECT_EQ(ledger->GetSiblingIndex(), 3);

    desk->Find("keys")->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string>{"keys", "bell", "lamp", "ledger"}));
    // The index is the place the child ends up in, counted with the child already taken out.
    // Without the bell the list is keys, lamp, ledger, and index 2 lies before the ledger.
    // Inserting before the old index 2 would have changed nothing.
    desk->Find("bell")->SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(desk), (std::vector<std::string>{"keys", "lamp", "bell", "ledger"}));
    // The index a child reports and the place it is stored in must agree for the whole list, also
    // for siblings that were only pushed along.
    for (int i = 0; i < desk->ChildCount(); ++i) EXPECT_EQ(desk->GetChild(i)->GetSiblingIndex(), i);
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
    Transform* wing = Make("wing");
    Transform* room = Make("room", wing);
    Transform* bed = Make("bed", room);
    // These two offsets add up to the bed's world position (10, 0, 3), so a refused move that
    // still disturbed a placement would show in the last check of the loop.
    wing->SetLocalPosition({10, 0, 0});
    room->SetLocalPosition({0, 0, 3});

    struct Attempt {
        Transform* child;
        Transform* parent;
    };
    // A grandchild as the new parent, a direct child, and the object itself. The first needs a
    // walk up the whole chain; comparing with the immediate parent alone would miss it.
    for (const Attempt& a : {Attempt{wing, bed}, Attempt{wing, room}, Attempt{room, room}}) {
        SCOPED_TRACE(a.child->Name() + " under " + a.parent->Name());
        // A fresh capture for each attempt, so the count of one error belongs to this attempt
        // only.
        LogCapture log;
        a.child->SetParent(a.parent);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + a.child->Name() + "'"));

        // Links are checked from both ends, upward through Parent and downward through the child
        // lists, because a move given up halfway could leave them disagreeing.
        EXPECT_EQ(wing->Parent(), nullptr);
        EXPECT_EQ(room->Parent(), wing);
        EXPECT_EQ(bed->Parent(), room);
        EXPECT_EQ(ChildNames(wing), std::vector<std::string>{"room"});
        EXPECT_EQ(ChildNames(room), std::vector<std::string>{"bed"});
        EXPECT_EQ(bed->ChildCount(), 0);
        EXPECT_TRUE(Near(bed->Position(), {10, 0, 3}));
    }
}

TEST_F(TransformTest, FindLooksAtDirectChildrenOnly) {
    Transform* room = Make("room");
    Transform* bed = Make("bed", room);
    Transform* lamp = Make("lamp", room);
    Make("pillow", bed);
    Make("lamp", room);  // a second lamp: the first one is found

    EXPECT_EQ(room->Find("bed"), bed);
    EXPECT_EQ(room->Find("lamp"), lamp);
    EXPECT_EQ(room->Find("pillow"), nullptr);
    // The search starts below the object, so its own name is not a match.
    EXPECT_EQ(room->Find("room"), nullptr);
    EXPECT_EQ(room->Find(""), nullptr);
    // The pillow exists and can be found from its own parent, which shows that the null above is a
    // matter of depth.
    EXPECT_NE(bed->Find("pillow"), nullptr);
}

TEST_F(TransformTest, GetChildOutsideTheChildrenThrowsNamingTheIndex) {
    Transform* room = Make("room");
    Transform* bed = Make("bed", room);
    Transform* lamp = Make("lamp", room);
    EXPECT_EQ(room->GetChild(0), bed);
    EXPECT_EQ(room->GetChild(1), lamp);

    // With two children the valid indices are 0 and 1: these are just below, just past the end and
    // far outside.
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        // Written out rather than with EXPECT_THROW because the exception's parameter name has to
        // be read. An exception of another type is not caught here and fails the test.
        try {
            room->GetChild(index);
            ADD_FAILURE() << "no exception";
        } catch (const ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "index");
        }
    }
    // Without children even index 0 is out of range.
    EXPECT_THROW(bed->GetChild(0), ArgumentOutOfRangeException);
}

// ---------------------------------------------------------------------------------------------
// Euler angles and directions

void ExpectEulerRoundTrip(const Vector3& degrees) {
    SCOPED_TRACE("euler " + Show(degrees));
    const Quaternion rotation = Euler(degrees);
    const Vector3 readBack = engine::EulerAngles(rotation);
    // The range is half open: a full turn has to read back as 0, not as 360.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(readBack[axis], 0.0f);
        EXPECT_LT(readBack[axis], 360.0f);
    }
    // The angles themselves may differ from the ones put in, since several triples describe one
    // rotation: (120, 30, 40) is the same as (60, 210, 220). Only the rotation is compared.
    EXPECT_TRUE(SameRotation(Euler(readBack), rotation)) << "read back " << Show(readBack);
}

TEST(EulerTest, AnglesReadBackInRangeAndGiveTheSameRotation) {
    // Besides plain triples these hold turns past a full circle, where (720, -450, 30) equals (0,
    // 270, 30), and pitches of exactly 90 or 270. There yaw and roll turn about the same line, so
    // (90, 30, 40) equals (90, 350, 0) and no reading can recover the original pair.
    const Vector3 cases[] = {
        {0, 0, 0},      {10, 20, 30},  {-10, -20, -30}, {45, 180, 0},   {0, 0, 359.9f},  {89, 30, 40},
        {-89, 200, 10}, {120, 30, 40}, {180, 0, 0},     {270, 45, 90},  {359, 359, 359}, {720, -450, 30},
        {90, 0, 0},     {90, 30, 40},  {-90, 30, 40},   {270, 10, 170}, {60, 300, 250},  {0, 90, 180},
    };
    for (const Vector3& degrees : cases) {
        ExpectEulerRoundTrip(degrees);
    }
}

TEST(EulerTest, PlainAnglesReadBackAsGiven) {
    // Inside the pitch range the angles come back as they went in, wrapped into [0, 360).
    struct Case {
        Vector3 in, out;
    };
    for (const Case& c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}},
                          Case{{0, 450, 0}, {0, 90, 0}}, Case{{89, 0, 0}, {89, 0, 0}}}) {
        // The difference is in degrees, hence the looser bound. Near does not wrap around, so a
        // reading of 359.999 where 0 is expected counts as almost 360 apart.
        EXPECT_TRUE(Near(engine::EulerAngles(Euler(c.in)), c.out, 1e-2f)) << "from " << Show(c.in);
    }
}

// Looking almost straight up or down (the top-down camera lives there) the angles must still
// describe the rotation they were read from.
TEST(EulerTest, AnglesNearStraightUpOrDownGiveTheSameRotation) {
    // The pitches lie on both sides of 90 and 270. What tells yaw from roll shrinks with the
    // cosine of the pitch, about 0.0017 at 89.9 degrees, so rounding weighs heavily just where the
    // exact pole is not yet reached.
    const Vector3 cases[] = {
        {89.9f, 30, 40},   {89.8f, 30, 170},    {-89.9f, 30, 170},    {-89.8f, 0, 40},
        {90.1f, 30, 0},    {90.2f, 0, 40},      {269.9f, 30, 0},      {270.2f, 200, 300},
        {89.999f, 10, 20}, {90.0001f, 250, 80}, {-89.9999f, 45, 135},
    };
    for (const Vector3& degrees : cases) {
        ExpectEulerRoundTrip(degrees);
    }
}

struct DirectionCase {
    Vector3 euler;
    // World directions for an object at the root; the test turns them once more for the child of a
    // turned parent.
    Vector3 forward, right, up;
};

TEST_F(TransformTest, DirectionsFollowTheRotation) {
    // Worked for (0, 90, 90): the roll takes right to up and up to left, the pitch does nothing,
    // then the yaw takes forward to right, leaves up alone and takes left to forward. That gives
    // forward right, right up and up forward; doing the yaw first would give other axes.
    const DirectionCase cases[] = {
        {{0, 0, 0}, Vec3::forward, Vec3::right, Vec3::up},
        {{0, 90, 0}, Vec3::right, Vec3::back, Vec3::up},
        {{0, 180, 0}, Vec3::back, Vec3::left, Vec3::up},
        {{90, 0, 0}, Vec3::down, Vec3::right, Vec3::forward},
        {{-90, 0, 0}, Vec3::up, Vec3::right, Vec3::back},
        {{0, 0, 90}, Vec3::forward, Vec3::up, Vec3::left},
        // Several axes: roll first, then pitch, then yaw.
        {{90, 90, 0}, Vec3::down, Vec3::back, Vec3::right},
        {{0, 90, 90}, Vec3::right, Vec3::up, Vec3::forward},
        {{90, 0, 90}, Vec3::down, Vec3::forward, Vec3::left},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE("euler " + Show(c.euler));
        Transform* t = Make("t");
        t->SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(t->Forward(), c.forward));
        EXPECT_TRUE(Near(t->Right(), c.right));
        EXPECT_TRUE(Near(t->Up(), c.up));

        // Under a parent the directions are world directions: a parent turned right turns them too.
        Transform* parent = Make("parent");
        parent->SetEulerAngles({0, 90, 0});
        Transform* child = Make("child", parent);
        child->SetLocalEulerAngles(c.euler);
        const Quaternion turn = Euler(0, 90, 0);
        // The parent's turn stands on the left because it is applied last. For (90, 0, 0), forward
        // stays down under the parent while up moves from forward to right.
        EXPECT_TRUE(Near(child->Forward(), turn * c.forward));
        EXPECT_TRUE(Near(child->Right(), turn * c.right));
        EXPECT_TRUE(Near(child->Up(), turn * c.up));
    }
}

TEST_F(TransformTest, SetForwardAndLookAtPointTheForwardAxis) {
    Transform* camera = Make("camera");
    camera->SetPosition({0, 10, -10});

    camera->LookAt(Vector3{0, 0, 0});
    // From (0, 10, -10) to the origin is (0, -10, 10); the axis has unit length, hence the
    // normalize.
    EXPECT_TRUE(Near(camera->Forward(), glm::normalize(Vector3{0, -1, 1})));
    EXPECT_TRUE(Near(camera->Right(), Vec3::right));
    // Forward and right alone could be met by a wrongly built, mirrored set of axes; up must also
    // point to the upper side.
    EXPECT_GT(camera->Up().y, 0.0f);

    // Another up: the camera's up is as near to it as looking that way allows.
    camera->LookAt(Vector3{0, 0, 0}, Vec3::right);
    EXPECT_TRUE(Near(camera->Forward(), glm::normalize(Vector3{0, -1, 1})));
    // The requested up is at right angles to the line of sight, so here it is met exactly and not
    // just approached.
    EXPECT_TRUE(Near(camera->Up(), Vec3::right));

    // At a transform, from under a turned and moved parent: the look is in world space.
    Transform* rig = Make("rig");
    rig->SetPosition({3, 0, 0});
    // The roll of 30 degrees is there to be noticed: if the look were stored as a local rotation,
    // the rig would tilt the head and turn it away.
    rig->SetEulerAngles({0, 90, 30});
    Transform* head = Make("head", rig);
    head->SetLocalPosition({0, 0, 2});
    Transform* guest = Make("guest");
    guest->SetPosition({-4, 1, 7});
    // The head stands at (5, 0, 0), as the rig turns its local (0, 0, 2) to the right, so the look
    // runs along (-9, 1, 7).
    head->LookAt(*guest);
    EXPECT_TRUE(Near(head->Forward(), glm::normalize(guest->Position() - head->Position())));
    EXPECT_NEAR(glm::dot(head->Right(), Vec3::up), 0.0f, kTolerance);  // no roll
    EXPECT_GT(head->Up().y, 0.0f);

    // Straight down still points down, whatever right it picks.
    camera->LookAt(camera->Position() + Vector3{0, -5, 0});
    EXPECT_TRUE(Near(camera->Forward(), Vec3::down));

    // At itself: nothing to look at, the rotation stays.
    const Quaternion before = camera->Rotation();
    camera->LookAt(camera->Position());
    EXPECT_TRUE(SameRotation(camera->Rotation(), before));

    // The vector has length 2 on purpose: only its direction counts, and the up axis falls back to
    // the world's.
    camera->SetForward({-2, 0, 0});
    EXPECT_TRUE(Near(camera->Forward(), Vec3::left));
    EXPECT_TRUE(Near(camera->Up(), Vec3::up));
}

struct RotateCase {
    const char* name;
    bool turnedParent;  // the object sits under a parent turned 90 degrees right; else at the root
    Vector3 euler;      // its rotation (local under the parent)
    Vector3 axis;       // the turn, 90 degrees about this axis
    Space space;
    // World directions after the turn, also for the cases under a parent.
    Vector3 forward, up;
};

TEST_F(TransformTest, RotateTurnsAboutTheObjectsOwnAxesOrTheWorlds) {
    const RotateCase cases[] = {
        // Facing right, pitch 90 about its own right axis: it faces down, its top faces right.
        {"pitch, self", false, {0, 90, 0}, Vec3::right, Space::Self, Vec3::down, Vec3::right},
        // ... about the world's right axis its forward (the world's right) does not move.
        {"pitch, world", false, {0, 90, 0}, Vec3::right, Space::World, Vec3::right, Vec3::forward},
        // The same world rotation made by a turned parent: the answers are the same.
        {"pitch, self, turned parent", true, {0, 0, 0}, Vec3::right, Space::Self, Vec3::down, Vec3::right},
        {"pitch, world, turned parent",
         true,
         {0, 0, 0},
         Vec3::right,
         Space::World,
         Vec3::right,
         Vec3::forward},
        // Facing down, yaw about its own up (the world's forward) or about the world's up.
        {"yaw, self", false, {90, 0, 0}, Vec3::up, Space::Self, Vec3::right, Vec3::forward},
        {"yaw, world", false, {90, 0, 0}, Vec3::up, Space::World, Vec3::down, Vec3::right},
    };
    for (const RotateCase& c : cases) {
        // Both overloads must agree. They can share a table because each turn is about a single
        // axis: an axis times 90 is then the matching triple of Euler angles.
        for (bool byEuler : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byEuler ? ", by euler angles" : ", by axis and angle"));
            Transform* parent = c.turnedParent ? Make("parent") : nullptr;
            if (parent) parent->SetEulerAngles({0, 90, 0});
            Transform* t = Make("t", parent);
            // Local angles, so under the turned parent an unturned object faces the world's right,
            // just like the root object with a yaw of 90.
            t->SetLocalEulerAngles(c.euler);
            if (byEuler) {
                t->Rotate(c.axis * 90.0f, c.space);
            } else {
                t->Rotate(c.axis, 90.0f, c.space);
            }
            EXPECT_TRUE(Near(t->Forward(), c.forward));
            EXPECT_TRUE(Near(t->Up(), c.up));
            if (parent) {
                EXPECT_TRUE(Near(parent->Forward(), Vec3::right));  // the parent stays put
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Points, directions and vectors through a hierarchy

TEST_F(TransformTest, PointsGoThroughTurnedAndScaledParents) {
    Transform* building = Make("building");
    building->SetPosition({10, 0, 0});
    building->SetEulerAngles({0, 90, 0});
    building->SetLocalScale(Vector3(2));
    Transform* room = Make("room", building);
    room->SetLocalPosition({0, 0, 1});
    // Worked by hand: one unit forward of a building facing right and twice as big.
    EXPECT_TRUE(Near(room->Position(), {12, 0, 0}));
    // One forward in the room is one in the building as well, as the room has unit scale and no
    // turn yet. With the offset that makes 2, doubled to 4 and turned to the right: 10 + 4 = 14.
    EXPECT_TRUE(Near(room->TransformPoint({0, 0, 1}), {14, 0, 0}));
    EXPECT_TRUE(Near(building->InverseTransformPoint({12, 0, 0}), {0, 0, 1}));

    // From here on the chain mixes turns about several axes with different scales, so the checks
    // compare the conversions with each other instead of with hand-worked points.
    room->SetLocalEulerAngles({30, 0, 45});
    room->SetLocalScale(Vector3(0.5f));
    Transform* bed = Make("bed", room);
    bed->SetLocalPosition({1, -2, 3});
    bed->SetLocalEulerAngles({0, 200, 10});
    bed->SetLocalScale(Vector3(3));

    EXPECT_TRUE(Near(bed->TransformPoint(Vec3::zero), bed->Position()));
    // 2 for the building, times 0.5 for the room, times 3 for the bed.
    EXPECT_TRUE(Near(bed->LossyScale(), Vector3(3)));
    // One unit along the bed's forward is its position plus its forward times its world scale.
    EXPECT_TRUE(Near(bed->TransformPoint(Vec3::forward), bed->Position() + 3.0f * bed->Forward()));
    for (const Vector3& point : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-5, 0.5f, 8}}) {
        SCOPED_TRACE(Show(point));
        // Both orders are tried, there and back as well as back and there.
        EXPECT_TRUE(Near(bed->InverseTransformPoint(bed->TransformPoint(point)), point));
        EXPECT_TRUE(Near(bed->TransformPoint(bed->InverseTransformPoint(point)), point));
        // Directions turn only; vectors turn and scale.
        EXPECT_TRUE(Near(bed->TransformDirection(point), bed->Rotation() * point));
        // The longest vector here is about 28 units after scaling, so rounding is larger and the
        // bound is ten times wider.
        EXPECT_TRUE(Near(bed->TransformVector(point), 3.0f * (bed->Rotation() * point), 1e-3f));
        EXPECT_TRUE(Near(bed->InverseTransformDirection(bed->TransformDirection(point)), point));
        EXPECT_TRUE(Near(bed->InverseTransformVector(bed->TransformVector(point)), point));
    }

    // Setting the world position of a deep child lands it there.
    bed->SetPosition({-1, 7, 4});
    // The given position is in world space, so it has to be carried back through the turned and
    // scaled room and building to be stored as a local one.
    EXPECT_TRUE(Near(bed->Position(), {-1, 7, 4}));
    bed->SetRotation(Euler(10, 20, 30));
    EXPECT_TRUE(SameRotation(bed->Rotation(), Euler(10, 20, 30)));
}

}  // namespace
