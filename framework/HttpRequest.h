#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mirel {

// One HTTP transfer (GET or POST) that starts when made and runs in the
// background of the main thread: it never blocks, it advances whenever
// IsDone() is asked (once a frame is enough). Only http and https are
// accepted, redirects are followed (at most 5, http and https only), TLS
// certificates and host names are always verified. A body larger than
// MaxBodyBytes is refused with an error. Destroying an unfinished request
// cancels it. Main thread only.
class HttpRequest {
 public:
  static constexpr size_t MaxBodyBytes = 64u << 20;
  using Headers = std::map<std::string, std::string>;

  static std::unique_ptr<HttpRequest> Get(const std::string& url, const Headers& headers);
  static std::unique_ptr<HttpRequest> Post(const std::string& url, const Headers& headers, std::string body,
                                           std::string_view contentType);
  // A request already over, with `body` as its response (status 200), made
  // without any transfer: for reading responses offline.
  static std::unique_ptr<HttpRequest> Finished(const std::string& url, std::vector<uint8_t> body);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Advances every running transfer a little; true once this one is over.
  bool IsDone();
  const std::string& Url() const { return url_; }
  const std::vector<uint8_t>& Bytes() const { return body_; }
  // The body's bytes as a string, unchanged.
  std::string Text() const { return std::string(body_.begin(), body_.end()); }
  // Empty on success; the transfer's failure, or the status line
  // ("HTTP/1.1 404 Not Found") for a status of 400 and above.
  const std::string& Error() const { return error_; }
  long ResponseCode() const { return status_; }
  // A response header by name, in any letter case; empty when absent.
  std::string GetResponseHeader(std::string_view name) const;
  // Names in lower case; of the last response when redirected.
  const Headers& ResponseHeaders() const { return responseHeaders_; }

  // Running transfers of the whole process.
  static int RunningCount();

  struct Impl;
  // In a page: the browser's request `fetch` ended (transferred: it got an
  // answer, of any status).
  void OnFetchDone(void* fetch, bool transferred);

 private:
  HttpRequest(const std::string& url, const Headers& headers, std::string body, std::string_view contentType,
              bool post);
  explicit HttpRequest(const std::string& url);
  // The headers a request sends, in order: any whose name or value holds a
  // line break, or whose name holds ':', is left out (it would inject
  // headers); a post without its own content type gets `contentType` last
  // (none when empty).
  static std::vector<std::pair<std::string, std::string>> HeadersToSend(const Headers& headers,
                                                                        std::string_view contentType, bool post);
  // `text` without the white space at its ends.
  static std::string Trimmed(std::string_view text);
  // A response header's key: trimmed, in lower case.
  static std::string HeaderKey(std::string_view name);
  void Finish(int curlCode);
  static void Pump();
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);

  std::unique_ptr<Impl> impl_;
  std::string url_;
  std::string postBody_;
  std::vector<uint8_t> body_;
  std::string statusLine_;
  Headers responseHeaders_;
  std::string error_;
  long status_ = 0;
  bool done_ = false;
  bool tooLarge_ = false;
};

}  // namespace Mirel
