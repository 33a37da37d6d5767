/*
 * Checks when components receive their hooks, when objects really go away, and what weak
 * references see in between. Recorder components append each hook to one global list, and the
 * tests compare that list with the exact order they expect. Adding a component to an active object
 * wakes it at once; its start and its updates come with the following frames. Destroy takes effect
 * at the end of a frame and DestroyImmediate at once, so the tests run a frame between a Destroy
 * and the checks that depend on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "support/Harness.h"

using engine::Component;
using engine::Object;
using engine::Ref;
using testing_support::Harness;

namespace {

// One list for all recorders, so that the order between components shows too. It is global because
// it has to outlive the recorders, whose last entries are written while they are being destroyed.
std::vector<std::string> g_events;

// Writes every hook it receives as "<name>.<hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override {
    if (recordSteps) Add("FixedUpdate");
  }
  void Update() override {
    if (recordSteps) Add("Update");
  }
  void LateUpdate() override {
    if (recordSteps) Add("LateUpdate");
  }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void OnApplicationPause(bool p) override { Add(p ? "Pause(true)" : "Pause(false)"); }
  // Turn this off when a test is about waking, enabling and destroying, so that the number of
  // frames it runs does not change the expected list.
  bool recordSteps = true;

 private:
  void Add(const char* hook) { g_events.push_back(name_ + "." + hook); }
  std::string name_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Cleared at the start and not at the end: the harness is a member and goes after TearDown, so
  // hooks that run then would otherwise leak into the next test.
  void SetUp() override { g_events.clear(); }
  Harness h{0.02f};  // one physics step per frame
};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
  Object* o = Object::Create("o");
  o->AddComponent<Recorder>("a");
  o->AddComponent<Recorder>("b");
  h.Frame();
  o->SetActive(false);
  o->SetActive(true);
  h.Rt().SendApplicationPause(true);
  engine::Destroy(o);
  // 4 for waking and enabling, 2 starts, 6 for the steps and updates of one frame, 4 for switching
  // off and on, 2 for the pause: 18.
  EXPECT_EQ(g_events.size(), 18u);  // nothing of the destruction yet
  h.Frame();
  const std::vector<std::string> expected = {
      "a.Awake",      "a.OnEnable",    "b.Awake",      "b.OnEnable",    // added to an active object
      "a.Start",      "b.Start",                                         // before the first step
      "a.FixedUpdate", "b.FixedUpdate", "a.Update",    "b.Update",      //
      "a.LateUpdate", "b.LateUpdate",                                    //
      "a.OnDisable",  "b.OnDisable",   "a.OnEnable",   "b.OnEnable",    // deactivate, activate
      "a.Pause(true)", "b.Pause(true)",                                  //
      // the object still runs a whole frame after Destroy was asked for
      "a.FixedUpdate", "b.FixedUpdate", "a.Update",    "b.Update",      //
      "a.LateUpdate", "b.LateUpdate",                                    //
      "a.OnDisable",  "b.OnDisable",   "a.OnDestroy",  "b.OnDestroy"};
  EXPECT_EQ(g_events, expected);
}

TEST_F(LifecycleTest, InactiveAndDisabledComponentsWait) {
  struct Case {
    const char* name;
    bool objectActive;
    bool componentEnabled;
    std::vector<std::string> untilFirstFrame;
  };
  const Case cases[] = {
      {"active+enabled", true, true, {"c.Awake", "c.OnEnable", "c.Start", "c.Update"}},
      {"active+disabled", true, false, {"c.Awake"}},
      {"inactive+enabled", false, true, {}},
      {"inactive+disabled", false, false, {}},
  };
  for (const Case& c : cases) {
    g_events.clear();
    Object* holder = Object::Create(c.name);
    holder->SetActive(c.objectActive);
    // The enabled flag is set inside the template's build function, before the component wakes.
    // Adding the component straight to an active object would already have run OnEnable, and the
    // disabled cases could not be told apart.
    engine::Template t{"t", "t", [&](Object& root) { root.AddComponent<Recorder>("c")->SetEnabled(c.componentEnabled); }};
    // The instance goes under the holder and takes on its active state, so an inactive holder
    // holds back even Awake.
    h.Rt().Instantiate(t, holder);
    h.Frame();
    // The other per-frame hooks are dropped to keep the table short; Update stands for them.
    std::erase_if(g_events, [](const std::string& e) { return e == "c.FixedUpdate" || e == "c.LateUpdate"; });
    EXPECT_EQ(g_events, c.untilFirstFrame) << c.name;
    // Removed at once so that the next case's frame does not step it. The OnDisable and OnDestroy
    // this may record are cleared at the top of the loop.
    engine::DestroyImmediate(holder);
  }
}

TEST_F(LifecycleTest, FirstActivationAwakensLateAndEnablingStartsOnce) {
  Object* o = Object::Create("o");
  o->SetActive(false);
  // On an inactive object the new component receives nothing, not even Awake, until
  // SetActive(true) below.
  auto* r = o->AddComponent<Recorder>("c");
  r->recordSteps = false;
  h.Frame();
  EXPECT_TRUE(g_events.empty());
  o->SetActive(true);
  h.Frame();
  // Switching off and on repeats OnDisable and OnEnable, but Start has already run and must not
  // appear a second time.
  r->SetEnabled(false);
  r->SetEnabled(true);
  h.Frame();
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, TemplateComponentsSeeTheirSiblingsInAwake) {
  struct Needs : Component {
    void Awake() override { found = GameObject().GetComponent<Recorder>() != nullptr; }
    bool found = false;
  };
  engine::Resources::Register("Test/Sibling", [](Object& root) {
    // Needs is added before the Recorder it looks for. It can find it only because a template's
    // components wake after the whole build function has run.
    root.AddComponent<Needs>();
    root.AddComponent<Recorder>("late");
  });
  Object* o = h.Rt().Instantiate(*engine::Resources::Load("Test/Sibling"));
  EXPECT_TRUE(o->GetComponent<Needs>()->found);
  // The object is named after the last part of the resource path.
  EXPECT_EQ(o->Name(), "Sibling");
  EXPECT_EQ(engine::Resources::Load("Test/Missing"), nullptr);
  EXPECT_THROW(engine::Resources::Register("Test/Sibling", nullptr), std::logic_error);
  // The registry is shared by the whole process. Left in place, the entry would make the first
  // Register throw if this test ran again.
  engine::Resources::Unregister("Test/Sibling");
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Adder : Component {
    void Update() override {
      if (!added) added = GameObject().AddComponent<Recorder>("late");
    }
    Recorder* added = nullptr;
  };
  Object* o = Object::Create("o");
  o->AddComponent<Adder>();
  h.Frame();
  // Awake and OnEnable run inside AddComponent, in the middle of the update. LateUpdate of the
  // same frame is missing because a component gets no frame hooks before its Start.
  EXPECT_EQ(g_events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  g_events.clear();
  h.Frame();
  EXPECT_EQ(g_events, (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredDestructionTakesChildrenAndClearsReferences) {
  Object* parent = Object::Create("parent");
  Object* child = Object::Create("child", parent);
  child->AddComponent<Recorder>("child")->recordSteps = false;
  Ref<Object> rp(parent), rc(child);
  Ref<Recorder> rr(child->GetComponent<Recorder>());
  engine::Destroy(parent);
  engine::Destroy(parent);  // asking twice is harmless
  // Until the end of the frame the objects are only marked, so references to the parent, the child
  // and the child's component all still hold.
  EXPECT_TRUE(rp && rc && rr);
  EXPECT_TRUE(parent->IsDestroying());
  h.Frame();
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rr);
  EXPECT_EQ(rr.Get(), nullptr);
  // The child still gets its Start, although its parent was given up before the frame began.
  EXPECT_EQ(g_events, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start", "child.OnDisable",
                                                 "child.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  Object* o = Object::Create("o");
  auto* a = o->AddComponent<Recorder>("a");
  a->recordSteps = false;
  Ref<Recorder> ra(a);
  engine::Destroy(a);
  h.Frame();
  EXPECT_FALSE(ra);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(g_events.back(), "a.OnDestroy");
  struct SelfDestroyer : Component {
    // A component may destroy its own object from a hook, since the deferred destruction does not
    // pull the object away while Update is running.
    void Update() override { engine::Destroy(&GameObject()); }
  };
  Ref<Object> ro(o);
  o->AddComponent<SelfDestroyer>();
  h.Frames(2);
  EXPECT_FALSE(ro);
}

TEST_F(LifecycleTest, WeakReferencesCopyMoveAndReset) {
  Object* o = Object::Create("o");
  Ref<Object> a(o);
  Ref<Object> b = a;
  // A move empties its source, while the copy in a stays independent of both.
  Ref<Object> c = std::move(b);
  EXPECT_TRUE(a && c);
  EXPECT_FALSE(b);
  Ref<Object> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.Get(), nullptr);
  // References are cleared at once here, with no frame in between, and every remaining copy is
  // affected.
  engine::DestroyImmediate(o);
  EXPECT_FALSE(a);
  EXPECT_FALSE(c);
  a = nullptr;
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTimeWithACap) {
  struct Counter : Component {
    void FixedUpdate() override {
      ++steps;
      // Inside a physics step the ordinary delta time reads as the fixed step, so shared code can
      // use DeltaTime in either place.
      EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), engine::Time::FixedDeltaTime());
    }
    int steps = 0;
  };
  Harness sixty(1.0f / 60.0f);
  auto* c = Object::Create("c")->AddComponent<Counter>();
  sixty.Frames(60);
  EXPECT_EQ(c->steps, 50);  // one second at 0.02 s per step
  engine::Time::SetTimeScale(0);
  sixty.Frames(30);
  // Thirty more frames pass at a time scale of 0: scaled time stands still while unscaled time
  // goes on.
  EXPECT_EQ(c->steps, 50);  // no scaled time, no steps
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
  EXPECT_GT(engine::Time::UnscaledDeltaTime(), 0.0f);
  // The scale is global, so it is put back both for the hitch below and for later tests.
  engine::Time::SetTimeScale(1);
  // 5 s at 0.02 s a step would be 250 steps. At most 17 are allowed, which covers 0.34 s; the rest
  // of the hitch is not simulated in this frame.
  sixty.Rt().Step(5.0f);  // a long hitch: capped, not a burst of 250 steps
  EXPECT_LE(c->steps, 50 + 17);
}

TEST_F(LifecycleTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
  struct Faulty : Component {
    void Start() override { throw std::runtime_error("bad start"); }
    void Update() override { throw std::runtime_error("bad update"); }
  };
  engine::LogCapture log;
  Object* o = Object::Create("faulty");
  o->AddComponent<Faulty>();
  // Created after the faulty object, so its hooks come behind the throwing ones and would be lost
  // if an exception ended the phase.
  auto* r = Object::Create("fine")->AddComponent<Recorder>("fine");
  h.Frames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad start"));
  // Update is still called after Start has thrown, so one failure does not switch the component
  // off.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad update"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'faulty'"));
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "fine.Update"), 2);
  EXPECT_TRUE(r->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, FindsComponentsInChildrenAndParents) {
  Object* root = Object::Create("root");
  Object* mid = Object::Create("mid", root);
  Object* leaf = Object::Create("leaf", mid);
  auto* r = leaf->AddComponent<Recorder>("r");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  // The search upwards begins with the object itself, and the one downwards reaches grandchildren.
  // Neither looks the other way, so mid finds nothing above it.
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
  EXPECT_EQ(mid->GetComponentInParent<Recorder>(), nullptr);
  // Switching off mid hides the leaf from the searches unless inactive objects are asked for with
  // true. The leaf's own flag stays set, so it would come back together with mid.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_TRUE(leaf->ActiveSelf());
  EXPECT_EQ(h.Rt().FindComponent<Recorder>(), nullptr);
  EXPECT_EQ(h.Rt().FindComponent<Recorder>(true), r);
}

}  // namespace
