/*
 * Checks an object pool and the spawner built on it, mostly by recording calls and comparing the
 * whole log. The two plain pool tests use ints and need no engine. The others boot a runtime,
 * where PoolProbe on each pooled copy writes its lifecycle hooks to g_events under a numbered
 * name, so one comparison proves both which copy was used and in what order. A test passes its
 * entries to Make, which stores them in g_config before loading the scene whose builder reads
 * them. SetUp clears the log and the numbering, so expected names can be written out literally.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "framework/Pool.h"
#include "framework/Spawner.h"
#include "support/Harness.h"

using engine::Component;
using engine::Object;
using engine::Ref;
using Mirel::Spawner;
using testing_support::Harness;

namespace {

std::vector<std::string> g_events;
// One count runs across all templates: with two copies of "two" prewarmed, the first copy of
// "none" is "none#3".
int g_serial = 0;

// Names each copy "<id>#<n>" and writes its hooks as "<name>.<hook>".
class PoolProbe : public Component {
 public:
  void Awake() override {
    // The rename comes before Add, so even the Awake entry carries the numbered name.
    GameObject().SetName(GameObject().Name() + "#" + std::to_string(++g_serial));
    Add("Awake");
  }
  void OnEnable() override { Add("OnEnable"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* hook) { g_events.push_back(GameObject().Name() + "." + hook); }
};

const engine::Template* ProbeTemplate(const std::string& name) {
  const std::string path = "Tests/Spawner/" + name;
  // Registers only on the first request, so a test may ask for the same name again, as the
  // configuration test does with "coin".
  if (!engine::Resources::Has(path))
    engine::Resources::Register(path, [](Object& root) { root.AddComponent<PoolProbe>(); });
  return engine::Resources::Load(path);
}

std::vector<Spawner::SpawnInfo> g_config;

// "SpawnerGame" holds the spawner made from g_config; "SpawnerLevel" one
// empty object named "level".
void RegisterScenes(engine::Runtime& rt) {
  rt.RegisterScene("SpawnerGame", [](engine::Scene&) {
    Object* o = Object::Create("spawner");
    // The entries arrive after AddComponent returns, so the pools can only be built from them
    // later than this.
    o->AddComponent<Spawner>()->spawnInfo = g_config;
  });
  rt.RegisterScene("SpawnerLevel", [](engine::Scene&) { Object::Create("level"); });
}

class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    g_serial = 0;
    RegisterScenes(h.Rt());
  }
  Spawner* Make(std::vector<Spawner::SpawnInfo> config) {
    // Must come before the load, because the scene's builder copies g_config into the spawner.
    g_config = std::move(config);
    game = h.Rt().LoadSceneNow("SpawnerGame");
    return Spawner::Instance();
  }
  static std::vector<std::string> NamesOf(const std::vector<Ref<Object>>& v) {
    std::vector<std::string> out;
    // An object destroyed meanwhile shows as "<dead>" instead of being dereferenced.
    for (const auto& r : v) out.push_back(r ? r->Name() : "<dead>");
    return out;
  }
  Harness h;
  // The spawner's scene, kept so tests can check that idle objects live there.
  engine::Scene* game = nullptr;
};

TEST(PoolTest, FreshItemsSeeRecycleBeforeGetAndTheBinIsLastInFirstOut) {
  std::vector<std::string> calls;
  int made = 0;
  Mirel::Pool<int> pool([&] { return ++made; },
                        [&](int i) { calls.push_back("get" + std::to_string(i)); },
                        [&](int i) { calls.push_back("recycle" + std::to_string(i)); },
                        [&](int i) { calls.push_back("dispose" + std::to_string(i)); });
  // Zero and negative counts make nothing, so the first item made is still 1.
  pool.Fill(0);
  pool.Fill(-3);
  EXPECT_TRUE(pool.Bin().empty());
  pool.Fill(2);
  EXPECT_EQ(pool.Get(), 2);
  EXPECT_EQ(pool.Get(), 1);
  // Item 3 is made on demand, yet it passes through recycle before get, just like the filled ones.
  EXPECT_EQ(pool.Get(), 3);  // empty bin: a new one
  pool.Recycle(1);
  pool.Recycle(3);
  EXPECT_EQ(pool.Get(), 3);
  // Item 3 is out at this point, so only item 1 is disposed of; the pool does not touch what it
  // has handed out.
  pool.Dispose();
  EXPECT_EQ(calls, (std::vector<std::string>{"recycle1", "recycle2", "get2", "get1", "recycle3", "get3",
                                             "recycle1", "recycle3", "get3", "dispose1"}));
  EXPECT_TRUE(pool.Bin().empty());
}

// The bin keeps room for every item made, so giving items back (after the
// pool grew while they were out) never moves it.
TEST(PoolTest, GivingBackWhatThePoolMadeNeverGrowsTheBin) {
  int made = 0;
  Mirel::Pool<int> pool([&] { return ++made; }, [](int) {}, [](int) {}, [](int) {});
  pool.Fill(3);
  std::vector<int> out;
  for (int i = 0; i < 37; ++i) out.push_back(pool.Get());  // 34 made while the bin is empty
  // The bin is empty here but already has its full capacity. The same address after 37 returns
  // shows that no reallocation took place.
  const int* bin = pool.Bin().data();
  ASSERT_GE(pool.Bin().capacity(), 37u);
  for (int i : out) pool.Recycle(i);
  EXPECT_EQ(pool.Bin().size(), 37u);
  EXPECT_EQ(pool.Bin().data(), bin);
}

TEST_F(SpawnerTest, PrewarmRunsEachCopysHandlersOnceAndLeavesTheLastMadeOnTop) {
  Spawner* s = Make({{"fx", ProbeTemplate("fx"), 2}});
  ASSERT_NE(s, nullptr);
  // Each copy is recycled once when made, then taken out. Both stay out until the second exists,
  // and only then go back, fx#1 first, which leaves fx#2 on top.
  EXPECT_EQ(g_events, (std::vector<std::string>{
                          "fx#1.Awake", "fx#1.OnEnable", "fx#1.OnDisable", "fx#1.OnEnable",  //
                          "fx#2.Awake", "fx#2.OnEnable", "fx#2.OnDisable", "fx#2.OnEnable",  //
                          "fx#1.OnDisable", "fx#2.OnDisable"}));
  for (const auto& o : s->FindPool("fx")->Bin()) {
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->GetScene(), game);
  }
  Object* first = s->Spawn("fx");
  EXPECT_EQ(first->Name(), "fx#2");
  EXPECT_TRUE(first->ActiveSelf());
}

// Growing the pools for a built level takes every idle object of every pool
// out together (so all of them are enabled at once) and gives them back in
// place: the old ones keep their order, the new ones go on top, and what is
// out, or asked of a pool without an entry, is left alone.
TEST_F(SpawnerTest, GrowingForALevelTakesEveryIdleObjectOutAtOnceAndKeepsTheBinsOrder) {
  Spawner* s = Make({{"a", ProbeTemplate("a"), 2}, {"b", ProbeTemplate("b"), 1}});
  Object* out = s->Spawn("b");
  g_events.clear();
  // The sizes are totals, counting objects that are out: b's only object is out, so its 1 adds
  // nothing. Pool a goes from 2 to 4, and its new copies are a#4 and a#5 because b took number 3.
  const Spawner::PoolSize sizes[] = {{"a", 4}, {"b", 1}, {"nothing", 5}};
  s->Prewarm(sizes);
  EXPECT_EQ(g_events, (std::vector<std::string>{
                          "a#2.OnEnable", "a#1.OnEnable",                                              //
                          "a#4.Awake", "a#4.OnEnable", "a#4.OnDisable", "a#4.OnEnable",                //
                          "a#5.Awake", "a#5.OnEnable", "a#5.OnDisable", "a#5.OnEnable",                //
                          "a#1.OnDisable", "a#2.OnDisable", "a#4.OnDisable", "a#5.OnDisable"}));
  EXPECT_EQ(NamesOf(s->FindPool("a")->Bin()), (std::vector<std::string>{"a#1", "a#2", "a#4", "a#5"}));
  EXPECT_TRUE(s->FindPool("b")->Bin().empty());
  EXPECT_EQ(s->FindPool("nothing"), nullptr);
  EXPECT_TRUE(out->ActiveSelf());
  EXPECT_TRUE(s->IsOut(out));
  // Fewer than made: nothing changes.
  g_events.clear();
  const Spawner::PoolSize fewer[] = {{"a", 1}};
  s->Prewarm(fewer);
  EXPECT_EQ(NamesOf(s->FindPool("a")->Bin()), (std::vector<std::string>{"a#1", "a#2", "a#4", "a#5"}));
}

TEST_F(SpawnerTest, PoolsGrowPastTheirCapacityAndNeverShrink) {
  Spawner* s = Make({{"none", ProbeTemplate("none"), 0}, {"two", ProbeTemplate("two"), 2}});
  EXPECT_TRUE(s->FindPool("none")->Bin().empty());
  Object* made = s->Spawn("none");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->ActiveSelf());
  std::vector<Object*> out;
  // The first two come from the bin, top first (two#2, two#1); the other three are made on demand.
  for (int i = 0; i < 5; ++i) out.push_back(s->Spawn("two"));
  EXPECT_TRUE(s->FindPool("two")->Bin().empty());
  EXPECT_EQ(NamesOf(s->ActiveObjects()), (std::vector<std::string>{"none#3", "two#2", "two#1", "two#4", "two#5", "two#6"}));
  for (Object* o : out) s->UnSpawn(o);
  // All five stay pooled although the entry asked for two.
  EXPECT_EQ(s->FindPool("two")->Bin().size(), 5u);
  EXPECT_EQ(NamesOf(s->ActiveObjects()), (std::vector<std::string>{"none#3"}));
}

TEST_F(SpawnerTest, GivingBackIsLastInFirstOutAndASecondGiveBackIsIgnored) {
  Spawner* s = Make({{"coin", ProbeTemplate("coin"), 2}});
  Object* a = s->Spawn("coin");
  Object* b = s->Spawn("coin");
  s->UnSpawn(a);
  s->UnSpawn(b);
  g_events.clear();
  // A second entry in the bin would let two later spawns hand out the same object.
  s->UnSpawn(b);  // already back
  Object* stray = Object::Create("stray");
  s->UnSpawn(stray);  // never spawned
  s->UnSpawn(nullptr);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(s->FindPool("coin")->Bin().size(), 2u);
  EXPECT_TRUE(stray->ActiveSelf());
  EXPECT_EQ(s->Spawn("coin"), b);
  EXPECT_EQ(s->Spawn("coin"), a);
}

TEST_F(SpawnerTest, UnknownIdsGiveNothingSilently) {
  Spawner* s = Make({{"coin", ProbeTemplate("coin"), 1}});
  engine::LogCapture log;
  // Callers get null for an unknown or empty id, with nothing in the log to explain it, so they
  // have to test the result.
  EXPECT_EQ(s->Spawn("nope"), nullptr);
  EXPECT_EQ(s->Spawn(""), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpawnerTest, ConfigurationErrorsStopTheSetUp) {
  Spawner* s = Make({{"coin", ProbeTemplate("coin"), 1}});
  // Caught by hand because the message is checked as well as the type.
  try {
    s->AddPool("", ProbeTemplate("coin"));
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "ID is required for Spawn Info.");
  }
  EXPECT_THROW(s->AddPool("coin", ProbeTemplate("coin")), std::logic_error);

  // Through the entries: the first is set up, the set-up stops at the bad one.
  Object* o = Object::Create("second");
  // Switched off first, so that set-up waits for SetActive(true) below, when spawnInfo and the log
  // capture are in place.
  o->SetActive(false);
  auto* other = o->AddComponent<Spawner>();
  other->spawnInfo = {{"a", ProbeTemplate("a"), 1}, {"", ProbeTemplate("b"), 1}, {"c", ProbeTemplate("c"), 1}};
  engine::LogCapture log;
  o->SetActive(true);  // the engine logs the failed creation
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ID is required for Spawn Info."));
  EXPECT_NE(other->FindPool("a"), nullptr);
  EXPECT_EQ(other->FindPool("c"), nullptr);
  // This second spawner also breaks the one-instance rule. That is logged too, and the first one
  // stays the instance.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Only one scene singleton instance can exist."));
  EXPECT_EQ(Spawner::Instance(), s);
}

TEST_F(SpawnerTest, GivenBackObjectsBecomeInactiveRootsOfTheSpawnersScene) {
  Spawner* s = Make({{"mark", ProbeTemplate("mark"), 1}});
  engine::Scene* level = h.Rt().LoadSceneNow("SpawnerLevel");
  Object* levelObject = level->RootObjects().front();
  Object* mark = s->Spawn("mark");
  // Parenting moves the object into the level's scene. Giving it back has to undo that, or the
  // unload below would destroy an object the pool still holds.
  mark->GetTransform().SetParent(&levelObject->GetTransform());
  ASSERT_EQ(mark->GetScene(), level);
  s->UnSpawn(mark);
  EXPECT_EQ(mark->Parent(), nullptr);
  EXPECT_EQ(mark->GetScene(), game);
  EXPECT_FALSE(mark->ActiveSelf());
  const auto& roots = game->RootObjects();
  EXPECT_NE(std::find(roots.begin(), roots.end(), mark), roots.end());
  // The level going away leaves the pooled object alone.
  Ref<Object> kept(mark);
  // The unload is asynchronous, so a frame has to run before its effect can be checked.
  h.Rt().UnloadSceneAsync("SpawnerLevel");
  h.Frame();
  EXPECT_TRUE(kept);
  EXPECT_EQ(s->Spawn("mark"), mark);
}

TEST_F(SpawnerTest, DestroyingTheSpawnerDestroysIdleThenActiveObjectsOldestFirst) {
  Spawner* s = Make({{"a", ProbeTemplate("a"), 2}, {"b", ProbeTemplate("b"), 1}});
  Object* b = s->Spawn("b");       // b#3
  Object* a1 = s->Spawn("a");      // a#2
  // With a#2 out, a#1 is the only one left in the bin. The Ref tells afterwards whether it was
  // destroyed.
  Ref<Object> idle(s->FindPool("a")->Bin().back());  // a#1
  g_events.clear();
  engine::Destroy(&s->GameObject());
  h.Frame();
  EXPECT_EQ(Spawner::Instance(), nullptr);
  EXPECT_FALSE(idle);
  std::vector<std::string> destroyed;
  for (const auto& e : g_events)
    if (e.ends_with(".OnDestroy")) destroyed.push_back(e);
  // Oldest means spawned longest ago, not made first: b#3 goes before a#2 because it was spawned
  // before it.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"a#1.OnDestroy", "b#3.OnDestroy", "a#2.OnDestroy"}));
  (void)b;
  (void)a1;
}

TEST_F(SpawnerTest, AnOutObjectDestroyedWithAnotherSceneIsForgottenSafely) {
  Spawner* s = Make({{"fx", ProbeTemplate("fx"), 1}});
  engine::Scene* level = h.Rt().LoadSceneNow("SpawnerLevel");
  Object* fx = s->Spawn("fx");
  fx->GetTransform().SetParent(&level->RootObjects().front()->GetTransform());
  // The bin is empty, so this makes a second copy, which outlives the level. Its name is copied
  // because the object itself is gone when the log is compared.
  const std::string kept = s->Spawn("fx")->Name();
  h.Rt().UnloadSceneAsync("SpawnerLevel");
  h.Frame();
  // The unload destroyed this object, so the spawner may compare the pointer but not follow it.
  s->UnSpawn(fx);  // a stale pointer: must not be touched
  g_events.clear();
  engine::Destroy(&s->GameObject());
  h.Frame();
  // Only the surviving copy appears: the spawner no longer tries to destroy the one that went with
  // the level.
  EXPECT_EQ(g_events, (std::vector<std::string>{kept + ".OnDisable", kept + ".OnDestroy"}));
}

}  // namespace
