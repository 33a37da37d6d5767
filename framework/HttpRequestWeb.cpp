// HttpRequest in a page: the browser's own requests through emscripten's
// fetch. A request ends only in its success or error callback (never by
// polling the fetch's state); redirects, TLS and certificates are the
// browser's.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/HttpRequest.h"

namespace Mirel {
namespace {

// Goes up once a fetch has started, and down either in Complete or in the destructor of an
// unfinished request. The destructor clears the owner, so the same fetch is not counted down
// twice.
int running = 0;

}  // namespace

// Outlives its request when that is destroyed first: the browser's request
// then still ends in a callback, which finds no owner and only cleans up.
struct HttpRequest::Impl {
  HttpRequest* owner = nullptr;
  std::vector<std::string> headerText;  // name, value, ... (kept for the fetch)
  // Points into the strings of headerText, so it is filled only after that vector has stopped
  // growing; a reallocation could move the characters. A null pointer ends it.
  std::vector<const char*> headerList;
};

namespace {

// Both callbacks end here. With an owner, the Impl still belongs to the request; without one, the
// destructor has released it, and this is the last place that can delete it.
void Complete(emscripten_fetch_t* fetch, bool transferred) {
  auto* impl = static_cast<HttpRequest::Impl*>(fetch->userData);
  if (HttpRequest* r = impl ? impl->owner : nullptr) {
    --running;
    r->OnFetchDone(fetch, transferred);
  } else {
    delete impl;
  }
  // Closed last, since OnFetchDone reads the status, body and headers from the fetch.
  emscripten_fetch_close(fetch);
}

}  // namespace

void HttpRequest::OnFetchDone(void* handle, bool transferred) {
  auto* fetch = static_cast<emscripten_fetch_t*>(handle);
  done_ = true;
  status_ = fetch->status;
  const std::string statusText = Trimmed(std::string_view(fetch->statusText, strnlen(fetch->statusText, 64)));
  // Built from the parts, without a protocol version: status 404 with the text "Not Found" gives
  // "HTTP 404 Not Found", and an empty text gives "HTTP 404".
  statusLine_ = "HTTP " + std::to_string(status_) + (statusText.empty() ? "" : " " + statusText);
  // Checked once the browser has loaded the whole body; an oversized one is not copied, so Bytes
  // stays empty.
  if (fetch->numBytes > MaxBodyBytes) {
    error_ = "the response is larger than " + std::to_string(MaxBodyBytes) + " bytes";
  } else if (fetch->data && fetch->numBytes > 0) {
    body_.assign(reinterpret_cast<const uint8_t*>(fetch->data),
                 reinterpret_cast<const uint8_t*>(fetch->data) + fetch->numBytes);
  }
  if (const size_t n = emscripten_fetch_get_response_headers_length(fetch); n > 0) {
    // One byte more than the length, for the terminating zero.
    std::string raw(n + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
    if (char** pairs = emscripten_fetch_unpack_response_headers(raw.c_str())) {
      for (char** p = pairs; p[0] && p[1]; p += 2) responseHeaders_[HeaderKey(p[0])] = Trimmed(p[1]);
      emscripten_fetch_free_unpacked_response_headers(pairs);
    }
  }
  // The size error takes precedence over any error derived from the status.
  if (!error_.empty()) return;
  if (!transferred && status_ == 0)
    error_ = "the request failed (no answer, or the browser refused it)";
  else if (status_ >= 400 || !transferred)
    error_ = statusLine_;
}

HttpRequest::HttpRequest(const std::string& url) : impl_(std::make_unique<Impl>()), url_(url) {}

HttpRequest::HttpRequest(const std::string& url, const Headers& headers, std::string body,
                         std::string_view contentType, bool post)
    : impl_(std::make_unique<Impl>()), url_(url), postBody_(std::move(body)) {
  // The comparison is case-sensitive. A refused address is over at once, with its owner still
  // null, so the destructor simply frees the Impl.
  if (!url_.starts_with("http://") && !url_.starts_with("https://")) {
    error_ = "only http and https addresses are requested";
    done_ = true;
    return;
  }
  for (auto& [name, value] : HeadersToSend(headers, contentType, post)) {
    impl_->headerText.push_back(std::move(name));
    impl_->headerText.push_back(std::move(value));
  }
  for (const std::string& s : impl_->headerText) impl_->headerList.push_back(s.c_str());
  impl_->headerList.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, post ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.requestHeaders = impl_->headerList.data();
  if (post) {
    attr.requestData = postBody_.data();
    attr.requestDataSize = postBody_.size();
  }
  attr.onsuccess = [](emscripten_fetch_t* f) { Complete(f, true); };
  attr.onerror = [](emscripten_fetch_t* f) { Complete(f, false); };
  // The callback gets the Impl and not the request, because the Impl can be kept alive after the
  // request has gone.
  attr.userData = impl_.get();
  impl_->owner = this;
  if (!emscripten_fetch(&attr, url_.c_str())) {
    impl_->owner = nullptr;
    error_ = "the HTTP request could not start";
    done_ = true;
    return;
  }
  ++running;
}

// Ownership of the Impl passes to the pending callback: clearing the owner tells Complete to
// delete it, and release keeps unique_ptr from freeing it first.
HttpRequest::~HttpRequest() {
  if (impl_ && impl_->owner && !done_) {
    // Still running: its callback cleans up.
    impl_->owner = nullptr;
    --running;
    (void)impl_.release();
  }
}

// Only reads the flag; the browser's callbacks do the progress, so asking more often speeds
// nothing up.
bool HttpRequest::IsDone() { return done_; }

int HttpRequest::RunningCount() { return running; }

}  // namespace Mirel
