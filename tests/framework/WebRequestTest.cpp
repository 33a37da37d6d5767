/*
 * Sends real HTTP requests through the WebRequest singleton to a local server and checks what
 * reaches the callbacks. The harness steps frames by hand, so tests wait for a callback by running
 * frames. A typical test sets its routes, sends, runs frames until the callback has stored a copy
 * of the result, then inspects that copy and the requests the server recorded. The timeout tests
 * use longer frames so that game time passes quickly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/WebForm.h"
#include "framework/WebRequest.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"
#include "support/WebWait.h"

using engine::LogCapture;
using engine::LogLevel;
using Mirel::WebRequest;
using testing_support::FramesUntil;
using testing_support::Harness;
using testing_support::LocalHttpServer;

namespace {

class WebRequestTest : public ::testing::Test {
 protected:
  explicit WebRequestTest(float frameSeconds = 1.0f / 60.0f) : h(frameSeconds) {}
  // Sends a GET and steps frames until its callback has run.
  std::optional<WebRequest::Result> Get(const std::string& url) {
    std::optional<WebRequest::Result> got;
    // The callback receives a reference, so the result is copied out for the test to read after
    // the callback has returned.
    WebRequest::Instance()->Send(url, [&](WebRequest::Result& r) { got = r; });
    // If the wait ends without a callback, the optional stays empty; callers therefore assert on
    // it before reading the result.
    FramesUntil(h, [&] { return got.has_value(); });
    return got;
  }
  Harness h;
  LocalHttpServer server;
};

TEST_F(WebRequestTest, BodyArrivesWithHeadersAndTheCustomHeadersGoOut) {
  ASSERT_TRUE(server.Running());
  server.Route("/hello", {200, "hello, world", {{"Content-Type", "text/plain"}, {"X-Thing", "7"}}});
  WebRequest::Instance()->customHeaders = {{"X-Client", "ombrel"}};
  auto r = Get(server.Url("/hello"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->IsSuccess());
  EXPECT_EQ(r->Error(), "");
  EXPECT_EQ(r->Text(), "hello, world");
  EXPECT_EQ(r->Bytes().size(), 12u);
  // Both lookups use a different letter case from the one the route sent, so header names must
  // match regardless of case.
  EXPECT_EQ(r->www->GetResponseHeader("content-type"), "text/plain");
  EXPECT_EQ(r->www->GetResponseHeader("X-THING"), "7");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(server.Requests()[0].headers.at("x-client"), "ombrel");
}

TEST_F(WebRequestTest, RelativeAddressesGoToTheHost) {
  server.Route("/a", {200, "from a", {}});
  WebRequest* web = WebRequest::Instance();
  web->host = server.Url("");
  auto r = Get("/a");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Text(), "from a");
  EXPECT_EQ(r->www->Url(), server.Url("/a"));

  struct Case {
    const char* given;
    const char* full;
  } cases[] = {
      {"/a", "http://base.test/a"},
      {"https://other.test/x", "https://other.test/x"},
      {"http://other.test/x", "http://other.test/x"},
      {"a/b", "http://base.testa/b"},
  };
  web->host = "http://base.test";
  for (const Case& c : cases) EXPECT_EQ(web->FullUrl(c.given), c.full) << c.given;
}

TEST_F(WebRequestTest, GzipBodyIsDecodedAndPlainTextWarnsOnce) {
  // The headers given here do not mention gzip, so the caller gets readable text although nothing
  // in the route announces the packing.
  server.Route("/gz", {200, LocalHttpServer::Gzip("{\"packed\": true}"), {{"Content-Type", "application/octet-stream"}}});
  server.Route("/plain", {200, "plain words", {}});
  {
    // The block ends this capture before the next one starts, so each warning count belongs to one
    // request.
    LogCapture log;
    auto r = Get(server.Url("/gz"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Text(), "{\"packed\": true}");
    ASSERT_TRUE(r->Dictionary());
    EXPECT_EQ((*r->Dictionary())["packed"], true);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  }
  LogCapture log;
  auto r = Get(server.Url("/plain"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Text(), "plain words");
  // Reading the text a second time must not add a second warning.
  EXPECT_EQ(r->Text(), "plain words");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(WebRequestTest, NotFoundAndRefusedConnectionsFail) {
  // No route is set for this path. The 404 still reaches the callback with its body readable, but
  // counts as a failure.
  auto r = Get(server.Url("/missing"));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->IsSuccess());
  EXPECT_EQ(r->Error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(r->www->ResponseCode(), 404);
  EXPECT_EQ(r->Text(), "not found");

  // A port nobody listens on (this server's, once it is gone).
  std::string closed;
  {
    // The address is taken while the server lives and used after the block has destroyed it, so
    // the request meets a closed port.
    LocalHttpServer gone;
    closed = gone.Url("/x");
  }
  auto refused = Get(closed);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->IsSuccess());
  EXPECT_NE(refused->Error(), "");
}

TEST_F(WebRequestTest, OnlyWebAddressesAreFetched) {
  // "httpx" begins with "http", so comparing just those four letters would wrongly let it through.
  // A rejected address must still run its callback, otherwise Get would return nothing.
  for (const char* url : {"file:///etc/hostname", "httpx://127.0.0.1/", "ftp://127.0.0.1/"}) {
    auto r = Get(url);
    ASSERT_TRUE(r) << url;
    EXPECT_FALSE(r->IsSuccess()) << url;
    EXPECT_TRUE(r->Bytes().empty()) << url;
  }
}

TEST_F(WebRequestTest, JsonDocumentsAndOtherTexts) {
  server.Route("/doc", {200, R"({"name": "ombrel", "levels": [1, 2], "nested": {"on": true}})", {}});
  server.Route("/list", {200, "[1, 2, 3]", {}});
  server.Route("/broken", {200, "{\"name\": ", {}});
  auto doc = Get(server.Url("/doc"));
  ASSERT_TRUE(doc);
  auto dict = doc->Dictionary();
  ASSERT_TRUE(dict);
  EXPECT_EQ((*dict)["name"], "ombrel");
  EXPECT_EQ((*dict)["levels"].size(), 2u);
  EXPECT_EQ((*dict)["nested"]["on"], true);
  // The transfer and the parsing are judged apart: both replies succeed as requests, but a list is
  // not a dictionary and the other text breaks off in mid-document.
  for (const char* path : {"/list", "/broken"}) {
    auto r = Get(server.Url(path));
    ASSERT_TRUE(r) << path;
    EXPECT_TRUE(r->IsSuccess()) << path;
    EXPECT_FALSE(r->Dictionary()) << path;
  }
}

TEST_F(WebRequestTest, FormPostSendsEncodedFields) {
  server.Route("/score", {200, "ok", {}});
  Mirel::WebForm form;
  // The two escapes are the UTF-8 bytes of one letter and must come out as %C3%BC. The space
  // becomes %20, and the & and = inside the note become %26 and %3D so that they cannot be taken
  // for field separators.
  form.AddField("user", "J\xC3\xBCrgen K");
  form.AddField("note", "a&b=c");
  std::optional<WebRequest::Result> got;
  WebRequest::Instance()->Send(server.Url("/score"), form, [&](WebRequest::Result& r) { got = r; });
  ASSERT_TRUE(FramesUntil(h, [&] { return got.has_value(); }));
  EXPECT_TRUE(got->IsSuccess());
  ASSERT_EQ(server.Requests().size(), 1u);
  const auto req = server.Requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.body, "user=J%C3%BCrgen%20K&note=a%26b%3Dc");
  EXPECT_EQ(req.headers.at("content-type"), "application/x-www-form-urlencoded");
}

// Large frames: ten game seconds pass in 40 of them.
class WebRequestTimeoutTest : public WebRequestTest {
 protected:
  WebRequestTimeoutTest() : WebRequestTest(0.25f) {}
};

TEST_F(WebRequestTimeoutTest, SilentServerTimesOutAfterTenSecondsOfGameTime) {
  // The true in the fourth place sets this route apart from the answering ones: the request must
  // stay open for the timeout to be what ends it.
  server.Route("/hang", {200, "", {}, true});
  std::optional<WebRequest::Result> got;
  WebRequest::Instance()->Send(server.Url("/hang"), [&](WebRequest::Result& r) { got = r; });
  const double start = engine::Time::TimeSinceStart();
  // Sixty frames of 0.25 s allow 15 s, enough to pass the 10 s limit. The upper bound of 10.6
  // accepts an end at 10.25 or 10.5 s but not at 10.75 s.
  FramesUntil(h, [&] { return got.has_value(); }, 60);
  ASSERT_TRUE(got);
  EXPECT_GT(engine::Time::TimeSinceStart() - start, 10.0);
  EXPECT_LT(engine::Time::TimeSinceStart() - start, 10.6);
  EXPECT_EQ(got->Error(), "timeout");
  EXPECT_FALSE(got->IsSuccess());
  EXPECT_FALSE(WebRequest::Instance()->IsRunning(server.Url("/hang")));
}

TEST_F(WebRequestTimeoutTest, NoTimeOutWhileGameTimeStands) {
  server.Route("/hang", {200, "", {}, true});
  bool called = false;
  WebRequest::Instance()->Send(server.Url("/hang"), [&](WebRequest::Result&) { called = true; });
  engine::Time::SetTimeScale(0);
  // Eighty frames of 0.25 s would be 20 s, twice the limit, if game time were running.
  FramesUntil(h, [&] { return called; }, 80);
  EXPECT_FALSE(called);
  engine::Time::SetTimeScale(1);
  // The callback refers to the local flag, so the open request has to be dropped before this
  // function returns.
  WebRequest::Instance()->AbortAllRequests();
}

TEST_F(WebRequestTest, AbortStopsTheRequestWithoutItsCallback) {
  server.Route("/hang", {200, "", {}, true});
  server.Route("/other", {200, "", {}, true});
  int calls = 0;
  WebRequest* web = WebRequest::Instance();
  web->Send(server.Url("/hang"), [&](WebRequest::Result&) { ++calls; });
  web->Send(server.Url("/other"), [&](WebRequest::Result&) { ++calls; });
  EXPECT_TRUE(web->IsRunning(server.Url("/hang")));
  {
    LogCapture log;
    web->Abort(server.Url("/hang"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "WebRequest.Abort: " + server.Url("/hang")));
    web->Abort(server.Url("/never-sent"));
    // The count is still one, so aborting an address with no request logs nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  EXPECT_FALSE(web->IsRunning(server.Url("/hang")));
  EXPECT_TRUE(web->IsRunning(server.Url("/other")));
  {
    LogCapture log;
    web->AbortAllRequests();
    EXPECT_TRUE(log.Lines().empty());
  }
  // These frames give a late callback the chance to show itself before the count is checked.
  h.Frames(30);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Mirel::HttpRequest::RunningCount(), 0);
}

TEST_F(WebRequestTest, AFinishedRequestLeavesANewerOneOfTheSameAddressAbortable) {
  server.Route("/x", {200, "first", {}});
  WebRequest* web = WebRequest::Instance();
  std::optional<WebRequest::Result> first;
  bool secondCalled = false;
  web->Send(server.Url("/x"), [&](WebRequest::Result& r) { first = r; });
  // The route may be changed once the server has recorded the first request. The second one then
  // hangs under the same address, and the end of the first must not remove the second's entry.
  ASSERT_TRUE(FramesUntil(h, [&] { return server.Requests().size() == 1; }));
  server.Route("/x", {200, "", {}, true});
  web->Send(server.Url("/x"), [&](WebRequest::Result&) { secondCalled = true; });
  ASSERT_TRUE(FramesUntil(h, [&] { return first.has_value(); }));
  EXPECT_EQ(first->Text(), "first");
  EXPECT_TRUE(web->IsRunning(server.Url("/x")));
  LogCapture log;
  web->Abort(server.Url("/x"));
  EXPECT_TRUE(log.Contains("WebRequest.Abort: "));
  h.Frames(10);
  EXPECT_FALSE(secondCalled);
}

TEST_F(WebRequestTest, CallbackMaySendToTheSameAddressAgain) {
  server.Route("/again", {200, "once more", {}});
  WebRequest* web = WebRequest::Instance();
  int calls = 0;
  // The callback is a named std::function so that it can pass itself to Send again. It is captured
  // by reference and must live until the second call, which the wait below ensures.
  std::function<void(WebRequest::Result&)> cb = [&](WebRequest::Result& r) {
    EXPECT_TRUE(r.IsSuccess());
    if (++calls == 1) web->Send(server.Url("/again"), cb);
  };
  web->Send(server.Url("/again"), cb);
  ASSERT_TRUE(FramesUntil(h, [&] { return calls == 2; }));
  EXPECT_FALSE(web->IsRunning(server.Url("/again")));
}

}  // namespace
