/*
 * Looks keys up in one process-wide provider slot, created empty on first use, and falls back to
 * the caller's default.
 */
#include "engine/platform/RemoteConfig.h"

namespace engine {
namespace {
std::shared_ptr<RemoteConfigProvider>& ProviderSlot() {
  static std::shared_ptr<RemoteConfigProvider> p;
  return p;
}
}  // namespace

std::string RemoteConfig::GetString(std::string_view key, std::string_view fallback) {
  // A key found with an empty value returns that empty string; the fallback is for absent keys.
  if (const auto& p = ProviderSlot())
    if (auto v = p->Find(key)) return *v;
  return std::string(fallback);
}

void RemoteConfig::SetProvider(std::shared_ptr<RemoteConfigProvider> provider) {
  ProviderSlot() = std::move(provider);
}

const std::shared_ptr<RemoteConfigProvider>& RemoteConfig::Provider() { return ProviderSlot(); }

Event<>& RemoteConfig::OnValuesArrived() {
  static Event<> e;
  return e;
}

}  // namespace engine
