// The ways to make a request, the same over either transfer back end.
#include "framework/HttpRequest.h"

#include <utility>

namespace Mirel {

// The two empty arguments are the body and the content type; with post false, no default content
// type is added to the headers.
std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const Headers& headers) {
  return std::unique_ptr<HttpRequest>(new HttpRequest(url, headers, {}, {}, false));
}

std::unique_ptr<HttpRequest> HttpRequest::Post(const std::string& url, const Headers& headers, std::string body,
                                               std::string_view contentType) {
  return std::unique_ptr<HttpRequest>(new HttpRequest(url, headers, std::move(body), contentType, true));
}

// The body is moved in without the MaxBodyBytes check, since no transfer callback runs here.
std::unique_ptr<HttpRequest> HttpRequest::Finished(const std::string& url, std::vector<uint8_t> body) {
  std::unique_ptr<HttpRequest> r(new HttpRequest(url));
  r->body_ = std::move(body);
  r->status_ = 200;
  r->done_ = true;
  return r;
}

}  // namespace Mirel
