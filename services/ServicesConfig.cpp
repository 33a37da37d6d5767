/*
 * Fills the services controller's settings from a JSON file through ConfigFile. Load returns a
 * config in every case, with defaults where nothing was read, so callers must cope with empty
 * keys.
 */
#include "services/ServicesConfig.h"

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "services/ConfigFile.h"

namespace Vey {

ServicesConfig ServicesConfig::Load(const std::filesystem::path& file) {
  ServicesConfig config;
  const ConfigFile doc(file);
  // Leaves before the key check, so an invalid file adds no missing-key lines.
  if (!doc.IsValid()) return config;
  doc.Read("securePrefsKey", config.securePrefsKey);
  doc.Read("securePrefsSerializeKey", config.securePrefsSerializeKey);
  doc.Read("verboseLog", config.verboseLog);
  doc.Read("analyticsEventsFile", config.analyticsEventsFile);
  doc.Read("appVersion", config.appVersion);
  // Tests the fields after reading, so an absent key and an empty one log the same error.
  for (const auto& [key, value] : {std::pair{"securePrefsKey", &config.securePrefsKey},
                                   std::pair{"securePrefsSerializeKey", &config.securePrefsSerializeKey}})
    if (value->empty())
      engine::Log::Error("The configuration file '" + file.string() + "' has no \"" + key + "\"");
  return config;
}

ServicesConfig ServicesConfig::LoadDefault() { return Load(engine::Storage::DataFolder() / DefaultPath); }

}  // namespace Vey
