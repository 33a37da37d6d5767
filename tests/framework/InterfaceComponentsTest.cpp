/*
 * Tests interface helpers: an action queue, formatting and layer functions, shared waits, sibling
 * ordering, a rotating light mesh, a manager of additive scenes and a scrolling list that shows a
 * window of its items. The queue and the number functions are called directly, while the
 * components live in a harness whose frames drive them. Components that read their fields on
 * becoming active are added to an inactive object, set up, and then activated. Scene and list
 * changes take effect over following frames, so those tests step or settle before they look.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/DrawEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "framework/ActionQueue.h"
#include "framework/AdditiveSceneManager.h"
#include "framework/Extensions.h"
#include "framework/ScrollView.h"
#include "framework/SeamlessList.h"
#include "framework/SpinningLight.h"
#include "framework/UIOrder.h"
#include "framework/Wait.h"
#include "support/Harness.h"

using engine::Object;
using engine::Vec2;
using Mirel::ActionQueue;
using Mirel::Extensions;
using testing_support::Harness;

namespace {

TEST(ActionQueue, StartsInOneCallRemovesInTheNextAndInterruptionsStartAgain) {
  std::vector<std::string> log;
  ActionQueue q;
  // An action is a start, an update and a check for being done. One call of Update either starts
  // the front action, removes it if its check passes, or runs its update. A is done from the
  // outset, so its update never runs.
  q.Enqueue({[&] { log.push_back("start A"); }, [&] { log.push_back("update A"); }, [] { return true; }});
  q.Update();
  EXPECT_EQ(log, std::vector<std::string>{"start A"});
  q.Update();  // completed: removed, nothing else
  EXPECT_TRUE(q.IsEmpty());
  q.Update();
  EXPECT_EQ(log, std::vector<std::string>{"start A"});

  int bTicks = 0;
  bool cDone = false;
  q.Enqueue({[&] { log.push_back("start B"); }, [&] { ++bTicks; }, [&] { return bTicks >= 2; }});
  q.Update();  // B starts
  q.Update();  // B updates (1)
  // C goes in front of B, which has already started. B loses its started state and will start
  // again, but bTicks lives outside the queue and keeps its 1, so a single further update
  // completes B.
  q.Insert(0, {[&] { log.push_back("start C"); }, {}, [&] { return cDone; }});
  q.Update();  // C interrupts
  q.Update();  // C not done, has no update
  cDone = true;
  q.Update();  // C removed
  q.Update();  // B starts again
  q.Update();  // B updates (2)
  q.Update();  // B removed
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(log, (std::vector<std::string>{"start A", "start B", "start C", "start B"}));
  EXPECT_EQ(bTicks, 2);

  // Clearing from inside a callback is safe, and an action needs its check.
  q.Enqueue({{}, [&] { q.Clear(); }, [] { return false; }});
  // The first call starts the action, which has no start callback; the second runs the update that
  // empties the queue while the queue is still running it.
  q.Update();
  q.Update();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_THROW(q.Enqueue({}), std::invalid_argument);
  // The queue is empty, so index 1 lies past its end.
  EXPECT_THROW(q.Insert(1, {{}, {}, [] { return true; }}), std::out_of_range);
}

TEST(Extensions, TimersAndNumbers) {
  // From a full day on, days replace the seconds: 90061 is 1 day, 1 hour, 1 minute and 1 second,
  // and the last second is dropped. Negative times show as zero.
  for (auto [seconds, text] : {std::pair<int64_t, const char*>{0, "0h 0m 0s"}, {65, "0h 1m 5s"},
                               {3725, "1h 2m 5s"}, {86399, "23h 59m 59s"}, {86400, "1d 0h 0m"},
                               {90061, "1d 1h 1m"}, {-5, "0h 0m 0s"}})
    EXPECT_EQ(Extensions::ToTimer(seconds), text) << seconds;

  // The current culture is shared state, so it is saved here and put back after the formatting
  // checks.
  const engine::Culture before = engine::Culture::Current();
  engine::Culture::SetCurrent(engine::Culture{});
  EXPECT_EQ(Extensions::Format(int32_t{0}), "0");
  EXPECT_EQ(Extensions::Format(int32_t{999}), "999");
  EXPECT_EQ(Extensions::Format(int32_t{-1234567}), "-1,234,567");
  // The smallest 64-bit value has no positive counterpart, so formatting cannot simply negate it
  // and print the digits.
  EXPECT_EQ(Extensions::Format(INT64_MIN), "-9,223,372,036,854,775,808");
  // Floats are rounded to whole numbers with halves away from zero: 2.5 gives 3 and -1234.5 gives
  // -1,235. A negative value that rounds to zero loses its sign.
  EXPECT_EQ(Extensions::Format(2.5f), "3");
  EXPECT_EQ(Extensions::Format(-1234.5f), "-1,235");
  EXPECT_EQ(Extensions::Format(-0.3f), "0");
  // The float nearest to 1e12 is 999,999,995,904, and its digits are printed exactly.
  EXPECT_EQ(Extensions::Format(1e12f), "999,999,995,904");
  EXPECT_EQ(Extensions::Format(NAN), "NaN");
  engine::Culture comma;
  comma.name = "de_DE";
  // Only the decimal separator is set; the grouping mark is expected to become a dot, so that the
  // two differ.
  comma.decimalSeparator = ',';
  engine::Culture::SetCurrent(comma);
  EXPECT_EQ(Extensions::Format(int64_t{1234567}), "1.234.567");
  engine::Culture::SetCurrent(before);

  using namespace std::chrono;
  const auto epoch = system_clock::time_point(sys_days{January / 1 / 1970});
  // Halves go to the even second: 1.5 and 2.5 both give 2, and -0.5 gives 0. One millisecond past
  // the half, 2.501, gives 3.
  for (auto [ms, s] : {std::pair<int64_t, int64_t>{1500, 2}, {2500, 2}, {2501, 3}, {-500, 0}, {-1500, -2},
                       {-1499, -1}, {0, 0}})
    EXPECT_EQ(Extensions::UnixSeconds(epoch + milliseconds(ms)), s) << ms;
  EXPECT_EQ(Extensions::UnixSeconds(system_clock::time_point(sys_days{January / 2 / 2001})), 978393600);

  // One NaN component is enough; infinity does not count.
  EXPECT_TRUE(Extensions::IsNan(engine::Vec3(0, NAN, 0)));
  EXPECT_FALSE(Extensions::IsNan(engine::Vec3(0, INFINITY, 0)));
  EXPECT_TRUE(Extensions::IsNan(engine::Quat(NAN, 0, 0, 0)));
  EXPECT_EQ(Extensions::ToVector2(engine::Vec3(1, 2, 3)), Vec2(1, 2));
  EXPECT_EQ(Extensions::ToVector3(Vec2(1, 2)), engine::Vec3(1, 2, 0));
}

TEST(Extensions, LayersDownTheTreeSkippingOnlyTheExcludedObjects) {
  Harness h;
  Object* root = h.Rt().CreateObject("root");
  Object* kept = Object::Create("kept", root);
  Object* below = Object::Create("below", kept);
  kept->SetLayer(5);
  // Objects on layer 5 keep it, but the walk goes on beneath them, so "below" still gets layer 3.
  // Without the third argument nothing is left out.
  Extensions::SetLayerRecursively(*root, 3, 5);
  EXPECT_EQ(root->Layer(), 3);
  EXPECT_EQ(kept->Layer(), 5);
  EXPECT_EQ(below->Layer(), 3);
  Extensions::SetLayerRecursively(*root, 7);
  EXPECT_EQ(kept->Layer(), 7);
  EXPECT_EQ(below->Layer(), 7);
}

engine::Routine WaitHalfASecond(bool& done) {
  co_await Mirel::Wait::For(0.5f);
  done = true;
}

class Host : public engine::Component {};

TEST(Wait, SharedWaitsAreOneObjectAndTimedOnesWaitTheirTime) {
  // Comparing addresses shows that each call hands out the same object.
  EXPECT_EQ(&Mirel::Wait::ForFixedUpdate(), &Mirel::Wait::ForFixedUpdate());
  EXPECT_EQ(&Mirel::Wait::ForEndOfFrame(), &Mirel::Wait::ForEndOfFrame());
  Harness h(0.1f);
  bool done = false;
  h.Rt().CreateObject("host")->AddComponent<Host>()->StartRoutine(WaitHalfASecond(done));
  // Four frames make 0.4 s, short of the 0.5 s asked for. Two more make 0.6 s, so the test does
  // not depend on whether the fifth frame, right at the limit, already ends the wait.
  h.Frames(4);
  EXPECT_FALSE(done);
  h.Frames(2);
  EXPECT_TRUE(done);
}

TEST(UIOrder, PutsItsObjectAtItsIndexWhenCreated) {
  Harness h;
  Object* parent = h.Rt().CreateObject("parent");
  for (const char* n : {"a", "b", "c"}) Object::Create(n, parent);
  Object* moved = Object::Create("moved", parent);
  moved->SetActive(false);  // created later, when it is first active
  // The index has to be set before activation, which is when the object is moved. It goes from
  // last place to between a and b.
  moved->AddComponent<Mirel::UIOrder>()->index = 1;
  moved->SetActive(true);
  EXPECT_EQ(moved->GetTransform().SiblingIndex(), 1);
  Object* last = Object::Create("last", parent);
  last->SetActive(false);
  last->AddComponent<Mirel::UIOrder>()->index = 99;
  last->SetActive(true);
  // An index of 99 is past the end and means last place: after a, moved, b and c that is 4.
  EXPECT_EQ(last->GetTransform().SiblingIndex(), 4);
}

TEST(SpinningLight, RaysFadeFromTheCentreAndTurnOnTheirClock) {
  Harness h;
  Object* o = h.Rt().CreateObject("light");
  o->SetActive(false);
  auto* light = o->AddComponent<Mirel::SpinningLight>();
  light->segmentCount = 4;
  light->lightFactor = 0.2f;
  light->velocity = 90;
  light->color = engine::Color(1, 0.8f, 0.2f, 0.5f);
  engine::DrawEmitter out;
  out.Use(nullptr, engine::RenderPass::Overlay);
  light->Populate(out, engine::UiRect::Rect{-100, -50, 200, 100}, engine::Mat4(1));
  // One vertex at the centre and two on the rim for each of 4 rays make 9, and one triangle per
  // ray makes 12 indices. Ray 1 therefore starts at vertex 3. The rectangle is centred on the
  // origin, so the rim is an ellipse with half axes 100 and 50, and the ray's edge lies 0.1
  // radians, half of lightFactor, before its middle.
  ASSERT_EQ(out.VertexCount(), 9u);
  EXPECT_EQ(out.Indices().size(), 12u);
  const auto& v = out.Vertices();
  EXPECT_EQ(v[0].position, engine::Vec3(0));
  EXPECT_FLOAT_EQ(v[0].color.w, 0.5f);
  EXPECT_EQ(v[0].uv, Vec2(0, 1));
  // Ray 1 points right (a quarter turn from up): its rim on the ellipse.
  EXPECT_NEAR(v[3].position.x, std::sin(1.5708f - 0.1f) * 100, 1e-3);
  EXPECT_NEAR(v[3].position.y, std::cos(1.5708f - 0.1f) * 50, 1e-3);
  // Only the alpha falls, from 0.5 at the centre to 0 at the rim; red keeps its full value.
  EXPECT_FLOAT_EQ(v[3].color.w, 0);
  EXPECT_FLOAT_EQ(v[3].color.x, 1);

  o->SetActive(true);
  h.Frames(60);  // one second at 90 degrees a second
  EXPECT_NEAR(engine::math::EulerAngles(o->GetTransform().LocalRotation()).z, 90, 0.5);

  // Game time stopped: only the unscaled light turns on.
  engine::Time::SetTimeScale(0);
  const engine::Quat still = o->GetTransform().LocalRotation();
  h.Frames(10);
  // With no scaled time passing the rotation must not drift at all, hence the exact comparison.
  EXPECT_EQ(o->GetTransform().LocalRotation(), still);
  light->updateType = Mirel::SpinningLight::UpdateType::UnscaledTime;
  h.Frames(10);
  EXPECT_NE(o->GetTransform().LocalRotation(), still);
  engine::Time::SetTimeScale(1);
}

TEST(SpinningLight, TheIntroGrowsItToFullSize) {
  Harness h(0.1f);
  Object* o = h.Rt().CreateObject("light");
  o->SetActive(false);
  auto* light = o->AddComponent<Mirel::SpinningLight>();
  light->intro = true;
  light->introDuration = 1;
  o->SetActive(true);
  // Activation sets the scale to zero at once, before a frame could show the light at full size.
  EXPECT_EQ(o->GetTransform().LocalScale(), engine::Vec3(0));
  h.Frames(5);
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 0.5f, 1e-4);
  // Eleven frames make 1.1 s, past the intro's one second, and the scale stops at exactly 1.
  h.Frames(6);
  EXPECT_EQ(o->GetTransform().LocalScale(), engine::Vec3(1));
}

// Scenes named for this test only, each with one object.
void RegisterAdditiveScenes(engine::Runtime& rt) {
  for (const char* name : {"Tests/Additive/Menu", "Tests/Additive/Shop"})
    rt.RegisterScene(name, [](engine::Scene&) { engine::Runtime::Current().CreateObject("thing"); });
}

TEST(AdditiveSceneManager, ShowsScenesInOrderAndTakesThemAwayNewestFirst) {
  Harness h;
  RegisterAdditiveScenes(h.Rt());
  auto* m = Mirel::AdditiveSceneManager::Instance();
  std::vector<std::string> calls;
  // The returned callback holds its own copy of tag, because it is called after record has
  // returned; calls is a reference and outlives it.
  auto record = [&](const std::string& tag) {
    return [&calls, tag](bool ok, engine::Scene* s) {
      calls.push_back(tag + (ok ? " shown " : " refused ") + (s ? s->Name() : "none"));
    };
  };
  m->ShowScene("Tests/Additive/Menu", record("menu"));
  EXPECT_TRUE(m->IsSceneLoaded("Tests/Additive/Menu"));  // while loading too
  // A scene that is still loading already counts as shown, so asking for it twice is an error.
  EXPECT_THROW(m->ShowScene("Tests/Additive/Menu"), std::invalid_argument);
  h.Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"menu shown Tests/Additive/Menu"});
  m->ShowScene("Tests/Additive/Shop", record("shop"));
  m->ShowScene("Tests/Additive/Nowhere", record("nowhere"));  // no such scene
  h.Frame();
  EXPECT_EQ(m->Scenes(), (std::vector<std::string>{"Tests/Additive/Menu", "Tests/Additive/Shop"}));
  EXPECT_EQ(calls.back(), "shop shown Tests/Additive/Shop");
  // The refusal is reported ahead of the shop's arrival although it was asked for later, and the
  // refused name never joins the list.
  EXPECT_EQ(calls[1], "nowhere refused none");

  // Takes away the newest scene, the shop. The request succeeds now and the scene goes in the next
  // frame.
  EXPECT_TRUE(m->Back());
  h.Frame();
  EXPECT_FALSE(h.Rt().IsSceneLoaded("Tests/Additive/Shop"));
  EXPECT_TRUE(h.Rt().IsSceneLoaded("Tests/Additive/Menu"));
  // Unloaded by someone else: forgotten.
  h.Rt().UnloadSceneAsync("Tests/Additive/Menu");
  h.Frame();
  // The manager follows unloads it did not ask for; otherwise Back would try to take away a scene
  // that is gone.
  EXPECT_TRUE(m->Scenes().empty());
  EXPECT_FALSE(m->Back());
}

TEST(AdditiveSceneManager, ASceneTakenAwayWhileLoadingGoesAsSoonAsItCame) {
  Harness h;
  RegisterAdditiveScenes(h.Rt());
  auto* m = Mirel::AdditiveSceneManager::Instance();
  // shown starts as true, so finding false later proves the callback set it.
  bool called = false, shown = true;
  m->ShowScene("Tests/Additive/Menu", [&](bool ok, engine::Scene*) { called = true, shown = ok; });
  m->ShowScene("Tests/Additive/Shop");
  // The load is already under way and is not called back. The manager drops the name at once, and
  // the two frames give the scene time to arrive and be unloaded. Its callback still comes, with
  // false.
  m->DestroyScene("Tests/Additive/Menu");
  EXPECT_FALSE(m->IsSceneLoaded("Tests/Additive/Menu"));
  h.Frames(2);
  EXPECT_TRUE(called);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(h.Rt().IsSceneLoaded("Tests/Additive/Menu"));
  m->DestroyAll();
  h.Frame();
  EXPECT_FALSE(h.Rt().IsSceneLoaded("Tests/Additive/Shop"));
  EXPECT_TRUE(m->Scenes().empty());
}

// Builds a canvas holding a viewport with a scroll view and a list, and fills the list. The
// objects belong to the harness's Runtime; the pointers here do not own them.
class SeamlessListTest : public ::testing::Test {
 protected:
  Harness h;
  engine::Canvas* canvas = nullptr;
  Mirel::ScrollView* scroll = nullptr;
  Mirel::SeamlessList* list = nullptr;
  std::vector<engine::UiRect*> items;

  // 100 items of 100 with 10 between, in a viewport 500 high.
  void SetUp() override {
    Object* root = h.Rt().CreateObject("canvas");
    canvas = root->AddComponent<engine::Canvas>();
    Object* view = Object::Create("view", root);
    engine::UiRect::Of(*view).sizeDelta = Vec2(400, 500);
    Object* content = Object::Create("content", view);
    scroll = view->AddComponent<Mirel::ScrollView>();
    scroll->content = &engine::UiRect::Of(*content);
    list = view->AddComponent<Mirel::SeamlessList>();
    list->itemHeight = 100;
    list->spacing = 10;
    for (int i = 0; i < 100; ++i) {
      engine::UiRect& r = engine::UiRect::Of(*h.Rt().CreateObject("item " + std::to_string(i)));
      items.push_back(&r);
      list->Add(r);
    }
    Settle();
  }
  // The first layout gives the viewport its size before the frame runs the list, and the second
  // lays out what that frame showed or moved. Call it after a change to the list or the scroll
  // position, before checking places.
  void Settle() {
    canvas->Layout(540, 960);
    h.Frame();
    canvas->Layout(540, 960);
  }
  // Reads each item through its pointer, so it must not be called once a test has destroyed one of
  // them.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i]->GameObject().ActiveInHierarchy()) out.push_back(i);
    return out;
  }
};

// Leaves out the upper end: Range(0, 7) is 0 to 6.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i < to; ++i) v.push_back(i);
  return v;
}

TEST_F(SeamlessListTest, ShowsOnlyTheWindowInViewAndParksTheRest) {
  EXPECT_EQ(list->ContentHeight(), 100 * 100 + 10 * 99);
  EXPECT_EQ(scroll->ContentHeight(), 10990);
  // Items start 110 apart, so five cover the 500 of the viewport, and the window holds two more.
  // Scrolled to 1100, it begins at item 1100 / 110 = 10.
  EXPECT_EQ(Shown(), Range(0, 7));
  scroll->SetScrollPosition(1100);
  Settle();
  EXPECT_EQ(Shown(), Range(10, 17));
  EXPECT_EQ(items[10]->anchoredPosition, Vec2(0, -1100));
  EXPECT_EQ(items[16]->anchoredPosition, Vec2(0, -1760));
  EXPECT_FALSE(list->IsShown(*items[0]));
  EXPECT_FALSE(items[0]->GameObject().ActiveSelf());
  // The end of the list, and scrolling is kept inside the content.
  scroll->SetVerticalNormalizedPosition(0);
  Settle();
  // Normalized 0 is the bottom, at 10490. Item 95 spans 10450 to 10550 and is partly in view, so
  // it comes first, and the window is cut short at the last item.
  EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 10990 - 500);
  EXPECT_EQ(Shown(), Range(95, 100));
  scroll->SetScrollPosition(-40);
  EXPECT_EQ(scroll->ScrollPosition(), 0);
}

TEST_F(SeamlessListTest, EditsKeepTheLayoutAndTheFooterFollowsTheLastItem) {
  engine::UiRect& footer = engine::UiRect::Of(*h.Rt().CreateObject("footer"));
  footer.GetTransform().SetParent(&scroll->content->GetTransform(), false);
  list->footer = &footer;
  engine::UiRect& extra = engine::UiRect::Of(*h.Rt().CreateObject("extra"));
  EXPECT_TRUE(list->Insert(0, extra));  // in the window at the top
  EXPECT_TRUE(list->Remove(*items[50]));
  EXPECT_FALSE(list->Remove(*items[50]));
  EXPECT_THROW(list->Insert(1000, engine::UiRect::Of(*h.Rt().CreateObject("far"))), std::out_of_range);
  Settle();
  EXPECT_EQ(list->Get(0), &extra);
  EXPECT_EQ(list->Get(1), items[0]);
  // One inserted and one removed leave 100. The second Remove and the out-of-range Insert changed
  // nothing.
  EXPECT_EQ(list->Count(), 100);
  EXPECT_EQ(items[0]->anchoredPosition, Vec2(0, -110));
  EXPECT_TRUE(list->Add(*items[0]));  // already in the list and shown: left in place
  EXPECT_EQ(list->Count(), 100);
  // The last item starts at 99 * 110 = 10890 and is 100 high, so the footer sits directly beneath
  // it, with no spacing between.
  EXPECT_EQ(footer.anchoredPosition, Vec2(0, -10990));
  EXPECT_EQ(scroll->content->GetTransform().Children().back(), &footer.GetTransform());

  // An item destroyed elsewhere drops out by itself.
  h.Rt().DestroyImmediate(&items[1]->GameObject());
  Settle();
  // The list was not told of the destruction and finds out while settling. items[2] then takes
  // index 2, which the destroyed item had.
  EXPECT_EQ(list->Count(), 99);
  EXPECT_EQ(list->Get(2), items[2]);

  list->SnapOnItem(*items[60]);
  Settle();
  EXPECT_TRUE(list->IsShown(*items[60]));
  // Snapping centres the item. After the edits items[60] has index 59, so its top is at 6490 and
  // its middle at 6540; a scroll position of 6290 puts that 250 below the viewport's top, half of
  // 500.
  const float middle = -items[60]->anchoredPosition.y + 50 - scroll->ScrollPosition();
  EXPECT_NEAR(middle, 250, 1);
}

TEST_F(SeamlessListTest, TheHiddenItemsGoWithTheList) {
  // Item 90 is outside the window and waits in the persistent scene, not beneath the list's
  // object. Destroying that object would leave it behind unless the list destroyed it too.
  engine::Ref<Object> parked(&items[90]->GameObject());
  engine::Ref<Object> shown(&items[0]->GameObject());
  EXPECT_EQ(parked->GetScene(), h.Rt().PersistentScene());  // waiting across scene loads
  h.Rt().Destroy(&list->GameObject());
  // The first frame carries out the Destroy; the second leaves room for destructions that the
  // list's own end asks for.
  h.Frame();
  h.Frame();
  EXPECT_FALSE(parked);
  EXPECT_FALSE(shown);  // it was in the list's own content
}

}  // namespace
