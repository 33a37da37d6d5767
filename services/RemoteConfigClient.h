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
// not.
class RemoteConfigClient : public engine::RemoteConfigProvider {
 public:
  static constexpr const char* CacheFileName = "remote_config.json";

  explicit RemoteConfigClient(std::string url);
  // Makes a client for the address, loads its cache, installs it as the
  // remote configuration's provider and starts a fetch (needs a Runtime).
  static std::shared_ptr<RemoteConfigClient> Install(const std::string& url);

  std::optional<std::string> Find(std::string_view key) const override;
  // Asks the address for the values again; the answer arrives in a later
  // frame. Does nothing without an address or while a fetch runs.
  void Fetch();
  bool IsFetching() const { return fetching_; }
  const std::string& Url() const { return url_; }
  // Reads the cached document; false when there is none or it is invalid.
  bool LoadCache();

 private:
  void Received(const std::string& text);
  static bool Parse(const std::string& text, std::map<std::string, std::string>& out, std::string& error);

  std::string url_;
  std::map<std::string, std::string> values_;
  bool fetching_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vey
