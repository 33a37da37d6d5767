/*
 * Ties the enabled time of a localization asset to this component's life: Awake enables it and
 * then settles the language, OnDestroy disables it.
 */
#include "framework/LocalizationHost.h"

#include "engine/app/SystemLocale.h"
#include "engine/core/Log.h"
#include "framework/LanguageChoice.h"
#include "framework/Localization.h"

namespace Mirel {

void LocalizationHost::Awake() {
  if (!asset) {
    engine::Log::Warning("The localization host on " + GameObject().Name() + " has no asset");
    return;
  }
  Localization::Enable(asset);
  LanguageChoice::ApplyAtStart(engine::SystemLocale::PreferredLanguages());
  // Comes last so that it overrides the choice made just above; an unknown name or code leaves
  // that choice standing.
  if (!startLanguage.empty()) {
    const int index = LanguageChoice::Find(startLanguage);
    if (index >= 0)
      Localization::ChangeLanguage(index);
    else
      engine::Log::Warning("No language '" + startLanguage + "' in the localization asset");
  }
}

void LocalizationHost::OnDestroy() { Localization::Disable(asset.get()); }

}  // namespace Mirel
