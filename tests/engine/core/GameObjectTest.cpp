// Game objects: finding components up and down the hierarchy, finding objects by tag and name,
// layers, and what being active means under inactive parents.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

using engine::ArgumentOutOfRangeException;
using engine::GameObject;
using engine::Transform;
using test::Events;
using test::Journal;
using test::Recorder;

// Components that only carry a label, so a test can say which one it got.
class Labelled : public engine::Component {
public:
    // In the initializer, the label outside the parentheses is the member and the one inside is
    // the parameter, which is moved from.
    explicit Labelled(std::string label) : label(std::move(label)) {}
    std::string label;
};
class Lamp : public Labelled {
public:
    using Labelled::Labelled;
};
// Stands below Lamp, so a query for Lamp or Labelled must return it, while a query for NeonLamp
// must pass over a plain Lamp.
class NeonLamp : public Lamp {
public:
    using Lamp::Lamp;
};
// Shares only the Labelled base with Lamp, so it turns up in queries for Labelled but not in those
// for Lamp.
class Bell : public Labelled {
public:
    using Labelled::Labelled;
};
class Sign : public Labelled {
public:
    using Labelled::Labelled;
};

// A null result becomes "none", so a query that finds nothing can be compared as text like any
// other. No component in these tests may carry that word as its label.
template <class T>
std::string LabelOf(const T* component) {
    return component ? component->label : "none";
}

// Keeps the order of the input, so comparing the labels also checks the order of the results.
// Every pointer is dereferenced, so the list must not hold null.
template <class T>
std::vector<std::string> LabelsOf(const std::vector<T*>& components) {
    std::vector<std::string> labels;
    for (const T* component : components) labels.push_back(component->label);
    return labels;
}

class GameObjectTest : public test::EngineTest {
protected:
    // Objects come into being in the order of the calls to Make, and the tag and name tests rely
    // on that order. Each one starts at the top level and is then moved under its parent, if one
    // is given.
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name);
        // Passing false keeps the child's local values rather than its place in the world.
        if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
        return object;
    }
};

// ---------------------------------------------------------------------------------------------
// Components on one object

TEST_F(GameObjectTest, GetComponentFindsTheFirstOfATypeOrItsSubtypes) {
    // The bell goes on first and the neon lamp before the plain one. A query for Lamp must
    // therefore skip a component of another type and then settle for a subtype instead of looking
    // on for an exact match.
    GameObject* desk = Make("desk");
    desk->AddComponent<Bell>("bell");
    desk->AddComponent<NeonLamp>("neon");
    desk->AddComponent<Lamp>("lamp");

    EXPECT_EQ(LabelOf(desk->GetComponent<Lamp>()), "neon");
    EXPECT_EQ(LabelOf(desk->GetComponent<NeonLamp>()), "neon");
    EXPECT_EQ(LabelOf(desk->GetComponent<Bell>()), "bell");
    EXPECT_EQ(desk->GetComponent<Sign>(), nullptr);
    // Nothing added a Transform here: the object brings its own, and the general query must find
    // that same one.
    EXPECT_EQ(desk->GetComponent<Transform>(), desk->GetTransform());
    EXPECT_EQ(LabelsOf(desk->GetComponents<Lamp>()), (std::vector<std::string>{"neon", "lamp"}));
    // Asking for the common base gives all three in the order they were added, not grouped by
    // type.
    EXPECT_EQ(LabelsOf(desk->GetComponents<Labelled>()), (std::vector<std::string>{"bell", "neon", "lamp"}));
    EXPECT_TRUE(desk->GetComponents<Sign>().empty());
    // From a component, the same answers.
    EXPECT_EQ(LabelOf(desk->GetComponent<Bell>()->GetComponent<Lamp>()), "neon");
}

