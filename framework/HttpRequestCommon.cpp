// What both transfer back ends share: making a request, the headers it
// sends, and reading the response's headers.
#include "framework/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Mirel {
namespace {

// Taking each char as unsigned matters: std::tolower is undefined for negative values other than
// EOF, which bytes above 127 could become.
std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// Uses new directly because the constructor is private and std::make_unique could not reach it.
std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const Headers& headers) {
  return std::unique_ptr<HttpRequest>(new HttpRequest(url, headers, {}, {}, false));
}

std::unique_ptr<HttpRequest> HttpRequest::Post(const std::string& url, const Headers& headers, std::string body,
                                               std::string_view contentType) {
  return std::unique_ptr<HttpRequest>(new HttpRequest(url, headers, std::move(body), contentType, true));
}

// Goes through the constructor that starts no transfer, then fills in the outcome. With done_ set,
// IsDone is true from the first call, and Error stays empty.
std::unique_ptr<HttpRequest> HttpRequest::Finished(const std::string& url, std::vector<uint8_t> body) {
  std::unique_ptr<HttpRequest> r(new HttpRequest(url));
  r->body_ = std::move(body);
  r->status_ = 200;
  r->done_ = true;
  return r;
}

std::vector<std::pair<std::string, std::string>> HttpRequest::HeadersToSend(const Headers& headers,
                                                                         std::string_view contentType, bool post) {
  std::vector<std::pair<std::string, std::string>> out;
  bool hasContentType = false;
  for (const auto& [name, value] : headers) {
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
      continue;
    // Reached only by headers that passed the check above, so a caller's content type dropped for
    // a line break does not count, and a post still gets the default one.
    hasContentType = hasContentType || LowerCase(name) == "content-type";
    out.emplace_back(name, value);
  }
  // For example, a post with {"content-type": "text/plain"} keeps just that header, whatever
  // contentType says.
  if (post && !hasContentType && !contentType.empty()) out.emplace_back("Content-Type", std::string(contentType));
  return out;
}

// Text made only of white space gives an empty string, as the two ends meet.
std::string HttpRequest::Trimmed(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
  return std::string(text.substr(a, b - a));
}

// " Content-Type " becomes "content-type". Storing and looking up both go through here, which is
// what makes the lookup ignore case.
std::string HttpRequest::HeaderKey(std::string_view name) {
  return LowerCase(Trimmed(name));
}

std::string HttpRequest::GetResponseHeader(std::string_view name) const {
  auto it = responseHeaders_.find(HeaderKey(name));
  return it == responseHeaders_.end() ? std::string() : it->second;
}

}  // namespace Mirel
