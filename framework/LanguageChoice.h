#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Mirel {

// Which language the game speaks. The first start follows the device: the
// first language of the asset whose code is among the device's preferred
// languages, else the asset's first language. Once the player has chosen,
// the choice is stored in the plain preferences under PrefsLanguage (the
// language's name) and wins at every later start, as long as the asset
// still has that language.
class LanguageChoice {
 public:
  static constexpr std::string_view PrefsLanguage = "language";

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