TEST_F(GameObjectTest, DestroyedComponentsAreNoLongerFound) {
    GameObject* desk = Make("desk");
    auto* neon = desk->AddComponent<NeonLamp>("neon");
    auto* lamp = desk->AddComponent<Lamp>("lamp");
    auto* bell = desk->AddComponent<Bell>("bell");

    // Takes effect before the next line, without a frame, so neon must not be used from here on.
    engine::DestroyImmediate(neon);
    EXPECT_EQ(LabelOf(desk->GetComponent<Lamp>()), "lamp");
    EXPECT_EQ(LabelsOf(desk->GetComponents<Lamp>()), std::vector<std::string>{"lamp"});

    // A deferred destruction lands at the end of the frame.
    engine::Destroy(lamp);
    RunFrames(1);
    // The bell stays on the desk throughout, so these three nulls come from the lamp being gone
    // and not from an empty object. The searches through children and parents begin at the desk
    // itself and would also meet a lamp left behind there.
    EXPECT_EQ(desk->GetComponent<Lamp>(), nullptr);
    EXPECT_EQ(desk->GetComponentInChildren<Lamp>(), nullptr);
    EXPECT_EQ(desk->GetComponentInParent<Lamp>(), nullptr);
    EXPECT_EQ(desk->GetComponent<Bell>(), bell);
}

// ---------------------------------------------------------------------------------------------
// Components through the hierarchy
//
//   lobby [Sign "lobby"]
//   ├── desk [Lamp "desk"]
//   │   └── drawer [Lamp "drawer", Bell "drawer"]
//   ├── closet (inactive) [Bell "closet"]
//   │   └── shelf [Lamp "shelf"]                   active itself, inactive through the closet
//   │       └── box (inactive) [Sign "box"]
//   └── porch [Bell "porch"]
//       └── light (inactive) [NeonLamp "light"]

class HierarchyQueryTest : public GameObjectTest {
protected:
    // Builds the tree drawn above. The expected lists depend on the lobby's children being made in
    // the order desk, closet, porch. Each label repeats the name of its object, so an answer tells
    // where it was found; the drawer's two components share a label and are told apart by the type
    // asked for.
    void SetUp() override {
        GameObjectTest::SetUp();
        lobby = Make("lobby");
        lobby->AddComponent<Sign>("lobby");
        desk = Make("desk", lobby);
        desk->AddComponent<Lamp>("desk");
        drawer = Make("drawer", desk);
        drawer->AddComponent<Lamp>("drawer");
        drawer->AddComponent<Bell>("drawer");
        closet = Make("closet", lobby);
        closet->AddComponent<Bell>("closet");
        shelf = Make("shelf", closet);
        shelf->AddComponent<Lamp>("shelf");
        box = Make("box", shelf);
        box->AddComponent<Sign>("box");
        porch = Make("porch", lobby);
        porch->AddComponent<Bell>("porch");
        light = Make("light", porch);
        light->AddComponent<NeonLamp>("light");
        // The switches are thrown only when the tree is complete. The shelf keeps its own switch
        // on and is dark only through the closet, while the box is off by itself as well, so
        // opening the closet brings back the shelf but not the box.
        closet->SetActive(false);
        box->SetActive(false);
        light->SetActive(false);
    }

public:
    // Public because the query lambdas reach them through a HierarchyQueryTest reference. The test
    // body belongs to a class derived from this one, and C++ does not let a derived class use
    // protected members through a reference to its base.
    GameObject *lobby, *desk, *drawer, *closet, *shelf, *box, *porch, *light;
};

// One row of the table. The query gets the fixture as an argument, so the lambdas need no
// captures.
struct QueryCase {
    const char* name;
    std::function<std::vector<std::string>(HierarchyQueryTest&)> query;
    std::vector<std::string> expected;
};

// One answer as a list, so single and multiple results share the table.
template <class T>
std::vector<std::string> One(const T* component) {
    // A single query that finds nothing gives a list with one entry, "none", whereas a plural
    // query that finds nothing gives an empty list.
    return {LabelOf(component)};
}

