#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/RuntimeEvent.h"

namespace Mirel {

// The interface texts of the game in several languages: for each language a
// list of items (id, text, font scale). One asset is enabled at a time in
// each Runtime (each game has its own); all lookups are static and go
// through the current Runtime's. Texts may hold placeholders
// "{{name}}" (a name of letters, digits and underscores) filled from a
// caller's map of values.
//
// Lookups need an enabled asset (IsReady); without one they throw
// std::logic_error. Language indexes outside the list throw
// std::out_of_range. An id missing from the language asked for gives the id
// itself and a warning. Changing the language refreshes every LocalizedText
// of the running game at once, then raises onLanguageChanged.
class Localization {
 public:
  struct Item {
    std::string id;
    std::string text;
    float scale = 1;  // factor on the font size of texts that show it
  };
  struct Language {
    std::string name;  // shown to the player, in the language itself
    std::string code;  // language code matched against the device's locale ("fr")
    std::vector<Item> items;
    // A new table from id to item; a later item of the same id wins.
    std::unordered_map<std::string, Item> Dictionary() const;
  };
  using Data = std::unordered_map<std::string, std::string>;

  std::vector<Language> languages;

  // Raised after every change of language (and after an asset is enabled),
  // once every LocalizedText shows the new language: for texts whose
  // placeholder values depend on the language (its name, say). The current
  // Runtime's.
  inline static engine::RuntimeEvent<> onLanguageChanged;

  // Reads an asset file:
  //   {"languages": [{"name": "English", "code": "en",
  //                   "items": [{"id": "ok", "text": "Ok", "scale": 1}]}]}
  // ("scale" may be left out and means 1). Throws std::runtime_error naming
  // the file and the reason (unreadable, not JSON, a language without a
  // name, an item without an id or text, a scale that is not above 0).
  static std::shared_ptr<Localization> Load(const std::filesystem::path& file);
  // The game's asset in the data folder.
  static constexpr const char* DefaultPath = "Localization/texts.json";

  // Makes `asset` the instance, on its first language, and refreshes every
  // LocalizedText of the running game. Disable clears the instance if it is
  // `asset` (a loaded asset being thrown away).
  static void Enable(std::shared_ptr<Localization> asset);
  static void Disable(const Localization* asset);
  static const Localization* Instance();

  static bool IsReady();
  // The languages' names in order; empty when not ready.
  static std::vector<std::string> Languages();
  static void ChangeLanguage(int index);
  // The first language of exactly that name; language 0 when none has it.
  static void ChangeLanguage(std::string_view name);
  // The next language, from the last back to the first.
  static void NextLanguage();
  static int CurrentLanguage();
  static std::string GetCurrentLanguageName();

  // Both ask the first language, whichever is current.
  static bool HasID(const std::string& id);
  static bool IsDataRequired(const std::string& id);

  // The text of `id` in the current language (or the one at
  // `languageIndex`). With `data` (even an empty map) every placeholder is
  // replaced by its value, or by nothing when the map lacks its name;
  // without, the placeholders stay as written.
  static std::string GetText(const std::string& id, const Data* data = nullptr);
  static std::string GetText(const std::string& id, int languageIndex, const Data* data);
  // The scale of `id`, 1 when the id is missing.
  static float GetScale(const std::string& id);
  static float GetScale(const std::string& id, int languageIndex);

  // Placeholder handling on any text.
  static bool HasPlaceholder(std::string_view text);
  static std::string Fill(std::string_view text, const Data& data);

 private:
  static Localization& Ready();
  const Language& LanguageAt(int index) const;
  void Select(int index);
  static void RefreshTexts();

  std::unordered_map<std::string, Item> itemDict_;
  int currentLanguage_ = 0;
};

}  // namespace Mirel
