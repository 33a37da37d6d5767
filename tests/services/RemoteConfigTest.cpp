/*
 * Checks the desktop client that fetches a JSON document of settings and serves it as the provider
 * behind RemoteConfig. A local server plays the remote side, a temporary folder holds the cached
 * copy, and the harness runs the frames in which requests finish. A key is looked up in the
 * current document and falls back to the default given by the caller. The fixture counts the
 * arrival event, which tells new values apart from repeated, cached or unreadable ones.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/storage/Storage.h"
#include "framework/WebRequest.h"
#include "services/RemoteConfigClient.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"
#include "support/WebWait.h"

using engine::RemoteConfig;
using testing_support::FramesUntil;
using testing_support::Harness;
using testing_support::LocalHttpServer;
using Vey::RemoteConfigClient;

namespace {

class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() {
    listener_ = RemoteConfig::OnValuesArrived().AddListener([this] { ++arrivals; });
  }
  ~RemoteConfigTest() override {
    RemoteConfig::OnValuesArrived().RemoveListener(listener_);
    // The provider is static, so it is taken out here to keep the next test from reading through
    // this client.
    RemoteConfig::SetProvider(nullptr);
  }
  // Waits for the request to end, whatever its outcome. Tests need it where no arrival is expected
  // and there is no count to wait for.
  bool FetchDone(RemoteConfigClient& c) {
    return FramesUntil(h, [&] { return !Mirel::WebRequest::Instance()->IsRunning(c.Url()); });
  }
  testing_support::TempPersistentFolder folder;
  Harness h;
  LocalHttpServer server;
  int arrivals = 0;

 private:
  engine::Event<>::Handle listener_;
};

TEST_F(RemoteConfigTest, WithoutAnAddressEveryKeyReadsItsDefault) {
  // Leaves a cached document behind as an earlier run would. With an empty address even this is
  // ignored, and "k" reads its default.
  engine::Storage::WriteAllText(folder.Path() / RemoteConfigClient::CacheFileName, R"({"k": "cached"})");
  auto client = RemoteConfigClient::Install("");
  EXPECT_EQ(RemoteConfig::GetString("k", "default"), "default");
  h.Frames(3);
  EXPECT_EQ(arrivals, 0);
  RemoteConfig::SetProvider(nullptr);
  EXPECT_EQ(RemoteConfig::GetString("k", "default"), "default");
}

TEST_F(RemoteConfigTest, NewValuesArriveAndReplaceTheOldOnes) {
  server.Route("/config", {200, R"({"interstitialRepeat": "5", "bonus": true, "delay": 12.5})", {}});
  auto client = RemoteConfigClient::Install(server.Url("/config"));
  EXPECT_EQ(RemoteConfig::GetString("interstitialRepeat", "3"), "3");  // not here yet
  ASSERT_TRUE(FramesUntil(h, [&] { return arrivals == 1; }));
  EXPECT_EQ(RemoteConfig::GetString("interstitialRepeat", "3"), "5");
  // Values that are not strings in the document are read as their text: true becomes "true" and
  // 12.5 becomes "12.5".
  EXPECT_EQ(RemoteConfig::GetString("bonus", "false"), "true");
  EXPECT_EQ(RemoteConfig::GetString("delay", "0"), "12.5");
  EXPECT_EQ(RemoteConfig::GetString("unknown", "fallback"), "fallback");

  // The same document again is no news; a changed one is.
  client->Fetch();
  ASSERT_TRUE(FetchDone(*client));
  EXPECT_EQ(arrivals, 1);
  server.Route("/config", {200, R"({"interstitialRepeat": "7"})", {}});
  client->Fetch();
  ASSERT_TRUE(FramesUntil(h, [&] { return arrivals == 2; }));
  EXPECT_EQ(RemoteConfig::GetString("interstitialRepeat", "3"), "7");
  // The new document replaces the old one as a whole. "bonus" is no longer in it, so the default
  // is back rather than the earlier "true".
  EXPECT_EQ(RemoteConfig::GetString("bonus", "false"), "false");
}

TEST_F(RemoteConfigTest, LastDocumentServesTheNextRunAtOnce) {
  server.Route("/config", {200, R"({"interstitialDelay": "30"})", {}});
  {
    auto client = RemoteConfigClient::Install(server.Url("/config"));
    ASSERT_TRUE(FramesUntil(h, [&] { return arrivals == 1; }));
  }
  server.Route("/config", {500, "down", {}});
  engine::LogCapture log;
  auto next = RemoteConfigClient::Install(server.Url("/config"));
  // Read before any frame has run, so the value can only come from the cached document.
  EXPECT_EQ(RemoteConfig::GetString("interstitialDelay", "60"), "30");
  ASSERT_TRUE(FetchDone(*next));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The remote configuration could not be fetched"));
  EXPECT_EQ(RemoteConfig::GetString("interstitialDelay", "60"), "30");
  // Still the one arrival of the first client: neither loading the cache nor the failed request
  // counts as news.
  EXPECT_EQ(arrivals, 1);
}

TEST_F(RemoteConfigTest, UnreadableDocumentsChangeNothing) {
  // Both sources are broken in their own way, the cache by not being an object and the reply by
  // ending too early. Each gets its own warning, and the keys keep their defaults.
  engine::Storage::WriteAllText(folder.Path() / RemoteConfigClient::CacheFileName, "[not an object]");
  server.Route("/config", {200, "{\"a\": ", {}});
  engine::LogCapture log;
  auto client = RemoteConfigClient::Install(server.Url("/config"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The cached remote configuration is unreadable"));
  ASSERT_TRUE(FetchDone(*client));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The remote configuration is unreadable"));
  EXPECT_EQ(RemoteConfig::GetString("a", "default"), "default");
  EXPECT_EQ(arrivals, 0);
}

}  // namespace
