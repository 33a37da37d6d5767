/*
 * Runs RemoteConfigClient against a local HTTP server and a temporary folder that holds its cache
 * file. Install makes the client the provider behind RemoteConfig and starts a fetch when it has
 * an address; the reply is handled while the harness steps frames. A changed document raises
 * OnValuesArrived, which the fixture counts, and is kept for the next Install. Tests therefore
 * wait either for an arrival or, where none is due, for the request to end.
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
    // The listener captures this and the event is static, so the destructor has to remove it
    // before the fixture goes away.
    listener_ = RemoteConfig::OnValuesArrived().AddListener([this] { ++arrivals; });
  }
  ~RemoteConfigTest() override {
    RemoteConfig::OnValuesArrived().RemoveListener(listener_);
    RemoteConfig::SetProvider(nullptr);
  }
  // Steps frames until no request runs for the client's address. It says nothing of the outcome: a
  // refused or failed reply ends the wait just as a good one does.
  bool FetchDone(RemoteConfigClient& c) {
    return FramesUntil(h, [&] { return !Mirel::WebRequest::Instance()->IsRunning(c.Url()); });
  }
  // Declared first and so destroyed last, which keeps the folder in place while the harness and
  // the server shut down.
  testing_support::TempPersistentFolder folder;
  Harness h;
  LocalHttpServer server;
  int arrivals = 0;

 private:
  engine::Event<>::Handle listener_;
};

TEST_F(RemoteConfigTest, WithoutAnAddressEveryKeyReadsItsDefault) {
  // A readable cache is put in place to show that, without an address, even the cached value is
  // not served.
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
  // Booleans and numbers in the document are read back as text.
  EXPECT_EQ(RemoteConfig::GetString("bonus", "false"), "true");
  EXPECT_EQ(RemoteConfig::GetString("delay", "0"), "12.5");
  EXPECT_EQ(RemoteConfig::GetString("unknown", "fallback"), "fallback");

  // The same document again is no news; a changed one is.
  client->Fetch();
  // An unchanged document raises no event, so the test waits for the request to end before it
  // checks the count.
  ASSERT_TRUE(FetchDone(*client));
  EXPECT_EQ(arrivals, 1);
  server.Route("/config", {200, R"({"interstitialRepeat": "7"})", {}});
  client->Fetch();
  ASSERT_TRUE(FramesUntil(h, [&] { return arrivals == 2; }));
  EXPECT_EQ(RemoteConfig::GetString("interstitialRepeat", "3"), "7");
  // A new document replaces the whole set and is not merged into it: bonus is absent from the
  // second one, so the default returns.
  EXPECT_EQ(RemoteConfig::GetString("bonus", "false"), "false");
}

TEST_F(RemoteConfigTest, LastDocumentServesTheNextRunAtOnce) {
  server.Route("/config", {200, R"({"interstitialDelay": "30"})", {}});
  {
    // The inner scope destroys this client, so the value read further down has to come from the
    // cache file and not from memory.
    auto client = RemoteConfigClient::Install(server.Url("/config"));
    ASSERT_TRUE(FramesUntil(h, [&] { return arrivals == 1; }));
  }
  server.Route("/config", {500, "down", {}});
  engine::LogCapture log;
  auto next = RemoteConfigClient::Install(server.Url("/config"));
  // Read before any frame has run, so the value comes from the cache that Install loads.
  EXPECT_EQ(RemoteConfig::GetString("interstitialDelay", "60"), "30");
  ASSERT_TRUE(FetchDone(*next));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The remote configuration could not be fetched"));
  EXPECT_EQ(RemoteConfig::GetString("interstitialDelay", "60"), "30");
  // The count stays at the first client's arrival: neither loading the cache nor the failed fetch
  // raises the event.
  EXPECT_EQ(arrivals, 1);
}

TEST_F(RemoteConfigTest, UnreadableDocumentsChangeNothing) {
  // Both sources are bad in their own way: the cache is not an object and the reply breaks off
  // after its key.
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

// Replies and caches past the limits (deeply nested, or far too large) are
// refused with a warning, before any tree is built, and change nothing; a
// good cache from before keeps serving.
TEST_F(RemoteConfigTest, DeepOrHugeDocumentsAreRefusedAndChangeNothing) {
  // Wraps depth nested arrays in one object, so the document is depth + 1 levels deep and 2 *
  // depth + 7 bytes long.
  auto nested = [](size_t depth) {
    return "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  // The size limit is tested before the depth: 80,000 levels make 160,007 bytes and fail on depth,
  // while 1,000,000 levels make 2,000,007 bytes and are refused as too large.
  const struct {
    const char* what;
    std::string text;
    const char* warning;
  } cases[] = {
      {"20,000 deep", nested(20000), "nested deeper"},
      {"80,000 deep", nested(80000), "nested deeper"},
      {"1,000,000 deep", nested(1000000), "larger than"},
      {"too large", "{\"a\": \"" + std::string(RemoteConfigClient::MaxDocumentBytes, 'x') + "\"}", "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cache = folder.Path() / RemoteConfigClient::CacheFileName;
    // The same text serves as cache and as reply, so a single Install meets it twice and must warn
    // twice.
    ASSERT_TRUE(engine::Storage::WriteAllText(cache, c.text));
    server.Route("/config", {200, c.text, {}});
    engine::LogCapture log;
    auto client = RemoteConfigClient::Install(server.Url("/config"));
    ASSERT_TRUE(FetchDone(*client));
    int refusals = 0;  // the cache's and the reply's
    for (const auto& l : log.Lines())
      refusals += l.level == engine::LogLevel::Warning && l.text.find(c.warning) != std::string::npos;
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(RemoteConfig::GetString("a", "default"), "default");
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(*engine::Storage::ReadAllText(cache), c.text);  // never replaced by what was refused
  }
  std::map<std::string, std::string> values;
  std::string error;
  // The outer object counts as a level: MaxDocumentDepth - 1 arrays inside it reach the limit
  // exactly and are accepted, and one more array is refused.
  EXPECT_TRUE(RemoteConfigClient::Parse(nested(RemoteConfigClient::MaxDocumentDepth - 1), values, error)) << error;
  EXPECT_FALSE(RemoteConfigClient::Parse(nested(RemoteConfigClient::MaxDocumentDepth), values, error));
}

}  // namespace
