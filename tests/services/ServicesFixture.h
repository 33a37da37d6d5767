#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "framework/Touchable.h"
#include "progression/SecurePrefs.h"
#include "services/AppsFlyerExtension.h"
#include "services/Clock.h"
#include "services/EzLauncher.h"
#include "services/RemoteVars.h"
#include "services/Tracker.h"
#include "services/VeyController.h"
#include "support/Harness.h"
#include "support/TempFolder.h"
#include "templates/AudioTemplates.h"

namespace services_test {

// 2026-01-01T00:00:00Z.
constexpr int64_t kStart = Vey::Clock::UnixEpochTicks + 1'767'225'600LL * Vey::Clock::TicksPerSecond;
constexpr const char* kKey = "services test k1";
constexpr const char* kFileKey = "services test k2";

// A services controller on a persistent folder of its own, under a clock the
// test moves. A "restart" tears the runtime down and starts a new one, as a
// new run of the program would (the services' state goes with the runtime),
// keeping the folder. Every attribution event is written down as its name.
class ServicesFixture : public ::testing::Test {
 protected:
  std::unique_ptr<testing_support::TempPersistentFolder> folder;
  std::unique_ptr<Vey::ManualClock> clock;
  std::unique_ptr<testing_support::Harness> h;
  engine::LogCapture log;
  std::vector<std::string> events;
  std::vector<Vey::StringMap> eventParams;
  // Settings given to the next controller.
  std::string key = kKey, fileKey = kFileKey;
  bool verbose = true;
  std::vector<std::string> segmentClasses = {"class_a", "class_b", "class_c", "class_d", "class_e"};

  void SetUp() override {
    folder = std::make_unique<testing_support::TempPersistentFolder>();
    clock = std::make_unique<Vey::ManualClock>(kStart);
    NewRun();
  }
  void TearDown() override {
    h.reset();
    clock.reset();
    folder.reset();
  }
  // A new runtime, and so a new run of the services.
  void NewRun() {
    h = std::make_unique<testing_support::Harness>();
    RegisterAudioTemplates();
    Vey::AppsFlyerExtension::onEventLogged.AddListener([this](const std::string& name, const Vey::StringMap& p) {
      events.push_back(name);
      eventParams.push_back(p);
    });
  }
  // The controller as the start-up scene holds it: settings, then the input
  // blocker on a canvas below it.
  Vey::VeyController* Start() {
    engine::Template t{"Test/VeyController", "VeyController", [this](engine::Object& root) {
                         auto* c = root.AddComponent<Vey::VeyController>();
                         c->securePrefsKey = key;
                         c->securePrefsSerializeKey = fileKey;
                         c->verboseLog = verbose;
                         c->segmentClasses = segmentClasses;
                         engine::Object* canvas = engine::Object::Create("Canvas", &root);
                         canvas->AddComponent<engine::Canvas>();
                         engine::Object* blocker = engine::Object::Create("Blocker", canvas);
                         engine::UiRect::Of(*blocker).Stretch();
                         blocker->AddComponent<Mirel::Touchable>();
                       }};
    engine::Object* o = h->Rt().Instantiate(t);
    return o->GetComponent<Vey::VeyController>();
  }
  // A new run of the program on the same folder, `advance` ticks later.
  Vey::VeyController* Restart(int64_t advance = 0) {
    h.reset();
    events.clear();
    eventParams.clear();
    log.Clear();
    clock->Advance(advance);
    NewRun();
    return Start();
  }
  std::filesystem::path SaveFile() const { return folder->Path() / "save.dat"; }
  // The info lines logged, in order.
  std::vector<std::string> InfoLines() const {
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Info) out.push_back(l.text);
    return out;
  }
  std::string Errors() const {
    std::string s;
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Error) s += l.text + "\n";
    return s;
  }
};

}  // namespace services_test
