/*
 * Checks how scenes come and go and how two kinds of singleton live with them. Additive loads and
 * asynchronous unloads are requests that the next frame carries out, so the tests look at the
 * state both before and after a frame. The first kind of singleton is made on demand and lives in
 * the persistent scene; the second is never made on demand and belongs to whichever component
 * registered first. Static counters record creations and destructions, and outlive each test's
 * Runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "framework/SceneSingleton.h"
#include "framework/Singleton.h"
#include "support/Harness.h"

using engine::Component;
using engine::Object;
using engine::Ref;
using testing_support::Harness;

namespace {

// The counter is static, so a test sets it to 0 just before the step whose destructions it counts.
struct Marker : Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

// Registrations go with their Runtime, so each test that needs these scenes calls this for its
// own. The prop hangs under "level", which leaves TestLevel with one root object.
void RegisterScenes(engine::Runtime& rt) {
  rt.RegisterScene("TestLevel", [](engine::Scene&) {
    Object* root = Object::Create("level");
    Object::Create("prop", root)->AddComponent<Marker>();
  });
  rt.RegisterScene("TestBoot", [](engine::Scene&) { Object::Create("boot"); });
}

TEST(SceneTest, AdditiveLoadAndAsyncUnloadHappenAtTheNextFrame) {
  Harness h;
  RegisterScenes(h.Rt());
  std::vector<std::string> unloaded;
  h.Rt().sceneUnloaded.AddListener([&](const std::string& n) { unloaded.push_back(n); });
  h.Rt().LoadSceneNow("TestBoot");
  ASSERT_TRUE(h.Rt().LoadSceneAdditive("TestLevel"));
  // The load was accepted but is still waiting; LoadSceneNow above needs no frame.
  EXPECT_FALSE(h.Rt().IsSceneLoaded("TestLevel"));
  h.Frame();
  engine::Scene* level = h.Rt().GetSceneByName("TestLevel");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->RootObjects().size(), 1u);
  EXPECT_TRUE(h.Rt().IsSceneLoaded("TestBoot"));
  // An unknown name is refused at once, without waiting for a frame.
  EXPECT_FALSE(h.Rt().LoadSceneAdditive("NoSuchScene"));

  Marker::destroyed = 0;
  ASSERT_TRUE(h.Rt().UnloadSceneAsync("TestLevel"));
  // Until the next frame the scene stays loaded, its objects live and the listener is not called.
  EXPECT_TRUE(h.Rt().IsSceneLoaded("TestLevel"));
  EXPECT_TRUE(unloaded.empty());
  h.Frame();
  EXPECT_FALSE(h.Rt().IsSceneLoaded("TestLevel"));
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(unloaded, std::vector<std::string>{"TestLevel"});
  EXPECT_FALSE(h.Rt().UnloadSceneAsync("TestLevel"));
}

TEST(SceneTest, ReloadingRebuildsFromScratchAndSurvivorsStay) {
  Harness h;
  RegisterScenes(h.Rt());
  h.Rt().LoadSceneNow("TestBoot");
  Object* keeper = Object::Create("keeper");
  Object* keeperChild = Object::Create("child", keeper);
  h.Rt().KeepAcrossLoads(keeperChild);  // the whole root goes
  EXPECT_EQ(keeper->GetScene(), h.Rt().PersistentScene());
  Ref<Object> keep(keeper);
  h.Rt().LoadSceneAdditive("TestLevel");
  h.Frame();
  for (int i = 0; i < 5; ++i) {
    Marker::destroyed = 0;
    Ref<Object> old(h.Rt().GetSceneByName("TestLevel")->RootObjects()[0]);
    // Both requests are carried out in one frame: the old copy goes and a new one is built. The
    // Ref to the old root turns false, one Marker is destroyed, and one scene of that name
    // remains, neither two nor none.
    h.Rt().UnloadSceneAsync("TestLevel");
    h.Rt().LoadSceneAdditive("TestLevel");
    h.Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(Marker::destroyed, 1);
    int count = 0;
    for (const auto& s : h.Rt().Scenes()) count += s->Name() == "TestLevel";
    EXPECT_EQ(count, 1);
  }
  EXPECT_TRUE(keep);
}

// ---------------------------------------------------------------- singletons

class Service : public Mirel::Singleton<Service> {
 public:
  // The tests below expect the template path "Singletons/Test.Service" and, for an object made
  // from nothing, the name "Service".
  static constexpr std::string_view TypeName = "Test.Service";
  void Awake() override {
    // False means another instance is already registered. Leaving here keeps a duplicate out of
    // the count.
    if (!RegisterSingleton()) return;
    ++created;
  }
  static inline int created = 0;
  int setting = 0;
};

TEST(SingletonTest, InstanceMakesANewObjectWhenNothingElseExists) {
  Harness h;
  Service::created = 0;
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GameObject().Name(), "Service");
  EXPECT_EQ(s->GameObject().GetScene(), h.Rt().PersistentScene());
  EXPECT_EQ(Service::Instance(), s);
  EXPECT_EQ(Service::created, 1);
}

TEST(SingletonTest, InstanceFindsAnExistingComponent) {
  Harness h;
  Object* o = Object::Create("placed");
  o->SetActive(false);  // not yet awake, so not yet registered
  Service* placed = o->AddComponent<Service>();
  // Activation runs Awake, which registers the component, so Instance has no need to make another.
  o->SetActive(true);
  EXPECT_EQ(Service::Instance(), placed);
  EXPECT_EQ(o->GetScene(), h.Rt().PersistentScene());
}

TEST(SingletonTest, InstanceUsesTheTemplateFirst) {
  Harness h;
  // The builder fills in a root object it is given. A setting of 7 proves the template was used,
  // as a bare Service has 0.
  engine::Resources::Register("Singletons/Test.Service", [](Object& root) {
    root.SetName("FromTemplate");
    root.AddComponent<Service>()->setting = 7;
  });
  Service* s = Service::Instance();
  EXPECT_EQ(s->setting, 7);
  EXPECT_EQ(s->GameObject().GetScene(), h.Rt().PersistentScene());
}

TEST(SingletonTest, ADuplicateDestroysItsWholeObjectAndADestroyedInstanceIsAbsent) {
  Harness h;
  Service* first = Service::Instance();
  Object* dup = Object::Create("dup");
  Object::Create("dupChild", dup);
  dup->AddComponent<Service>();
  // The duplicate was refused in Awake, during AddComponent, but its object lasts until the frame,
  // so a Ref can still be taken here.
  Ref<Object> rdup(dup);
  h.Frame();
  EXPECT_FALSE(rdup);
  EXPECT_EQ(Service::Instance(), first);
  // Goes at once, without a frame. Instance must then notice the loss and make a new object
  // instead of returning the old pointer.
  engine::DestroyImmediate(&first->GameObject());
  Service* second = Service::Instance();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(second->GameObject().Name(), "Service");
}

class PerScene : public Mirel::SceneSingleton<PerScene> {};

TEST(SceneSingletonTest, SecondInstanceIsRefusedAndTheFirstStays) {
  Harness h;
  engine::LogCapture log;
  // Asking creates nothing: with no component registered the answer is null.
  EXPECT_EQ(PerScene::Instance(), nullptr);
  PerScene* a = Object::Create("a")->AddComponent<PerScene>();
  Object* bo = Object::Create("b");
  PerScene* b = bo->AddComponent<PerScene>();
  EXPECT_EQ(PerScene::Instance(), a);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Only one scene singleton instance can exist."));
  Ref<PerScene> rb(b);
  h.Frame();
  EXPECT_TRUE(rb);  // neither registered nor destroyed
  engine::DestroyImmediate(bo);
  EXPECT_EQ(PerScene::Instance(), a);  // destroying the newcomer keeps the registration
  engine::DestroyImmediate(&a->GameObject());
  EXPECT_EQ(PerScene::Instance(), nullptr);
  // The slot is free again once the registered instance has been destroyed, so a later one can
  // take it.
  PerScene* c = Object::Create("c")->AddComponent<PerScene>();
  EXPECT_EQ(PerScene::Instance(), c);
}

}  // namespace
