/*
 * Runs HTTP transfers on libcurl's multi interface, so no thread is started and nothing waits on a
 * socket. The constructor sets up an easy handle, adds it to the one shared Multi and registers it
 * in the running map. From then on, control passes through Pump, which IsDone calls: curl invokes
 * OnHeader and OnBody as data arrives, and Finish turns the result into a status and an error
 * text. Since the loop is shared, polling one request can also complete others.
 */
#include "framework/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace Mirel {
namespace {

// The process's one transfer loop over every running request.
struct Multi {
  CURLM* handle = nullptr;
  // Does not own the requests. An entry must leave before its request is destroyed, because Pump
  // calls Finish through the pointer.
  std::unordered_map<CURL*, HttpRequest*> running;
  Multi() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    handle = curl_multi_init();
  }
  static Multi& Get() {
    static Multi m;
    return m;
  }
};

}  // namespace

struct HttpRequest::Impl {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Leaves the easy handle null and starts no transfer, so the destructor has no handle to clean up.
HttpRequest::HttpRequest(const std::string& url) : impl_(std::make_unique<Impl>()), url_(url) {}

HttpRequest::HttpRequest(const std::string& url, const Headers& headers, std::string body,
                         std::string_view contentType, bool post)
    : impl_(std::make_unique<Impl>()), url_(url), postBody_(std::move(body)) {
  Multi& m = Multi::Get();
  CURL* e = curl_easy_init();
  impl_->easy = e;
  if (!e || !m.handle) {
    error_ = "the HTTP client could not start";
    done_ = true;
    return;
  }
  curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // curl writes into this buffer during the transfer, so it lives in Impl, beside the handle that
  // uses it.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl_->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  for (const auto& [name, value] : HeadersToSend(headers, contentType, post))
    impl_->headers = curl_slist_append(impl_->headers, (name + ": " + value).c_str());
  if (post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // curl does not copy these bytes; postBody_ must stay unchanged until the transfer ends.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, postBody_.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
  }
  if (impl_->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, impl_->headers);
  if (curl_multi_add_handle(m.handle, e) != CURLM_OK) {
    error_ = "the HTTP request could not start";
    done_ = true;
    return;
  }
  m.running[e] = this;
  // Gives the transfer its first push now instead of at the first IsDone.
  Pump();
}

HttpRequest::~HttpRequest() {
  Multi& m = Multi::Get();
  if (impl_->easy) {
    // Pump has already taken a finished transfer out of the map, so only a running one is detached
    // here. Detaching has to precede the cleanup of the handle, and the header list is freed after
    // both.
    if (m.running.erase(impl_->easy)) curl_multi_remove_handle(m.handle, impl_->easy);
    curl_easy_cleanup(impl_->easy);
  }
  curl_slist_free_all(impl_->headers);
}

bool HttpRequest::IsDone() {
  if (!done_) Pump();
  return done_;
}

void HttpRequest::Pump() {
  Multi& m = Multi::Get();
  if (!m.handle || m.running.empty()) return;
  int still = 0;
  curl_multi_perform(m.handle, &still);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = m.running.find(msg->easy_handle);
    if (it == m.running.end()) continue;
    HttpRequest* r = it->second;
    const CURLcode code = msg->data.result;  // read before the message goes
    m.running.erase(it);
    curl_multi_remove_handle(m.handle, r->impl_->easy);
    r->Finish(code);
  }
}

// The cases are ordered: refusing a body makes curl report a write error, so tooLarge_ is tested
// first to keep the clearer message.
void HttpRequest::Finish(int curlCode) {
  done_ = true;
  curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &status_);
  if (tooLarge_) {
    error_ = "the response is larger than " + std::to_string(MaxBodyBytes) + " bytes";
  } else if (curlCode != CURLE_OK) {
    error_ = impl_->errorBuffer[0] ? std::string(impl_->errorBuffer)
                                   : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
  } else if (status_ >= 400) {
    error_ = statusLine_.empty() ? "HTTP " + std::to_string(status_) : statusLine_;
  }
}

size_t HttpRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<HttpRequest*>(self);
  const size_t n = size * count;
  // A body of exactly MaxBodyBytes (67108864) still passes; one byte more is refused.
  if (r->body_.size() + n > MaxBodyBytes) {
    r->tooLarge_ = true;
    return 0;  // stops the transfer
  }
  r->body_.insert(r->body_.end(), data, data + n);
  return n;
}

size_t HttpRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<HttpRequest*>(self);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or a 100 Continue) replaces the last.
    r->statusLine_ = Trimmed(line);
    r->responseHeaders_.clear();
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    // When a header is repeated, the last value stays. The blank line that ends the headers has no
    // colon and is ignored.
    r->responseHeaders_[HeaderKey(line.substr(0, colon))] = Trimmed(line.substr(colon + 1));
  }
  return n;
}

int HttpRequest::RunningCount() { return static_cast<int>(Multi::Get().running.size()); }

}  // namespace Mirel