// Going down, an inactive object closes off its whole branch, since everything below it is
// inactive too. Going up, an inactive object is only passed over and the walk goes on: from the
// box, the default search for a Sign skips box, shelf and closet and ends at the lobby, while the
// search that includes inactive objects stops at the box itself.
TEST_F(HierarchyQueryTest, QueriesSkipInactiveObjectsUnlessAskedNotTo) {
    using H = HierarchyQueryTest;
    const QueryCase cases[] = {
        // Down: this object first, then depth first in child order.
        {"lamp in lobby", [](H& h) { return One(h.lobby->GetComponentInChildren<Lamp>()); }, {"desk"}},
        {"bell in lobby (depth first)",
         [](H& h) { return One(h.lobby->GetComponentInChildren<Bell>()); },
         {"drawer"}},
        {"bell in lobby, inactive too",
         [](H& h) { return One(h.lobby->GetComponentInChildren<Bell>(true)); },
         {"drawer"}},
        {"sign in lobby (itself)",
         [](H& h) { return One(h.lobby->GetComponentInChildren<Sign>()); },
         {"lobby"}},
        {"lamp in closet", [](H& h) { return One(h.closet->GetComponentInChildren<Lamp>()); }, {"none"}},
        {"lamp in closet, inactive too",
         [](H& h) { return One(h.closet->GetComponentInChildren<Lamp>(true)); },
         {"shelf"}},
        {"sign in shelf", [](H& h) { return One(h.shelf->GetComponentInChildren<Sign>()); }, {"none"}},
        {"sign in shelf, inactive too",
         [](H& h) { return One(h.shelf->GetComponentInChildren<Sign>(true)); },
         {"box"}},
        {"lamp in porch", [](H& h) { return One(h.porch->GetComponentInChildren<Lamp>()); }, {"none"}},
        {"lamp in porch, inactive too",
         [](H& h) { return One(h.porch->GetComponentInChildren<Lamp>(true)); },
         {"light"}},
        {"lamps in lobby",
         [](H& h) { return LabelsOf(h.lobby->GetComponentsInChildren<Lamp>()); },
         {"desk", "drawer"}},
        {"lamps in lobby, inactive too",
         [](H& h) { return LabelsOf(h.lobby->GetComponentsInChildren<Lamp>(true)); },
         {"desk", "drawer", "shelf", "light"}},
        {"bells in lobby",
         [](H& h) { return LabelsOf(h.lobby->GetComponentsInChildren<Bell>()); },
         {"drawer", "porch"}},
        {"bells in lobby, inactive too",
         [](H& h) { return LabelsOf(h.lobby->GetComponentsInChildren<Bell>(true)); },
         {"drawer", "closet", "porch"}},
        {"signs in lobby, inactive too",
         [](H& h) { return LabelsOf(h.lobby->GetComponentsInChildren<Sign>(true)); },
         {"lobby", "box"}},
        {"neon lamps in desk",
         [](H& h) { return LabelsOf(h.desk->GetComponentsInChildren<NeonLamp>(true)); },
         {}},
        {"from a component",
         [](H& h) { return One(h.lobby->GetComponent<Sign>()->GetComponentInChildren<Bell>()); },
         {"drawer"}},
        {"from a component, inactive too",
         [](H& h) { return LabelsOf(h.closet->GetComponent<Bell>()->GetComponentsInChildren<Lamp>(true)); },
         {"shelf"}},

        // Up: this object first, then its parents.
        {"lamp above drawer (itself)",
         [](H& h) { return One(h.drawer->GetComponentInParent<Lamp>()); },
         {"drawer"}},
        {"sign above drawer", [](H& h) { return One(h.drawer->GetComponentInParent<Sign>()); }, {"lobby"}},
        {"bell above desk", [](H& h) { return One(h.desk->GetComponentInParent<Bell>()); }, {"none"}},
        {"bell above shelf", [](H& h) { return One(h.shelf->GetComponentInParent<Bell>()); }, {"none"}},
        {"bell above shelf, inactive too",
         [](H& h) { return One(h.shelf->GetComponentInParent<Bell>(true)); },
         {"closet"}},
        {"sign above box", [](H& h) { return One(h.box->GetComponentInParent<Sign>()); }, {"lobby"}},
        {"sign above box, inactive too",
         [](H& h) { return One(h.box->GetComponentInParent<Sign>(true)); },
         {"box"}},
        {"lamp above light, inactive too",
         [](H& h) { return One(h.light->GetComponentInParent<Lamp>(true)); },
         {"light"}},
        {"bell above light", [](H& h) { return One(h.light->GetComponentInParent<Bell>()); }, {"porch"}},
        {"from a component",
         [](H& h) { return One(h.drawer->GetComponent<Bell>()->GetComponentInParent<Sign>()); },
         {"lobby"}},
    };
    // A failed expectation does not end the loop, so every row is tried and the name tells which
    // one went wrong.
    for (const QueryCase& c : cases) {
        EXPECT_EQ(c.query(*this), c.expected) << c.name;
    }
}

