#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/RemoteConfig.h"

namespace Vey {

// The desktop's remote configuration: a JSON object of keys and values
// fetched over HTTP from one address. Text values are served as they are,
// other values as their JSON text. The last document received is kept in
// the persistent folder (CacheFileName) and served from the start of the
// next run until a newer one arrives. Every fetch whose values differ from
// the ones served raises the "new values arrived" notification
// (engine::RemoteConfig). With no address it serves the defaults, cache or
// not. A reply or cache larger than MaxDocumentBytes, or nested deeper than
// MaxDocumentDepth, is refused unparsed with a warning and changes nothing.
class RemoteConfigClient : public engine::RemoteConfigProvider {
 public:
  static constexpr const char* CacheFileName = "remote_config.json";
  static constexpr size_t MaxDocumentBytes = 256u << 10;
  static constexpr int MaxDocumentDepth = 16;

  explicit RemoteConfigClient(std::string url);
  // Makes a client for the address, loads its cache, installs it as the
  // remote configuration's provider and starts a fetch (needs a Runtime).
  // Without an address no provider is installed: every key reads its default.
  static std::shared_ptr<RemoteConfigClient> Install(const std::string& url);

  std::optional<std::string> Find(std::string_view key) const override;
  // Asks the address for the values again; the answer arrives in a later
  // frame. Does nothing without an address or while a fetch runs.
  void Fetch();
  bool IsFetching() const { return fetching_; }
  const std::string& Url() const { return url_; }
  // Reads the cached document; false when there is none or it is invalid.
  bool LoadCache();
  // Reads a document into key -> served text; false with the reason when it
  // is past the limits or no JSON object.
  static bool Parse(const std::string& text, std::map<std::string, std::string>& out, std::string& error);

 private:
  void Received(const std::string& text);

  std::string url_;
  std::map<std::string, std::string> values_;
  bool fetching_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vey
