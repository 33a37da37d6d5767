#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace Mirel {

class Localization;

// Keeps a localization asset enabled while its object lives (the start-up
// scene's, for the whole run): enables it at Awake and picks the start
// language (LanguageChoice, from the device's preferred languages), then
// `startLanguage` when set (a name or code, for this run only, not stored).
// The asset is disabled again when the object goes.
class LocalizationHost : public engine::Component {
 public:
  std::shared_ptr<Localization> asset;
  std::string startLanguage;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Mirel
