/*
 * Runs HTTP requests as routines that check once a frame whether the request is done. Both Send
 * overloads build an HttpRequest and pass it to StartRequest, which starts RequestRoutine and
 * records its handle in requestRoutines_ so that Abort can stop it. The key is the address as the
 * caller wrote it, not the full one, so Abort and IsRunning need the same string. When the request
 * ends, the routine removes its entry and hands a Result to the callback.
 */
#include "framework/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/Gzip.h"
#include "framework/WebForm.h"
#include "engine/storage/JsonReader.h"

namespace Mirel {

const std::vector<uint8_t>& WebRequest::Result::Bytes() const {
  static const std::vector<uint8_t> none;
  return www ? www->Bytes() : none;
}

// Decoded on the first call and kept in finalText. The reference points into the Result, which
// lives in the routine, so a callback must copy any text it wants to keep.
const std::string& WebRequest::Result::Text() {
  if (checkCompressed) return finalText;
  checkCompressed = true;
  const std::vector<uint8_t>& bytes = Bytes();
  if (bytes.empty()) {
    finalText.clear();
    return finalText;
  }
  std::string error;
  if (!Gzip::Decompress(bytes, finalText, error)) {
    engine::Log::Warning(error);
    finalText.assign(bytes.begin(), bytes.end());
  }
  return finalText;
}

// Invalid JSON and valid JSON of another kind, such as [1], both give nullopt.
std::optional<nlohmann::json> WebRequest::Result::Dictionary() {
  auto doc = engine::JsonReader::TryParse(Text());
  if (!doc || !doc->is_object()) return std::nullopt;
  return doc;
}

std::string WebRequest::Result::Error() const {
  if (!error.empty()) return error;
  return www ? www->Error() : std::string();
}

bool WebRequest::Result::IsSuccess() const { return error.empty() && (!www || www->Error().empty()); }

std::string WebRequest::FullUrl(const std::string& url) const {
  return url.starts_with("http") ? url : host + url;
}

void WebRequest::Send(const std::string& url, Callback callback) {
  StartRequest(url, HttpRequest::Get(FullUrl(url), customHeaders), std::move(callback));
}

void WebRequest::Send(const std::string& url, const WebForm& form, Callback callback) {
  StartRequest(url, HttpRequest::Post(FullUrl(url), customHeaders, form.Data(), WebForm::ContentType),
        std::move(callback));
}

void WebRequest::StartRequest(const std::string& url, std::unique_ptr<HttpRequest> request, Callback callback) {
  // The serial tells apart requests to one address. If request 2 replaces the entry of request 1,
  // then request 1 finds a different serial when it ends and leaves the entry in place.
  const uint64_t serial = nextSerial_++;
  auto finished = std::make_shared<bool>(false);
  const engine::RoutineHandle h =
      StartRoutine(RequestRoutine(url, serial, std::move(request), std::move(callback), finished));
  // An earlier request for the same address keeps running, but can no
  // longer be aborted by address.
  if (!*finished && h) requestRoutines_[url] = Running{serial, h};
}

void WebRequest::Abort(const std::string& url) {
  auto it = requestRoutines_.find(url);
  if (it == requestRoutines_.end()) return;
  // Copied out because erasing the entry destroys the original handle.
  const engine::RoutineHandle h = it->second.handle;
  requestRoutines_.erase(it);
  StopRoutine(h);
  engine::Log::Info("WebRequest.Abort: " + url);
}

void WebRequest::AbortAllRequests() {
  std::map<std::string, Running> all;
  // The map is already empty while the routines are being stopped, so changes to it cannot disturb
  // the loop.
  all.swap(requestRoutines_);
  for (const auto& [url, running] : all) StopRoutine(running.handle);
}

// Parameters are taken by value because the routine goes on after Send has returned, when
// references to the caller's arguments could dangle.
engine::Routine WebRequest::RequestRoutine(std::string url, uint64_t serial, std::shared_ptr<HttpRequest> request,
                                           Callback callback, std::shared_ptr<bool> finished) {
  const double start = engine::Time::TimeSinceStart();
  Result result;
  // The callback never runs inside Send, even for a request that is over at once.
  co_await engine::WaitFrame();
  while (!request->IsDone()) {
    // Checked only after IsDone, so a request that finishes during a long frame still counts as
    // finished, even past the limit.
    if (engine::Time::TimeSinceStart() - start > Timeout) {
      result.error = "timeout";
      break;
    }
    co_await engine::WaitFrame();
  }
  if (request->IsDone() && !request->Error().empty()) result.error = request->Error();
  // Forget the entry first, so the callback may send to the same address.
  *finished = true;
  if (auto it = requestRoutines_.find(url); it != requestRoutines_.end() && it->second.serial == serial)
    requestRoutines_.erase(it);
  result.www = std::move(request);
  Callback cb = std::move(callback);
  if (cb) cb(result);
}

}  // namespace Mirel
