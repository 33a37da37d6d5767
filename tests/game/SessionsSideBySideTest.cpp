/*
 * Runs two game sessions in one process and checks that state reached through static service calls
 * belongs to the current Runtime, not to the process. Open builds a session with its own keys and
 * save file, and In makes that session current for the length of one callback. The tests set
 * values, raise events and save through In, then look from the other session to see that nothing
 * crossed over. Both sessions save into one shared temporary folder, so only the file names keep
 * their saves apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "framework/Localization.h"
#include "game/AttributionSdk.h"
#include "game/GameController.h"
#include "game/SocialSdk.h"
#include "progression/Coins.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"
#include "services/AppsFlyerExtension.h"
#include "services/DeviceServices.h"
#include "services/RemoteVars.h"
#include "services/Tracker.h"
#include "services/VeyController.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

using Mirel::SecurePrefs;

namespace {

// Two runs of the game in one process, side by side: each Runtime is a
// session with its own services controller (its own store and save file).
class SessionsSideBySide : public ::testing::Test {
 protected:
  // The controller is a component inside h's Runtime, so the pointer is good only while h lives.
  struct Session {
    std::string name;
    std::unique_ptr<testing_support::Harness> h;
    Vey::VeyController* controller = nullptr;
  };

  void SetUp() override {
    a = Open("a", "session a key 01", "session a key 02");
    b = Open("b", "session b key 01", "session b key 02");
  }
  // A test may already have reset a session; resetting an empty pointer does nothing. Both
  // harnesses go while the temporary folder still exists.
  void TearDown() override {
    b.h.reset();
    a.h.reset();
  }
  Session Open(const std::string& name, const std::string& key, const std::string& fileKey) {
    Session s;
    s.name = name;
    s.h = std::make_unique<testing_support::Harness>();
    // The builder refers to this function's locals, so it must run before Open returns.
    // Instantiate runs it, which is also how s.controller gets its value.
    engine::Template t{"Test/Vey", "VeyController", [&](engine::Object& root) {
                         auto* c = root.AddComponent<Vey::VeyController>();
                         c->securePrefsKey = key;
                         c->securePrefsSerializeKey = fileKey;
                         c->securePrefsFilename = name + ".dat";
                         s.controller = c;
                       }};
    s.h->Rt().Instantiate(t);
    // The tests expect the controller to be ready as soon as Open returns, so its first frame is
    // run here.
    s.h->Frame();
    return s;
  }
  // Runs `fn` with the session's Runtime current.
  template <typename Fn>
  static auto In(Session& s, Fn&& fn) {
    // The guard needs a name: an unnamed temporary would be gone before fn ran. The result is
    // returned by value, so it stays valid after the guard ends.
    const engine::CurrentRuntime current(s.h->Rt());
    return fn();
  }

  // Declared before the sessions, so it is created before them and destroyed after them.
  testing_support::TempPersistentFolder folder;
  Session a, b;
};

// Each row sets a piece of session state to a session's own value and reads
// it back; what one session sets is never what the other reads.
TEST_F(SessionsSideBySide, ServiceStateStaysWithItsSession) {
  // Everything is read back as a string, so one loop can compare numbers, names and addresses. The
  // set function receives "a" or "b", and rows that hold numbers turn that into two different
  // ones.
  struct Probe {
    const char* what;
    std::function<void(const std::string&)> set;
    std::function<std::string()> read;
  };
  const std::vector<Probe> probes = {
      {"store entry", [](const std::string& v) { SecurePrefs::SetString("who", v); },
       [] { return SecurePrefs::GetString("who"); }},
      {"remote value",
       [](const std::string& v) { Vey::RemoteVars::Add<std::string>("greeting", v); },
       [] { return Vey::RemoteVars::Has("greeting") ? Vey::RemoteVars::Get<std::string>("greeting") : ""; }},
      {"tracker version", [](const std::string& v) { Vey::Tracker::SetApplicationVersion(v); },
       [] { return Vey::Tracker::ApplicationVersion(); }},
      {"tracker order", [](const std::string& v) { Vey::Tracker::AddOrder("probe", v == "a" ? 5 : 9); },
       [] { return std::to_string(Vey::Tracker::GetOrder("probe")); }},
      {"selected level",
       [](const std::string& v) { Ombrel::GameController::SetGameInfo("main", v == "a" ? 4 : 9); },
       [] { return std::to_string(Ombrel::GameController::SelectedLevel()); }},
      {"stored level", [](const std::string& v) { Vey::Level::Select(v == "a" ? 3 : 8); },
       [] { return std::to_string(Vey::Level::SelectedLevel()); }},
      {"store page", [](const std::string& v) { Vey::DeviceServices::SetStoreAddress("https://" + v + ".example"); },
       [] { return Vey::DeviceServices::StorePageUrl("id"); }},
      {"attribution app id", [](const std::string& v) { Ombrel::AttributionSdk::SetAppId(v); },
       [] { return Ombrel::AttributionSdk::AppId(); }},
      {"texts' language",
       [](const std::string& v) {
         // Each call makes a new object, so the two sessions share no texts.
         auto texts = std::make_shared<Mirel::Localization>();
         texts->languages = {{"Language " + v, v, {}}};
         Mirel::Localization::Enable(texts);
       },
       [] { return Mirel::Localization::IsReady() ? Mirel::Localization::GetCurrentLanguageName() : ""; }},
  };
  // What each reads before anything is set.
  std::vector<std::string> fresh;
  // Read in b before either session sets anything. It also serves as the starting value for a,
  // since both were opened the same way.
  for (const Probe& p : probes) fresh.push_back(In(b, p.read));

  // For the tracker order, a sets 5 and reads "5" while b still reads its fresh value; then b sets
  // 9 and a must still read "5".
  for (size_t i = 0; i < probes.size(); ++i) {
    const Probe& p = probes[i];
    SCOPED_TRACE(p.what);
    In(a, [&] { p.set("a"); });
    const std::string inA = In(a, p.read);
    // Without this check a setter that did nothing would pass the isolation checks below.
    EXPECT_NE(inA, fresh[i]);
    EXPECT_EQ(In(b, p.read), fresh[i]) << "b sees what a set";
    In(b, [&] { p.set("b"); });
    EXPECT_NE(In(b, p.read), inA);
    EXPECT_EQ(In(a, p.read), inA) << "a sees what b set";
  }
  // Both run on; then a goes and b keeps all of its own.
  a.h->Frames(2);
  b.h->Frames(2);
  // Read again after the frames, since running on may change a value; only what a's end changes
  // should count.
  std::vector<std::string> inB;
  for (const Probe& p : probes) inB.push_back(In(b, p.read));
  a.h.reset();
  for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(In(b, probes[i].read), inB[i]) << probes[i].what;
  // A new session starts from nothing.
  const engine::Runtime next;
  // These calls go without In, so they depend on the Runtime just built being the current one.
  EXPECT_FALSE(SecurePrefs::IsInitialized());
  EXPECT_FALSE(Vey::RemoteVars::Has("greeting"));
  EXPECT_EQ(Ombrel::GameController::SelectedLevel(), 1);
  EXPECT_EQ(Vey::DeviceServices::Haptic(), nullptr);
  EXPECT_EQ(Vey::Tracker::ApplicationVersion(), "");
}

TEST_F(SessionsSideBySide, EachSessionHasItsOwnControllerSingletonsAndEvents) {
  EXPECT_NE(a.controller, b.controller);
  EXPECT_EQ(In(a, [] { return Vey::VeyController::Instance(); }), a.controller);
  EXPECT_EQ(In(b, [] { return Vey::VeyController::Instance(); }), b.controller);
  EXPECT_TRUE(In(a, [] { return Vey::VeyController::IsReady() && Vey::VeyController::IsEzLauncherReady(); }));
  EXPECT_NE(In(a, [] { return Vey::DeviceServices::Haptic(); }), nullptr);
  EXPECT_NE(In(a, [] { return Vey::DeviceServices::Haptic(); }), In(b, [] { return Vey::DeviceServices::Haptic(); }));

  // Listeners of a hear a's events only.
  std::vector<std::string> heard;
  // The listeners hold a reference to heard. The session that keeps them is reset further down,
  // while heard still exists.
  In(a, [&] {
    Vey::Tracker::onEventLogged.AddListener([&](const std::string& n, const Vey::StringMap&) { heard.push_back(n); });
    Vey::AppsFlyerExtension::onEventLogged.AddListener(
        [&](const std::string& n, const Vey::StringMap&) { heard.push_back("af " + n); });
    Vey::Level::OnComplete.AddListener(
        [&](const std::string&, int64_t level, float, float) { heard.push_back("level " + std::to_string(level)); });
    Vey::Coins::OnChanged.AddListener([&](int64_t total) { heard.push_back("coins " + std::to_string(total)); });
  });
  // Raises one event from each of the four sources, in the order the expected list has them. The
  // level doubles as the number of coins, so raiseAll(2) gives "level 2" and "coins 2".
  auto raiseAll = [](int64_t level) {
    Vey::Tracker::Instance()->Log("played", {});
    Vey::AppsFlyerExtension::TrackEvent("custom", {});
    Vey::Level::Complete(level, 0, 0);
    Vey::Coins::Add(level);
  };
  In(b, [&] { raiseAll(9); });
  // Gives events that might arrive late a chance to show up before the list is checked for being
  // empty.
  b.h->Frames(2);
  EXPECT_TRUE(heard.empty());
  a.h->Frames(2);  // the tracker starts, so it is ready
  In(a, [&] { raiseAll(2); });
  // Comparing the whole list also catches duplicates and a wrong order.
  EXPECT_EQ(heard, (std::vector<std::string>{"played", "af custom", "level 2", "coins 2"}));
  // Each session's progress went into its own store.
  EXPECT_EQ(In(a, [] { return Vey::Level::CompletedLevels(); }), 2);
  EXPECT_EQ(In(b, [] { return Vey::Level::CompletedLevels(); }), 9);
  EXPECT_EQ(In(a, [] { return Vey::Coins::Total(); }), 2);

  // The social library's state too: initialised in a only.
  In(a, [] {
    Ombrel::SocialSdk::Configure("123");
    Ombrel::SocialSdk::Init({});
  });
  a.h->Frame();
  EXPECT_TRUE(In(a, [] { return Ombrel::SocialSdk::IsInitialized(); }));
  EXPECT_FALSE(In(b, [] { return Ombrel::SocialSdk::IsInitialized(); }));

  // Each saved into its own file, and a new run of a reads a's back.
  In(a, [&] { a.controller->SaveProgress(); });
  // b saves after a and into the same folder, so a shared file would overwrite a's progress.
  In(b, [&] { b.controller->SaveProgress(); });
  a.h.reset();
  // The name and keys must match those in SetUp, since the new session has to find and read the
  // file the first one saved.
  a = Open("a", "session a key 01", "session a key 02");
  EXPECT_EQ(In(a, [] { return Vey::Level::CompletedLevels(); }), 2);
  EXPECT_EQ(In(b, [] { return Vey::Level::CompletedLevels(); }), 9);
}

}  // namespace
