/*
 * Checks the launcher, which starts a set of modules on one persistent object and reports their
 * mean progress through a static event. Launch hands that object to the modules; from then on the
 * frames of the harness drive the reports until the sum of progress equals the number of modules.
 * The fixture listens from construction to destruction and collects the reports in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "services/EzLauncher.h"
#include "support/Harness.h"

using testing_support::Harness;
using Vey::EzLauncher;

namespace {

// A module whose progress changes only when a test sets it. It remembers the object it was
// launched on.
class FixedModule : public Vey::ILauncher {
 public:
  explicit FixedModule(float p) : progress(p) {}
  float GetProgress() override { return progress; }
  void Launch(engine::Object& go) override { launchedOn = &go; }
  float progress;
  engine::Object* launchedOn = nullptr;
};

class EzLauncherTest : public ::testing::Test {
 protected:
  EzLauncherTest() { handle_ = EzLauncher::onProgress.AddListener([this](float p) { reports.push_back(p); }); }
  // The event is static and outlives the fixture, while the listener captures this, so it has to
  // be removed here.
  ~EzLauncherTest() override { EzLauncher::onProgress.RemoveListener(handle_); }
  Harness h;
  std::vector<float> reports;

 private:
  engine::Event<float>::Handle handle_;
};

TEST_F(EzLauncherTest, ReportsTheMeanEveryFrameUntilAllAreDoneThenOnceMore) {
  auto a = std::make_shared<FixedModule>(0.5f), b = std::make_shared<FixedModule>(1.0f);
  EzLauncher::Launch({a, b});
  ASSERT_TRUE(EzLauncher::Instance());
  engine::Object& go = EzLauncher::Instance()->GameObject();
  EXPECT_EQ(go.Name(), "EzLauncher");
  EXPECT_EQ(go.GetScene(), h.Rt().PersistentScene());
  EXPECT_EQ(a->launchedOn, &go);
  EXPECT_EQ(b->launchedOn, &go);
  // The total is the number of modules, since a finished one counts as 1.
  EXPECT_EQ(EzLauncher::TotalProgress(), 2.0f);

  h.Frames(3);
  // (0.5 + 1.0) / 2 = 0.75, repeated in each frame although nothing changed.
  EXPECT_EQ(reports, (std::vector<float>{0.75f, 0.75f, 0.75f}));
  EXPECT_FLOAT_EQ(EzLauncher::CurrentProgress(), 1.5f);
  a->progress = 1.0f;
  h.Frames(3);
  // Three more frames add a single report: the final 1.0 goes out once and then the launcher falls
  // silent.
  EXPECT_EQ(reports, (std::vector<float>{0.75f, 0.75f, 0.75f, 1.0f}));
  EXPECT_TRUE(EzLauncher::Instance()->IsCompleted());

  // A new launch runs again, on the same object.
  auto c = std::make_shared<FixedModule>(0.25f);
  reports.clear();
  EzLauncher::Launch({c});
  EXPECT_EQ(c->launchedOn, &go);
  h.Frame();
  EXPECT_EQ(reports, std::vector<float>{0.25f});
}

TEST_F(EzLauncherTest, NoModulesOrOvershootingModules) {
  EzLauncher::Launch({});
  h.Frames(3);
  // With no modules there is no mean to report, and the frames pass without an event.
  EXPECT_TRUE(reports.empty());
  // A sum above the module count never completes.
  EzLauncher::Launch({std::make_shared<FixedModule>(1.5f)});
  h.Frames(3);
  EXPECT_EQ(reports, (std::vector<float>{1.5f, 1.5f, 1.5f}));
  EXPECT_FALSE(EzLauncher::Instance()->IsCompleted());
}

}  // namespace
