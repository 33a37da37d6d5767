/*
 * Drives a component that loads a picture from a web address into a raw image, using a local HTTP
 * server in the test process. An address may answer with a PNG or with JSON naming another
 * address, which is then followed and remembered. Loads advance as the harness runs frames, so the
 * tests wait on a condition instead of a fixed time. Cache, redirections and default texture are
 * static and shared by all avatars, so the fixture clears the cache and resets the default around
 * each test.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "framework/WebAvatar.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"
#include "support/WebWait.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Texture;
using Mirel::WebAvatar;
using testing_support::FramesUntil;
using testing_support::Harness;
using testing_support::LocalHttpServer;

namespace {

// A PNG of w x h pixels of one colour.
std::string Png(int w, int h, uint8_t red) {
  // The buffer starts at zero and just the first byte of each pixel is set, so green and blue stay
  // 0.
  std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = red;
  std::string out;
  // The writer takes a plain function pointer, so the lambda can't capture and gets the string
  // through ctx. It appends, so the PNG may arrive in one piece or several.
  stbi_write_png_to_func([](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size));
  }, &out, w, h, 3, rgb.data(), w * 3);
  return out;
}

LocalHttpServer::Response Picture(int w, int h, uint8_t red = 255) {
  return {200, Png(w, h, red), {{"Content-Type", "image/png"}}};
}

// The address goes into the JSON text as it is, so the caller must do any escaping.
LocalHttpServer::Response PointsTo(const std::string& url) {
  return {200, R"({"data": {"url": ")" + url + R"("}})", {{"Content-Type", "application/json"}}};
}

class WebAvatarTest : public ::testing::Test {
 protected:
  WebAvatarTest() {
    WebAvatar::ClearCache();
    WebAvatar::DefaultTexture = Texture::Create(2, 2);
  }
  ~WebAvatarTest() override {
    WebAvatar::ClearCache();
    WebAvatar::DefaultTexture.reset();
  }
  WebAvatar* MakeAvatar() {
    engine::Object* o = h.Rt().CreateObject("Avatar");
    auto* img = o->AddComponent<engine::RawImage>();
    auto* a = o->AddComponent<WebAvatar>();
    a->image = img;
    return a;
  }
  const Texture* Shown(WebAvatar* a) { return a->image->texture.get(); }
  // False both with no texture and with the default one, so it turns true once a real picture has
  // replaced the placeholder.
  bool ShowsLoaded(WebAvatar* a) { return a->image->texture && a->image->texture != WebAvatar::DefaultTexture; }
  Harness h;
  LocalHttpServer server;
};

TEST_F(WebAvatarTest, PictureShowsAtItsOwnSizeAndIsCached) {
  server.Route("/pic.png", Picture(3, 2));
  WebAvatar* a = MakeAvatar();
  a->SetUrl(server.Url("/pic.png"));
  // No frame has run yet, so the default must stand in while the load is under way.
  EXPECT_EQ(Shown(a), WebAvatar::DefaultTexture.get());
  ASSERT_TRUE(FramesUntil(h, [&] { return ShowsLoaded(a); }));
  EXPECT_EQ(Shown(a)->Width(), 3);
  EXPECT_EQ(Shown(a)->Height(), 2);
  EXPECT_EQ(WebAvatar::CachedUrls(), std::vector<std::string>{server.Url("/pic.png")});

  // A second avatar of the same address and a re-enable use the cache.
  WebAvatar* b = MakeAvatar();
  b->SetUrl(server.Url("/pic.png"));
  // No frame runs between SetUrl and this check, so the texture has to come straight from the
  // cache. Comparing pointers shows that both avatars share one texture.
  EXPECT_EQ(Shown(b), Shown(a));
  a->GameObject().SetActive(false);
  EXPECT_EQ(Shown(a), WebAvatar::DefaultTexture.get());
  a->GameObject().SetActive(true);
  EXPECT_EQ(Shown(a), Shown(b));
  // One request served both avatars and the re-enable.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WebAvatarTest, FailedLoadsKeepTheDefault) {
  server.Route("/broken.png", {200, "not a png", {{"Content-Type", "image/png"}}});
  server.Route("/nourl", {200, R"({"data": {"name": "x"}})", {}});
  server.Route("/numberurl", {200, R"({"data": {"url": 5}})", {}});
  struct Case {
    const char* path;
    int warnings, errors;  // a JSON answer is no gzip data: one warning
  } cases[] = {{"/missing.png", 0, 0}, {"/broken.png", 1, 0}, {"/nourl", 1, 1}, {"/numberurl", 1, 1}};
  for (const Case& c : cases) {
    LogCapture log;
    WebAvatar* a = MakeAvatar();
    // The server keeps the requests of earlier cases, so arrival is judged by growth, not by a
    // fixed number.
    const size_t before = server.Requests().size();
    a->SetUrl(server.Url(c.path));
    ASSERT_TRUE(FramesUntil(h, [&] { return server.Requests().size() > before; })) << c.path;
    // The answer takes its own time to arrive: wait for what it must say.
    FramesUntil(h, [&] {
      return log.Count(LogLevel::Warning) >= c.warnings && log.Count(LogLevel::Error) >= c.errors;
    });
    // The wait above ends as soon as enough messages are there; five more frames give surplus ones
    // time to appear before the exact counts are compared.
    h.Frames(5);
    EXPECT_EQ(Shown(a), WebAvatar::DefaultTexture.get()) << c.path;
    EXPECT_TRUE(WebAvatar::CachedUrls().empty()) << c.path;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.path;
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.path;
  }
}

TEST_F(WebAvatarTest, JsonAnswerIsFollowedToThePictureAndRemembered) {
  server.Route("/pics/my%20face.png", Picture(4, 4));
  // Escaped slashes as a JSON writer may send them, and a blank to escape.
  std::string target = server.Url("/pics/my face.png");
  std::string escaped;
  // Each slash becomes two backslashes and a slash in the JSON text. Decoding leaves one backslash
  // before the slash, which the avatar still has to drop to reach the expected address.
  for (char c : target) escaped += c == '/' ? std::string("\\\\/") : std::string(1, c);
  server.Route("/profile", PointsTo(escaped));
  WebAvatar* a = MakeAvatar();
  a->SetUrl(server.Url("/profile"));
  ASSERT_TRUE(FramesUntil(h, [&] { return ShowsLoaded(a); }));
  EXPECT_EQ(Shown(a)->Width(), 4);
  // The avatar now carries the final address, with the blank turned into %20, not the one it was
  // given.
  EXPECT_EQ(a->Url(), server.Url("/pics/my%20face.png"));
  EXPECT_EQ(WebAvatar::Redirects().at(server.Url("/profile")), server.Url("/pics/my%20face.png"));

  // Another avatar of the profile goes straight to the cached picture.
  WebAvatar* b = MakeAvatar();
  const size_t requests = server.Requests().size();
  b->SetUrl(server.Url("/profile"));
  EXPECT_EQ(Shown(b), Shown(a));
  EXPECT_EQ(server.Requests().size(), requests);
}

TEST_F(WebAvatarTest, RedirectionCycleEnds) {
  server.Route("/a", PointsTo(server.Url("/b")));
  server.Route("/b", PointsTo(server.Url("/a")));
  LogCapture log;
  WebAvatar* a = MakeAvatar();
  a->SetUrl(server.Url("/a"));
  ASSERT_TRUE(FramesUntil(h, [&] { return log.Contains("too many redirections"); }));
  const size_t requests = server.Requests().size();
  h.Frames(20);
  // The count staying the same over 20 more frames shows that the chain between /a and /b has
  // really stopped, not just logged its message.
  EXPECT_EQ(server.Requests().size(), requests);
  EXPECT_EQ(Shown(a), WebAvatar::DefaultTexture.get());
}

TEST_F(WebAvatarTest, TwentySixthPictureEvictsTheFirst) {
  WebAvatar* first = MakeAvatar();
  // A weak pointer, since a shared one would itself keep the texture alive and hide whether
  // eviction releases it.
  std::weak_ptr<Texture> firstTexture;
  for (int i = 0; i < 26; ++i) {
    const std::string path = "/p" + std::to_string(i) + ".png";
    server.Route(path, Picture(1, 1, static_cast<uint8_t>(i)));
    WebAvatar* a = i == 0 ? first : MakeAvatar();
    a->SetUrl(server.Url(path));
    ASSERT_TRUE(FramesUntil(h, [&] { return ShowsLoaded(a); })) << i;
    if (i == 0) firstTexture = a->image->texture;
    // The cache grows to 25 and stays there: after the picture with i = 24 it holds 25, and after
    // i = 25 still 25, with p0 gone and p1 now the oldest.
    EXPECT_EQ(static_cast<int>(WebAvatar::CachedUrls().size()), std::min(i + 1, 25));
  }
  EXPECT_EQ(WebAvatar::CachedUrls().front(), server.Url("/p1.png"));
  EXPECT_FALSE(WebAvatar::Cached(server.Url("/p0.png")));
  // Released at once; the avatar that showed it falls back to the default.
  EXPECT_TRUE(firstTexture.expired());
  EXPECT_EQ(Shown(first), WebAvatar::DefaultTexture.get());
}

TEST_F(WebAvatarTest, ChangingTheAddressAbortsTheOldLoad) {
  server.Route("/slow.png", {200, "", {}, true});
  server.Route("/fast.png", Picture(5, 1));
  WebAvatar* a = MakeAvatar();
  a->SetUrl(server.Url("/slow.png"));
  LogCapture log;
  // No frame has run since the first SetUrl, so that load is still open and has to be aborted
  // right here, inside the call.
  a->SetUrl(server.Url("/fast.png"));
  EXPECT_TRUE(log.Contains("WebRequest.Abort: " + server.Url("/slow.png")));
  ASSERT_TRUE(FramesUntil(h, [&] { return ShowsLoaded(a); }));
  EXPECT_EQ(Shown(a)->Width(), 5);
  // An empty address drops the loaded picture at once and brings back the default.
  a->SetUrl("");
  EXPECT_EQ(Shown(a), WebAvatar::DefaultTexture.get());
}

}  // namespace
