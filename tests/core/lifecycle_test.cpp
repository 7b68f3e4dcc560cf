/*
 * Drives an engine frame by frame and checks when component hooks run, how visibility passes down
 * the object tree, when destroyed objects vanish, and how reparenting and lookups behave. Recorder
 * components and small local ones append "name:Hook" entries to the fixture's shared log, so a
 * test asserts the exact order of calls by comparing the whole vector. The log pointer is set in
 * the callback given to AddComponent, because hooks such as Awake would otherwise run before the
 * component had anywhere to write. Tests clear the log between phases so that each comparison
 * covers one phase only.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"

namespace hh::test {
namespace {

using Lifecycle = SceneWithClock;

// Works on its own copy, so the caller's log stays whole. The match is a substring anywhere in the
// entry: "Fixed" drops "c:FixedUpdate", and "child:" drops everything one recorder wrote.
std::vector<std::string> Without(std::vector<std::string> v, const std::string& what) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& s) { return s.find(what) != std::string::npos; }),
            v.end());
    return v;
}

TEST_F(Lifecycle, LayoutSetsFieldsBeforeAwakeAndFrameOrderHolds) {
    struct Probe : Component {
        float speed = 1.0f;
        float seenInAwake = 0.0f;
        void Awake() override { seenInAwake = speed; }
    };
    Probe* probe = nullptr;
    engine.Batch([&] {
        GameObject& go = scene().CreateObject("A");
        go.AddComponent<Recorder>([&](Recorder& r) { r.log = &log; });
        // The callback sets 7 before Awake copies speed into seenInAwake; a callback run after
        // Awake would leave the default 1 there.
        probe = &go.AddComponent<Probe>([](Probe& p) { p.speed = 7.0f; });
    });
    EXPECT_EQ(probe->seenInAwake, 7.0f);
    // No Start yet: it waits for the first Step, which the next comparison shows.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));

    log.clear();
    engine.Step(1.0 / 60.0);  // two fixed steps at 120 Hz
    EXPECT_EQ(log, (std::vector<std::string>{"c:Start", "c:FixedUpdate", "c:FixedUpdate", "c:Update",
                                             "c:LateUpdate"}));
    log.clear();
    engine.Step(1.0 / 60.0);
    // Start is absent now, as it runs once per component and not once per frame.
    EXPECT_EQ(Without(log, "Fixed"), (std::vector<std::string>{"c:Update", "c:LateUpdate"}));
}

// Runner overrides only LateUpdate and inherits Update, while Still has only Start. Three frames
// must therefore give three walker/runner pairs and nothing else, which shows that an inherited
// hook counts as filled and an empty one leaves no trace.
TEST_F(Lifecycle, EachHookRunsWhereAClassOrItsParentClassFillsItAndNowhereElse) {
    struct Walker : Component {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("walker:Update"); }
    };
    struct Runner : Walker {  // its Update is the walker's
        void LateUpdate() override { log->push_back("runner:LateUpdate"); }
    };
    struct Still : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override { log->push_back("still:Start"); }
    };
    scene().CreateObject("Runner").AddComponent<Runner>([&](Runner& r) { r.log = &log; });
    GameObject& later = scene().CreateObject("Later");
    // Hidden before its components are added, so not even Awake is logged for them during the
    // three frames.
    later.SetActive(false);
    later.AddComponent<Still>([&](Still& s) { s.log = &log; });
    later.AddComponent<Recorder>([&](Recorder& r) { r.log = &log; });
    StepFrames(3);
    EXPECT_EQ(Without(log, "Fixed"), (std::vector<std::string>{"walker:Update", "runner:LateUpdate", "walker:Update",
                                                                "runner:LateUpdate", "walker:Update",
                                                                "runner:LateUpdate"}));
    // Shown after frames with nothing to start: both still start before their first frame.
    log.clear();
    later.SetActive(true);
    StepFrames(1);
    // The waking entries come first, then both Starts in the order the components were added.
    // After that every Update precedes any LateUpdate, with the earlier object's component ahead
    // in each group.
    EXPECT_EQ(Without(log, "Fixed"), (std::vector<std::string>{"c:Awake", "c:OnEnable", "still:Start", "c:Start",
                                                                "walker:Update", "c:Update", "runner:LateUpdate",
                                                                "c:LateUpdate"}));
}

TEST_F(Lifecycle, HidingAParentHidesTheSubtreeAndShowingRestoresOnlyWhatWasShown) {
    GameObject& parent = scene().CreateObject("P");
    GameObject& child = parent.CreateChild("C");
    GameObject& hiddenChild = parent.CreateChild("H");
    // Hidden by its own flag, not through the parent, so showing the parent later must leave it
    // hidden.
    hiddenChild.SetActive(false);
    child.AddComponent<Recorder>([&](Recorder& r) { r.log = &log; r.label = "child"; });
    hiddenChild.AddComponent<Recorder>([&](Recorder& r) { r.log = &log; r.label = "hidden"; });
    engine.Step(1.0 / 60.0);
    log.clear();

    // The child keeps its own active flag and only its state in the hierarchy changes. The hidden
    // sibling logs nothing, since it was never enabled.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"child:OnDisable"}));
    EXPECT_EQ(scene().Find("C"), nullptr);  // finding by name sees active objects only
    StepFrames(2);
    EXPECT_EQ(log.size(), 1u);  // no updates while hidden

    log.clear();
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child:OnEnable"}));
    EXPECT_FALSE(hiddenChild.ActiveInHierarchy());

    log.clear();
    hiddenChild.SetActive(true);  // first shown now: Awake, OnEnable, then Start before its frame
    engine.Step(1.0 / 60.0);
    // The child runs in this frame too, so its entries are dropped before the fixed steps are.
    EXPECT_EQ(Without(Without(log, "child:"), "Fixed"),
              (std::vector<std::string>{"hidden:Awake", "hidden:OnEnable", "hidden:Start", "hidden:Update",
                                        "hidden:LateUpdate"}));
}

TEST_F(Lifecycle, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    GameObject& go = scene().CreateObject("A");
    auto& r = go.AddComponent<Recorder>([&](Recorder& c) { c.log = &log; });
    engine.Step(1.0 / 60.0);
    log.clear();
    r.SetEnabled(false);
    engine.Step(1.0 / 60.0);
    // The log is compared unfiltered, so a stray FixedUpdate after the disable would fail here as
    // well.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_TRUE(go.ActiveInHierarchy());
}

// Destroy is called from inside an Update, and the handle is read straight afterwards to show the
// object still exists for the rest of that frame. Once Step returns, the handles to the object,
// its child and its component all read null. The references go, child and r dangle from then on,
// so only handles may be used.
TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNull) {
    GameObject& go = scene().CreateObject("Doomed");
    GameObject& child = go.CreateChild("Kid");
    auto& r = go.AddComponent<Recorder>([&](Recorder& c) { c.log = &log; });
    Handle<GameObject> hObj(go), hChild(child);
    Handle<Recorder> hComp(r);

    struct Killer : Component {
        Handle<GameObject> victim;
        bool victimAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            engine().Destroy(*victim);
            victimAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    // The killer sits on a separate object that is not destroyed, so its flag can still be read
    // after the Step.
    auto& killer = scene().CreateObject("K").AddComponent<Killer>([&](Killer& k) { k.victim = hObj; });
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(killer.victimAliveAfterDestroy);
    EXPECT_FALSE(hObj);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hComp);
    EXPECT_EQ(log.back(), "c:OnDestroy");
    EXPECT_EQ(log[log.size() - 2], "c:OnDisable");
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPlacementOnRequest) {
    GameObject& a = scene().CreateObject("A");
    a.localPosition = {10, 0, 0};
    a.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    GameObject& b = scene().CreateObject("B");
    b.localPosition = {10, 0, 5};

    // Keeping the world placement means solving for new local values. The world offset from a is
    // (0, 0, 5), and undoing a's quarter turn about Y gives a local position of (-5, 0, 0). The
    // tolerance allows for rounding in the rotation.
    b.SetParent(&a, true);
    EXPECT_NEAR(glm::distance(b.Position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_EQ(a.FindChild("B"), &b);
    EXPECT_EQ(a.Child(0), &b);

    a.localPosition = {20, 0, 0};  // the child now moves with its parent
    EXPECT_NEAR(glm::distance(b.Position(), glm::vec3(20, 0, 5)), 0.0f, 1e-4f);

    // Detaching with the same flag turns the placement back into local values at the moved spot,
    // and the object becomes its own root.
    b.SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(b.Position(), glm::vec3(20, 0, 5)), 0.0f, 1e-4f);
    EXPECT_EQ(&b.Root(), &b);

    GameObject& c = scene().CreateObject("C");
    c.localPosition = {1, 2, 3};
    c.SetParent(&a, false);  // keeps the local values instead
    EXPECT_EQ(c.localPosition, glm::vec3(1, 2, 3));
}

TEST_F(Lifecycle, FindingByNameTagTypeChildNameAndIndex) {
    struct Marker : Component {};
    GameObject& root = scene().CreateObject("Root");
    GameObject& kid = root.CreateChild("Wheel Colliders");
    kid.tag = "Trailer";
    // This tag begins with the other one, so a lookup by prefix could return the wrong object.
    root.CreateChild("Other").tag = "TrailerConnector";
    kid.AddComponent<Marker>();

    EXPECT_EQ(scene().Find("Wheel Colliders"), &kid);
    EXPECT_EQ(root.FindChild("Wheel Colliders"), &kid);
    EXPECT_EQ(root.FindChild("wheel colliders"), nullptr);
    // Children are indexed from 0 in creation order; an index past the end gives null.
    EXPECT_EQ(root.Child(1)->name, "Other");
    EXPECT_EQ(root.Child(5), nullptr);
    EXPECT_EQ(scene().FindWithTag("Trailer"), &kid);
    EXPECT_EQ(scene().FindWithTag("Trail"), nullptr);  // tags compare exactly
    EXPECT_EQ(&engine.FindObjectOfType<Marker>()->gameObject(), &kid);
}

}  // namespace
}  // namespace hh::test
