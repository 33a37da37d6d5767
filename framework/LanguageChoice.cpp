#include "framework/LanguageChoice.h"

#include "engine/storage/Preferences.h"
#include "framework/Localization.h"
#include "framework/Utf8Case.h"

namespace Mirel {

int LanguageChoice::Find(std::string_view nameOrCode) {
  const Localization* l = Localization::Instance();
  if (!l || nameOrCode.empty()) return -1;
  for (size_t i = 0; i < l->languages.size(); ++i)
    if (l->languages[i].name == nameOrCode) return static_cast<int>(i);
  const std::string code = Utf8Case::Lower(nameOrCode);
  for (size_t i = 0; i < l->languages.size(); ++i)
    if (!l->languages[i].code.empty() && Utf8Case::Lower(l->languages[i].code) == code) return static_cast<int>(i);
  return -1;
}

void LanguageChoice::ApplyAtStart(const std::vector<std::string>& preferredLanguages) {
  if (!Localization::IsReady() || Localization::Languages().empty()) return;
  int index = -1;
  if (engine::Preferences::HasKey(PrefsLanguage))
    index = Find(engine::Preferences::GetString(PrefsLanguage));
  for (size_t i = 0; index < 0 && i < preferredLanguages.size(); ++i) index = Find(preferredLanguages[i]);
  Localization::ChangeLanguage(index < 0 ? 0 : index);
}

void LanguageChoice::Choose(int index) {
  Localization::ChangeLanguage(index);
  engine::Preferences::SetString(PrefsLanguage, Localization::GetCurrentLanguageName());
}

void LanguageChoice::ChooseNext() {
  const auto names = Localization::Languages();
  if (names.empty()) return;
  Choose((Localization::CurrentLanguage() + 1) % static_cast<int>(names.size()));
}

}  // namespace Mirel
