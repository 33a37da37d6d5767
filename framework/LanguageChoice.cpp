/*
 * Picks, applies and remembers the language, on top of Localization. Reading and writing the
 * choice both go through FoundStore, which selects between the game's store and the plain
 * preferences. Choices are kept by name and turned back into an index by Find.
 */
#include "framework/LanguageChoice.h"

#include "engine/core/PerRuntime.h"
#include "engine/storage/Preferences.h"
#include "framework/Localization.h"
#include "framework/Utf8Case.h"

namespace Mirel {
namespace {

struct Store {
  LanguageChoice::Get get;
  LanguageChoice::Set set;
};

// The store is the running game's: one per Runtime.
const engine::PerRuntime<Store> g_store;

// A store with only one of its two functions set counts as none.
const Store* FoundStore() {
  const Store* s = g_store.Find();
  return s && s->get && s->set ? s : nullptr;
}

}  // namespace

void LanguageChoice::SetStore(Get get, Set set) {
  Store& s = g_store.Get();
  s.get = std::move(get);
  s.set = std::move(set);
  if (!HasStore() || !engine::Preferences::HasKey(PrefsLanguage)) return;
  // A choice made before the store existed moves into it once. The plain
  // file loses it at its next save (the next pause), with the store written
  // at that same pause.
  const std::string earlier = engine::Preferences::GetString(PrefsLanguage);
  // A choice already in the store wins; the earlier one is deleted below either way.
  if (s.get().empty() && !earlier.empty()) s.set(earlier);
  engine::Preferences::DeleteKey(PrefsLanguage);
}

void LanguageChoice::ClearStore() {
  if (Store* s = g_store.Find()) *s = Store{};
}

bool LanguageChoice::HasStore() { return FoundStore() != nullptr; }

std::string LanguageChoice::Stored() {
  if (const Store* s = FoundStore()) return s->get();
  return engine::Preferences::GetString(PrefsLanguage);
}

// Names are tried over the whole list before codes, so an exact name beats a code match earlier in
// the list.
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
  int index = Find(Stored());
  // Runs only while nothing has matched: with no stored choice and the device's "fr", "de", an
  // asset with just "en" and "de" starts in "de".
  for (size_t i = 0; index < 0 && i < preferredLanguages.size(); ++i) index = Find(preferredLanguages[i]);
  Localization::ChangeLanguage(index < 0 ? 0 : index);
}

void LanguageChoice::Choose(int index) {
  Localization::ChangeLanguage(index);
  // Read back after the change, so an index that ChangeLanguage rejects by throwing is not stored.
  const std::string name = Localization::GetCurrentLanguageName();
  if (const Store* s = FoundStore())
    s->set(name);
  else
    engine::Preferences::SetString(PrefsLanguage, name);
}

void LanguageChoice::ChooseNext() {
  const auto names = Localization::Languages();
  if (names.empty()) return;
  // Wraps around: with 3 languages, 2 is followed by 0.
  Choose((Localization::CurrentLanguage() + 1) % static_cast<int>(names.size()));
}

}  // namespace Mirel
