#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"
#include "framework/HttpRequest.h"
#include "framework/Singleton.h"

namespace Mirel {

class WebForm;

// A small HTTP client. Requests run in the background; the wait and every
// callback run on the main thread, in a later frame than Send. A request
// that has not finished after `Timeout` seconds of scaled game time ends
// with the error "timeout" (so at time scale 0 it never times out). Each
// callback is called exactly once, unless its request is aborted or the
// client's object goes away first.
class WebRequest : public Singleton<WebRequest> {
 public:
  static constexpr std::string_view TypeName = "Mirel.WebRequest";
  static constexpr float Timeout = 10;

  // The outcome handed to a callback.
  class Result {
   public:
    std::string error;      // "timeout", the request's error, or empty
    std::string finalText;  // the decoded text, once computed
    bool checkCompressed = false;
    std::shared_ptr<HttpRequest> www;

    // The body's bytes (empty without a request).
    const std::vector<uint8_t>& Bytes() const;
    // The body as text: un-gzipped when it is gzip data, else as it came
    // (a warning names why it was not gzip, on the first call only).
    const std::string& Text();
    // The text as a JSON object; none when it is no JSON object.
    std::optional<nlohmann::json> Dictionary();
    std::string Error() const;
    bool IsSuccess() const;
  };
  using Callback = std::function<void(Result&)>;

  // Prefix of addresses that do not start with "http".
  std::string host;
  // Sent with every request.
  std::map<std::string, std::string> customHeaders;

  void Send(const std::string& url, Callback callback);
  void Send(const std::string& url, const WebForm& form, Callback callback);
  // Stops the running request of that address, without calling its callback.
  void Abort(const std::string& url);
  void AbortAllRequests();
  bool IsRunning(const std::string& url) const { return requestRoutines_.count(url) != 0; }

  // The address a request for `url` goes to.
  std::string FullUrl(const std::string& url) const;

 private:
  struct Running {
    uint64_t serial = 0;
    engine::RoutineHandle handle;
  };
  void StartRequest(const std::string& url, std::unique_ptr<HttpRequest> request, Callback callback);
  engine::Routine RequestRoutine(std::string url, uint64_t serial, std::shared_ptr<HttpRequest> request,
                                 Callback callback, std::shared_ptr<bool> finished);

  std::map<std::string, Running> requestRoutines_;
  uint64_t nextSerial_ = 1;
};

}  // namespace Mirel
