/*
 * Follows settings from a local server through the client and the controller into the remote
 * variables, the secure store and the pacing of interstitial ads. The controller is started first,
 * so that it is there to refresh its variables when the document arrives, and the test waits for
 * its update event before reading anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/RemoteConfig.h"
#include "framework/WebRequest.h"
#include "progression/SecurePrefs.h"
#include "services/AdPlacements.h"
#include "services/RemoteConfigClient.h"
#include "services/RemoteVars.h"
#include "services/ServicesFixture.h"
#include "support/LocalHttpServer.h"
#include "support/WebWait.h"

namespace {

class RemoteVarsFromServerTest : public services_test::ServicesFixture {
 protected:
  // The provider is removed before the services are torn down, so that nothing reads through the
  // client in between.
  void TearDown() override {
    engine::RemoteConfig::SetProvider(nullptr);
    ServicesFixture::TearDown();
  }
  testing_support::LocalHttpServer server;
};

// The whole chain: the document on the server, the desktop client, the
// controller's refresh of the remote variables, and the pacing that reads them.
TEST_F(RemoteVarsFromServerTest, ServerValuesReachThePacingAndTheStore) {
  server.Route("/config", {200, R"({"interstitialRepeat": "2", "interstitialDelay": "15"})", {}});
  Vey::VeyController* c = Start();
  int updates = 0;
  // Added before the client is installed, so the first refresh cannot be missed.
  c->onRemoteVarsUpdated.AddListener([&] { ++updates; });
  auto client = Vey::RemoteConfigClient::Install(server.Url("/config"));
  ASSERT_TRUE(testing_support::FramesUntil(*h, [&] { return updates == 1; }));
  // The document holds strings; the typed read turns "2" into a number, while the store keeps the
  // text.
  EXPECT_EQ(Vey::RemoteVars::Get<int32_t>("interstitialRepeat"), 2);
  EXPECT_FLOAT_EQ(Vey::RemoteVars::Get<float>("interstitialDelay"), 15.0f);
  EXPECT_EQ(Mirel::SecurePrefs::GetString("RemoteVars_interstitialRepeat"), "2");
  // Unknown to the server: kept, and stored as well.
  EXPECT_EQ(Mirel::SecurePrefs::GetString("RemoteVars_interstitialRewardedDelay"), "0");

  Vey::AdPlacements* ads = Vey::AdPlacements::Instance();
  std::vector<bool> eligible;
  for (int i = 0; i < 2; ++i) {
    ads->ShowInterstitialAd([](bool) {}, "test");
    eligible.push_back(ads->LastInterstitialEligible());
  }
  // With a repeat of 2 from the server, the first request is not eligible and the second one is.
  EXPECT_EQ(eligible, (std::vector<bool>{false, true}));
  const std::vector<std::string> lines = InfoLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "onRemoteVarsUpdated"), lines.end());
}

}  // namespace
