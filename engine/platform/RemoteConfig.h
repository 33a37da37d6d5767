#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Where the remote configuration's values come from (a desktop client
// fetching a document, a mobile platform's service...).
class RemoteConfigProvider {
 public:
  virtual ~RemoteConfigProvider() = default;
  // The value the provider holds for `key`, if any.
  virtual std::optional<std::string> Find(std::string_view key) const = 0;
};

// The process's remote configuration service: a key's string, or the given
// default when no value is known for it, and a notification raised by the
// provider whenever new values have arrived. Without a provider every key
// reads its default. Main thread only. Listeners stay until removed: whoever
// adds one removes it when it goes.
class RemoteConfig {
 public:
  static std::string GetString(std::string_view key, std::string_view fallback);
  // Null: back to defaults only.
  static void SetProvider(std::shared_ptr<RemoteConfigProvider> provider);
  static const std::shared_ptr<RemoteConfigProvider>& Provider();
  static Event<>& OnValuesArrived();
  static void NotifyValuesArrived() { OnValuesArrived().Invoke(); }
};

}  // namespace engine