TEST_F(HierarchyQueryTest, QueriesFollowActivationAndReparenting) {
    // One switch is enough to bring back the shelf, whose own switch was never turned off. The
    // light is still off under the porch and so is missing from the list below.
    closet->SetActive(true);
    EXPECT_EQ(LabelsOf(lobby->GetComponentsInChildren<Lamp>()),
              (std::vector<std::string>{"desk", "drawer", "shelf"}));
    // The same query gave "none" in the table above, when the closet was still inactive.
    EXPECT_EQ(LabelOf(shelf->GetComponentInParent<Bell>()), "closet");

    // The light moves out of the porch into the open drawer: found there, inactive or not.
    light->GetTransform()->SetParent(drawer->GetTransform());
    // Even a search that includes inactive objects must come back empty, or the porch would still
    // be holding on to a child that has left.
    EXPECT_EQ(LabelsOf(porch->GetComponentsInChildren<Lamp>(true)), std::vector<std::string>{});
    EXPECT_EQ(LabelsOf(desk->GetComponentsInChildren<Lamp>(true)),
              (std::vector<std::string>{"desk", "drawer", "light"}));
    // The drawer and everything above it are active, so the light's own switch is all that kept it
    // hidden from default queries.
    light->SetActive(true);
    // The light has no Bell of its own, so the nearest one is the drawer's. Before the move the
    // same search ended at the porch.
    EXPECT_EQ(LabelOf(light->GetComponentInParent<Bell>()), "drawer");
    EXPECT_EQ(LabelsOf(desk->GetComponentsInChildren<Lamp>()),
              (std::vector<std::string>{"desk", "drawer", "light"}));
}

// ---------------------------------------------------------------------------------------------
// Finding objects

