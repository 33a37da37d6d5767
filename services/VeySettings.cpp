/*
 * Serves one set of service identifiers from a process-wide cache that fills on demand. The
 * getters go through Current, which calls Load only when nothing is cached or the data folder's
 * path has changed, while Use and Reload overwrite the cache's state directly.
 */
#include "services/VeySettings.h"

#include <optional>

#include "engine/storage/Storage.h"
#include "services/ConfigFile.h"

namespace Vey {
namespace {

struct Cache {
  VeySettings::Values values;
  std::optional<std::filesystem::path> readFrom;  // none: given by Use
  bool filled = false;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

VeySettings::Values VeySettings::Load(const std::filesystem::path& file) {
  Values v;
  const ConfigFile doc(file);
  doc.Read("adInterstitialUnitId", v.maxInterstitialAdId);
  doc.Read("adRewardedUnitId", v.maxRewardedAdId);
  doc.Read("adBannerUnitId", v.maxBannerAdId);
  doc.Read("adMediationSdkKey", v.maxSDKKey);
  doc.Read("attributionAppId", v.appsFlyerAppId);
  doc.Read("attributionSdkKey", v.appsFlyerSDKKey);
  return v;
}

void VeySettings::Use(const Values& values) {
  Cache& c = TheCache();
  c.values = values;
  c.readFrom.reset();
  c.filled = true;
}

void VeySettings::Reload() { TheCache() = Cache{}; }

const VeySettings::Values& VeySettings::Current() {
  Cache& c = TheCache();
  // Values given by Use are returned before the path is even built, so a moved data folder does
  // not replace them.
  if (c.filled && !c.readFrom) return c.values;
  const std::filesystem::path file = engine::Storage::DataFolder() / DefaultPath;
  if (!c.filled || *c.readFrom != file) {
    c.values = Load(file);
    c.readFrom = file;
    c.filled = true;
  }
  // The reference points into the cache, so a later Use, Reload or re-read changes the strings it
  // shows.
  return c.values;
}

}  // namespace Vey
