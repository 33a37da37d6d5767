#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirel {

// Which language the game speaks. The first start follows the device: the
// first language of the asset whose code is among the device's preferred
// languages, else the asset's first language. Once the player has chosen,
// the choice (the language's name) is stored and wins at every later start,
// as long as the asset still has that language.
//
// Where the choice is kept is the game's to say (SetStore: the game's
// persisted settings, under PrefsLanguage; a store is the current Runtime's,
// set and cleared for it alone). Until a store is set, the choice
// is kept in the engine's plain preferences under PrefsLanguage; setting a
// store moves a choice found there into it (unless the store already holds
// one) and removes it from the plain preferences.
class LanguageChoice {
 public:
  static constexpr std::string_view PrefsLanguage = "language";
  // Reads the stored name ("" for none); writes one.
  using Get = std::function<std::string()>;
  using Set = std::function<void(const std::string&)>;

  static void SetStore(Get get, Set set);
  // Back to the plain preferences (the store's owner is going).
  static void ClearStore();
  static bool HasStore();
  // The stored choice, "" for none.
  static std::string Stored();

  // Index of the language with that name or code (codes compared without
  // case), or -1. Needs an enabled localization asset.
  static int Find(std::string_view nameOrCode);
  // The start-up pick described above, for the device's languages given
  // most preferred first. Stores nothing.
  static void ApplyAtStart(const std::vector<std::string>& preferredLanguages);
  // The player's choice: changes the language and stores it.
  static void Choose(int index);
  static void ChooseNext();
};

}  // namespace Mirel