TEST_F(GameObjectTest, FindWithTagGivesTheFirstActiveInCreationOrder) {
    // The two oldest guests are both inactive, one by its own switch and one through its parent. A
    // search that ignored activity would return one of them instead of the first active guest.
    GameObject* hidden = Make("hidden");
    hidden->SetActive(false);
    GameObject* attic = Make("attic");
    GameObject* underAttic = Make("under attic", attic);
    attic->SetActive(false);
    GameObject* first = Make("first");
    GameObject* second = Make("second");
    GameObject* third = Make("third");
    // Hierarchy order is not creation order: the first guest sits under the last one.
    first->GetTransform()->SetParent(third->GetTransform());
    // The attic itself stays untagged, so only the object under it can answer to the tag.
    for (GameObject* guest : {hidden, underAttic, first, second, third}) guest->SetTag("Guest");
    Make("clerk")->SetTag("Staff");

    // A walk through the hierarchy would meet second, then third, then first below it. Creation
    // order puts first in front, and the full list must follow the same rule.
    EXPECT_EQ(GameObject::FindWithTag("Guest"), first);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Guest"), (std::vector<GameObject*>{first, second, third}));
    EXPECT_EQ(GameObject::FindWithTag("Ghost"), nullptr);
    EXPECT_TRUE(attic->CompareTag(GameObject::kUntagged));

    // Switching objects on and off changes the answer at once.
    first->SetActive(false);
    // With the first guest off, the answer passes to the next one in creation order.
    EXPECT_EQ(GameObject::FindWithTag("Guest"), second);
    attic->SetActive(true);
    // Only the attic was switched, yet the guest below it becomes active and, being older than
    // second, takes over the answer.
    EXPECT_EQ(GameObject::FindWithTag("Guest"), underAttic);
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Guest"), hidden);

    // An object on its way out is not found, and once it is gone the order of the rest holds.
    engine::Destroy(hidden);
    // No frame has run since Destroy, so the hidden object still exists; being marked is enough to
    // take it out of the search.
    EXPECT_EQ(GameObject::FindWithTag("Guest"), underAttic);
    // The guest under the attic goes with its parent. After the frame both of the oldest guests
    // are gone, and with first still switched off the answer is second.
    engine::Destroy(attic);
    RunFrames(1);
    EXPECT_EQ(GameObject::FindWithTag("Guest"), second);
    first->SetActive(true);
    // Back on, first stands ahead of second again instead of joining at the end.
    EXPECT_EQ(GameObject::FindWithTag("Guest"), first);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Guest"), (std::vector<GameObject*>{first, second, third}));

    // Retagging counts too.
    first->SetTag("Staff");
    EXPECT_EQ(GameObject::FindWithTag("Guest"), second);
    EXPECT_TRUE(first->CompareTag("Staff"));
}

TEST_F(GameObjectTest, FindByNameGivesTheFirstActiveObject) {
    // The oldest object of that name is inactive, so it has to be passed over. Of the other two,
    // the one under the lobby was made before the one at the top level and is the expected answer.
    GameObject* sleeping = Make("guest");
    sleeping->SetActive(false);
    GameObject* lobby = Make("lobby");
    GameObject* awake = Make("guest", lobby);
    GameObject* outside = Make("guest");

    EXPECT_EQ(GameObject::Find("guest"), awake);
    EXPECT_EQ(GameObject::Find("lobby"), lobby);
    EXPECT_EQ(GameObject::Find("Guest"), nullptr);  // names are case-sensitive
    EXPECT_EQ(GameObject::Find("nobody"), nullptr);

    lobby->SetActive(false);
    // Switching off the lobby hides the guest below it too, which leaves the one at the top level.
    EXPECT_EQ(GameObject::Find("guest"), outside);
    EXPECT_EQ(GameObject::Find("lobby"), nullptr);

    // Renamed while inactive under the lobby; the new name has to hold once the lobby is back on.
    awake->SetName("manager");
    lobby->SetActive(true);
    EXPECT_EQ(GameObject::Find("manager"), awake);
}

// ---------------------------------------------------------------------------------------------
// Layers

TEST_F(GameObjectTest, LayersRunFrom0To31) {
    GameObject* guest = Make("guest");
    // Covers both ends of the allowed range, 0 and 31, with two values in between.
    for (int layer : {0, 1, 8, 31}) {
        guest->SetLayer(layer);
        EXPECT_EQ(guest->Layer(), layer);
    }
    // The values -1 and 32 lie just outside the range, and the two extremes of int catch a check
    // that overflows.
    for (int layer : {-1, 32, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(layer);
        // Starts each round from a known valid layer, so the last check can tell a refused call
        // from one that stored the value before throwing.
        guest->SetLayer(5);
        try {
            guest->SetLayer(layer);
            // Reached only if SetLayer did not throw. It records the failure without leaving the
            // test, so the remaining values are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "layer");
        }
        EXPECT_EQ(guest->Layer(), 5);
    }
}

// ---------------------------------------------------------------------------------------------
// Active switches

class ActivationTest : public GameObjectTest {
protected:
    // A member, so it outlives the engine, which still talks to the recorders as it shuts down.
    Journal journal{{"Awake", "OnEnable", "Start", "Update", "OnDisable"}};
};

// Take empties the journal, so each comparison below covers only what happened since the one
// before it.
TEST_F(ActivationTest, ActiveInHierarchyFollowsTheParents) {
    GameObject* storeroom = Make("storeroom");
    storeroom->SetActive(false);
    GameObject* cart = Make("cart", storeroom);
    GameObject* mop = Make("mop", cart);
    // Added under an inactive parent, so not even Awake comes yet; it is held back until the cart
    // is moved out.
    mop->AddComponent<Recorder>(journal, "mop");
    GameObject* lobby = Make("lobby");

    EXPECT_TRUE(cart->ActiveSelf());
    EXPECT_FALSE(cart->ActiveInHierarchy());
    EXPECT_TRUE(mop->ActiveSelf());
    EXPECT_FALSE(mop->ActiveInHierarchy());
    RunFrames(2);
    EXPECT_EQ(journal.Take(), Events{});  // asleep under the storeroom

    // Moved out under an active lobby, the cart and the mop in it wake and play from the next frame.
    cart->GetTransform()->SetParent(lobby->GetTransform());
    EXPECT_TRUE(cart->ActiveInHierarchy());
    EXPECT_TRUE(mop->ActiveInHierarchy());
    // Both calls come from within SetParent, before any frame has run. Start and Update need the
    // frame that follows.
    EXPECT_EQ(journal.Take(), (Events{"mop.Awake", "mop.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"mop.Start", "mop.Update"}));

    // Switching the lobby off reaches the mop; its own switch stays on.
    lobby->SetActive(false);
    EXPECT_TRUE(mop->ActiveSelf());
    EXPECT_FALSE(mop->ActiveInHierarchy());
    // The call comes at the switch itself and does not wait for the next frame.
    EXPECT_EQ(journal.Take(), Events{"mop.OnDisable"});
    RunFrames(1);
    EXPECT_EQ(journal.Take(), Events{});

    // A child switched off itself stays off when its parent comes back on.
    mop->SetActive(false);
    lobby->SetActive(true);
    EXPECT_TRUE(cart->ActiveInHierarchy());
    EXPECT_FALSE(mop->ActiveInHierarchy());
    RunFrames(1);
    EXPECT_EQ(journal.Take(), Events{});
    mop->SetActive(true);
    EXPECT_TRUE(mop->ActiveInHierarchy());
    RunFrames(1);
    // Awake and Start are missing because each had its one call earlier; coming back on brings
    // only OnEnable and then the usual Update.
    EXPECT_EQ(journal.Take(), (Events{"mop.OnEnable", "mop.Update"}));

    // Back into the dark storeroom, keeping the local values or not.
    for (bool worldPositionStays : {true, false}) {
        SCOPED_TRACE(worldPositionStays);
        cart->GetTransform()->SetParent(storeroom->GetTransform(), worldPositionStays);
        EXPECT_FALSE(mop->ActiveInHierarchy());
        EXPECT_EQ(journal.Take(), Events{"mop.OnDisable"});
        RunFrames(1);
        EXPECT_EQ(journal.Take(), Events{});
        // Without a parent only the cart's own switch counts, and that was never turned off, so
        // the mop is active again.
        cart->GetTransform()->SetParent(nullptr, worldPositionStays);
        EXPECT_TRUE(mop->ActiveInHierarchy());
        // No frame runs after this, so the second round begins with the mop enabled and an empty
        // journal, and its first check sees nothing but the OnDisable.
        EXPECT_EQ(journal.Take(), Events{"mop.OnEnable"});
    }
}

}  // namespace
