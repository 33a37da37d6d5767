/*
 * Checks localization from filling placeholders in a string up to restoring a player's language at
 * the next start. Most tests enable a small three-language asset, switch language through static
 * calls and read back either looked-up strings or the text components that the switch refreshed.
 * The enabled instance, the preferences and the language store are static state that outlives a
 * test, so the fixtures reset them before and after. The remaining tests work without the fixture,
 * on pure string functions, the shipped asset, the loader's error messages and locale names.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/app/SystemLocale.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "framework/LanguageChoice.h"
#include "framework/LocalizedText.h"
#include "framework/Utf8Case.h"
#include "LocalizationFixture.h"

using Mirel::Localization;
using Mirel::LocalizedText;

namespace {

// A placeholder that is recognised but missing from the map vanishes, so "{{x_1}}" becomes an
// empty string. Braces around something that is not a name, such as nothing, "a b" or "na-me", are
// ordinary text and stay as they are.
TEST(Placeholders, FilledFromTheMapOrLeftWithoutOne) {
  const Localization::Data ann{{"name", "Ann"}, {"n", "3"}};
  const Localization::Data none;
  const struct {
    const char* text;
    const Localization::Data* data;
    const char* expected;
  } cases[] = {
      {"Hello {{name}}!", &ann, "Hello Ann!"},
      {"Hello {{name}}!", &none, "Hello !"},          // a name the map lacks: nothing
      {"{{name}} has {{n}}, {{name}}", &ann, "Ann has 3, Ann"},
      {"{{{name}}}", &ann, "{Ann}"},                  // the inner pair matches
      {"{{}} {{a b}} {{name} {name}}", &ann, "{{}} {{a b}} {{name} {name}}"},  // not placeholders
      {"{{na-me}}", &ann, "{{na-me}}"},
      {"{{x_1}}", &none, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Localization::Fill(c.text, *c.data), c.expected) << c.text;
  // Detection follows the same rule as filling: a single brace pair or an empty double pair does
  // not count.
  EXPECT_TRUE(Localization::HasPlaceholder("a {{b}}"));
  EXPECT_FALSE(Localization::HasPlaceholder("a {b} {{}}"));
}

TEST_F(LocalizationFixture, LookupsGoThroughTheCurrentLanguage) {
  EXPECT_FALSE(Localization::IsReady());
  EXPECT_TRUE(Localization::Languages().empty());
  // std::out_of_range derives from std::logic_error, so this check would accept it as well; it
  // pins the family of the exception, not the exact type.
  EXPECT_THROW(Localization::GetText("hello"), std::logic_error);

  Localization::Enable(ThreeLanguages());
  ASSERT_TRUE(Localization::IsReady());
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"One", "Two", "Three"}));
  const Localization::Data ann{{"name", "Ann"}};
  // No map and an empty map differ: here the placeholder stays visible, while Fill() with an empty
  // map would drop it and give "Hello !".
  EXPECT_EQ(Localization::GetText("hello"), "Hello {{name}}!");  // no map: as written
  EXPECT_EQ(Localization::GetText("hello", &ann), "Hello Ann!");

  Localization::ChangeLanguage(2);
  EXPECT_EQ(Localization::GetText("hello", &ann), "Hej då Ann!");  // the later item of an id wins
  Localization::NextLanguage();  // from the last to the first
  EXPECT_EQ(Localization::GetCurrentLanguageName(), "One");
  Localization::ChangeLanguage("Two");
  EXPECT_EQ(Localization::CurrentLanguage(), 1);
  // Starting from language 1 matters: ending at 0 shows that an unknown name falls back to the
  // first language instead of keeping the current one. An unknown index throws instead.
  Localization::ChangeLanguage("Klingon");
  EXPECT_EQ(Localization::CurrentLanguage(), 0);

  // An index outside the list changes nothing.
  Localization::ChangeLanguage(1);
  EXPECT_THROW(Localization::ChangeLanguage(3), std::out_of_range);
  EXPECT_THROW(Localization::ChangeLanguage(-1), std::out_of_range);
  EXPECT_EQ(Localization::CurrentLanguage(), 1);
  EXPECT_THROW(Localization::GetText("hello", 3, nullptr), std::out_of_range);
  EXPECT_THROW(Localization::GetScale("hello", -1), std::out_of_range);

  // HasID and IsDataRequired answer from the first language.
  EXPECT_TRUE(Localization::HasID("only_one"));
  EXPECT_FALSE(Localization::HasID("nothing"));
  // "hello" needs data because its first-language text has a {{name}} placeholder. "plain" has
  // none, and an unknown id answers false instead of throwing.
  EXPECT_TRUE(Localization::IsDataRequired("hello"));
  EXPECT_FALSE(Localization::IsDataRequired("plain"));
  EXPECT_FALSE(Localization::IsDataRequired("nothing"));

  // A missing id: the id itself, a warning, and a scale of 1.
  engine::LogCapture log;
  EXPECT_EQ(Localization::GetText("only_one"), "only_one");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "String with ID only_one does not exist."));
  EXPECT_EQ(Localization::GetScale("only_one"), 1.0f);
  EXPECT_EQ(Localization::GetScale("hello"), 1.25f);
  // An explicit index bypasses the current language, which is still 1: "only_one" is found in
  // language 0, and "hello" has scale 1 there instead of 1.25.
  EXPECT_EQ(Localization::GetText("only_one", 0, nullptr), "first only");
  EXPECT_EQ(Localization::GetScale("hello", 0), 1.0f);
}

// Readiness depends on an asset being enabled, not on its content. Questions about an id then
// answer false, while calls that need a current language throw, including NextLanguage(), which
// has no list to wrap around in.
TEST_F(LocalizationFixture, AnAssetWithoutLanguagesIsReadyButHasNothing) {
  Localization::Enable(std::make_shared<Localization>());
  EXPECT_TRUE(Localization::IsReady());
  EXPECT_FALSE(Localization::HasID("hello"));
  EXPECT_FALSE(Localization::IsDataRequired("hello"));
  EXPECT_THROW(Localization::NextLanguage(), std::out_of_range);
  EXPECT_THROW(Localization::GetCurrentLanguageName(), std::out_of_range);
}

// A text of font size 40 showing `id`.
LocalizedText* MakeText(engine::Runtime& rt, const std::string& id, bool active = true) {
  engine::Object* o = rt.CreateObject(id);
  // Set before the components are added, so that with `active` false the LocalizedText has never
  // been enabled until the test activates its object.
  o->SetActive(active);
  auto* t = o->AddComponent<engine::Text>();
  t->fontSize = 40;
  auto* l = o->AddComponent<LocalizedText>();
  // The id arrives after the component is attached, so whatever runs during attaching cannot know
  // it; the text can appear only through a later refresh.
  l->ID = id;
  return l;
}

TEST_F(LocalizationFixture, TextsScaleWithoutCompoundingAndAllFollowALanguageChange) {
  Localization::Enable(ThreeLanguages());
  LocalizedText* hello = MakeText(h->Rt(), "hello");
  hello->SetData("name", "Ann");
  LocalizedText* plain = MakeText(h->Rt(), "plain");
  // The case is applied to the looked-up text, and "été" needs it to work on UTF-8 letters:
  // changing ASCII letters alone would give "éTé".
  plain->textCase = LocalizedText::TextCase::UpperCase;
  LocalizedText* hidden = MakeText(h->Rt(), "plain", false);
  h->Frame();
  EXPECT_EQ(hello->text->text, "Hello Ann!");
  EXPECT_EQ(plain->text->text, "ÉTÉ");

  Localization::ChangeLanguage(1);  // every text at once, no frame needed
  EXPECT_EQ(hello->text->text, "Hallo Ann!");
  // 40 * 1.25 = 50. Scaling the already scaled size on the next refresh would give 62.5, which is
  // why the refresh below is repeated in the same language.
  EXPECT_EQ(hello->text->fontSize, 50);
  EXPECT_EQ(plain->text->text, "ZWEI");
  hello->Refresh();
  EXPECT_EQ(hello->text->fontSize, 50);  // the same scale again keeps 50
  Localization::ChangeLanguage(2);
  // The size is worked out from the unscaled 40, not from the 50 on show; 50 * 1 would have stayed
  // at 50.
  EXPECT_EQ(hello->text->fontSize, 40);  // back at scale 1
  EXPECT_EQ(hello->text->text, "Hej då Ann!");

  // An inactive text catches up when it is enabled.
  EXPECT_EQ(hidden->GetComponent<engine::Text>()->text, "");
  hidden->GameObject().SetActive(true);
  EXPECT_EQ(hidden->text->text, "tre");

  // Asking for a language by index shows it without changing the current one.
  hello->Refresh(0);
  EXPECT_EQ(hello->text->text, "Hello Ann!");
  EXPECT_EQ(Localization::CurrentLanguage(), 2);
}

TEST_F(LocalizationFixture, SizesRoundHalvesToEven) {
  auto l = std::make_shared<Localization>();
  l->languages = {{"A", "", {{"x", "x", 1}}}, {"B", "", {{"x", "x", 1.25f}}}, {"C", "", {{"x", "x", 0.5f}}}};
  Localization::Enable(l);
  LocalizedText* t = MakeText(h->Rt(), "x");
  for (auto [start, language, expected] : {std::tuple{10.0f, 1, 12.0f},   // 12.5 -> 12
                                           std::tuple{14.0f, 1, 18.0f},   // 17.5 -> 18
                                           std::tuple{5.0f, 2, 2.0f}}) {  // 2.5 -> 2
    // Language 0 has scale 1, so the size assigned next counts as the unscaled one. The second
    // change then applies 1.25 or 0.5 to it exactly once.
    Localization::ChangeLanguage(0);
    t->text->fontSize = start;
    Localization::ChangeLanguage(language);
    EXPECT_EQ(t->text->fontSize, expected) << start << " in language " << language;
  }
}

TEST_F(LocalizationFixture, TextsThatCannotBeShownAreLeftAloneWithAReason) {
  // The fixture's SetUp() has disabled any instance, so this text exists before there is anything
  // to look its id up in.
  LocalizedText* early = MakeText(h->Rt(), "hello");
  engine::LogCapture log;
  early->Refresh();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Localization instance does not exist, please put assign one to an object in the scene."));
  EXPECT_EQ(early->text->text, "");

  Localization::Enable(ThreeLanguages());  // enabling refreshes what is there
  // This text has no data, so its placeholder stays as written, like a lookup without a map.
  EXPECT_EQ(early->text->text, "Hello {{name}}!");

  LocalizedText* twice = MakeText(h->Rt(), "hello");
  // Both entries are kept in `data`, so the clash comes to light in Refresh(). It then writes
  // nothing, picking neither Ann nor Bob.
  twice->data = {{"name", "Ann"}, {"name", "Bob"}};
  twice->text->text = "before";
  twice->Refresh();
  EXPECT_EQ(twice->text->text, "before");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has the key 'name' more than once"));

  // An empty id means there is nothing to look up: both the text and the font size survive the
  // refresh.
  LocalizedText* blank = MakeText(h->Rt(), "");
  blank->text->text = "kept";
  blank->Refresh();
  EXPECT_EQ(blank->text->text, "kept");
  EXPECT_EQ(blank->text->fontSize, 40);
}

// Outer white space is trimmed, inner spaces become underscores and letters are lowered. Accented
// letters are kept, not reduced to ASCII.
TEST(LocalizedTextId, DefaultsFromTheTextsContent) {
  EXPECT_EQ(LocalizedText::DefaultID("  Tap to Retry \n"), "tap_to_retry");
  EXPECT_EQ(LocalizedText::DefaultID("Réglages"), "réglages");
}

// Several rows rule out a fixed distance between cases: ÿ is U+00FF but Ÿ is U+0178, and both σ
// and ς have the capital Σ. Placeholder names change too, {{n}} becoming {{N}}, so text has to be
// filled before its case is changed.
TEST(Utf8Case, ChangesLettersOfTheCommonScriptsOnly) {
  const struct {
    const char* in;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"Touche pour réessayer", "TOUCHE POUR RÉESSAYER", "touche pour réessayer"},
      {"¡Vaya! Vibración ÿ", "¡VAYA! VIBRACIÓN Ÿ", "¡vaya! vibración ÿ"},
      {"Łódź Ĳ", "ŁÓDŹ Ĳ", "łódź ĳ"},
      {"σοφίας ς", "ΣΟΦίΑΣ Σ", "σοφίας ς"},  // accented Greek stays as it is
      {"Уровень ё", "УРОВЕНЬ Ё", "уровень ё"},
      {"1 + 2 = {{n}}", "1 + 2 = {{N}}", "1 + 2 = {{n}}"},
      {"日本", "日本", "日本"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mirel::Utf8Case::Upper(c.in), c.upper) << c.in;
    EXPECT_EQ(Mirel::Utf8Case::Lower(c.in), c.lower) << c.in;
  }
  // Bytes that are not UTF-8 pass through untouched.
  EXPECT_EQ(Mirel::Utf8Case::Upper("a\xff\xc3z"), "A\xff\xc3Z");
  // Turkish pairs the dotted and dotless i its own way.
  EXPECT_EQ(Mirel::Utf8Case::Upper("istanbul ılık", "tr_TR"), "İSTANBUL ILIK");
  EXPECT_EQ(Mirel::Utf8Case::Lower("ISTANBUL İ", "tr"), "ıstanbul i");
  EXPECT_EQ(Mirel::Utf8Case::Upper("istanbul", "trk"), "ISTANBUL");
}

// Adds preferences of its own to the three enabled languages, so that choices can be saved and
// reread without touching the usual persistent folder.
class LanguageChoiceTest : public LocalizationFixture {
 protected:
  // The process id keeps test processes running at the same time apart. Tests within one process
  // share the path, so TearDown() has to delete the folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("language_choice_" + std::to_string(getpid()));
  void SetUp() override {
    LocalizationFixture::SetUp();
    engine::Storage::SetPersistentFolder(dir);
    // Must follow the folder switch, so that the values are read from `dir` and not carried over
    // from the previous folder.
    engine::Preferences::Reload();
    Localization::Enable(ThreeLanguages());
  }
  void TearDown() override {
    // The store is static and its callbacks may refer to a test's locals, so it must not outlast
    // the test.
    Mirel::LanguageChoice::ClearStore();
    engine::Storage::SetPersistentFolder({});
    engine::Preferences::Reload();
    std::filesystem::remove_all(dir);
    LocalizationFixture::TearDown();
  }
};

// The game's store, once set, keeps the choice; the plain preferences only
// stand in before it exists.
TEST_F(LanguageChoiceTest, AStoreSetByTheGameKeepsTheChoiceInsteadOfThePlainPreferences) {
  using Mirel::LanguageChoice;
  Mirel::LanguageChoice::Choose(2);  // before any store
  EXPECT_EQ(engine::Preferences::GetString(LanguageChoice::PrefsLanguage), "Three");

  std::string kept;
  // Both callbacks capture `kept` by reference, so the store has to be cleared while this local
  // still exists; the test does so itself, because TearDown() runs after its locals are gone.
  LanguageChoice::SetStore([&] { return kept; }, [&](const std::string& name) { kept = name; });
  EXPECT_EQ(kept, "Three");  // moved over
  EXPECT_FALSE(engine::Preferences::HasKey(LanguageChoice::PrefsLanguage));
  // Moves on from language 2, wrapping to 0, and writes the name to the store alone.
  LanguageChoice::ChooseNext();
  EXPECT_EQ(kept, "One");
  EXPECT_FALSE(engine::Preferences::HasKey(LanguageChoice::PrefsLanguage));
  // Changes the current language without storing it. The device's "tw" would also lead to language
  // 1, so ending at 0 can only come from the stored "One".
  Localization::ChangeLanguage(1);
  LanguageChoice::ApplyAtStart({"tw"});
  EXPECT_EQ(Localization::CurrentLanguage(), 0);  // from the store

  // Once the store's owner has gone, the plain preferences stand in again.
  LanguageChoice::ClearStore();
  EXPECT_FALSE(LanguageChoice::HasStore());
  LanguageChoice::Choose(1);
  // The old callback is no longer called: "Two" went to the preferences and `kept` still holds the
  // last name it was given.
  EXPECT_EQ(kept, "One");
  EXPECT_EQ(LanguageChoice::Stored(), "Two");
}

TEST_F(LanguageChoiceTest, FirstStartFollowsTheDeviceThenThePlayersStoredChoice) {
  // Codes are tried in the device's order and without regard to case: "de" is not in the asset,
  // "TH" matches "th", and "tw" is not reached. The result is applied but not stored, as it is not
  // the player's choice.
  Mirel::LanguageChoice::ApplyAtStart({"de", "TH", "tw"});
  EXPECT_EQ(Localization::GetCurrentLanguageName(), "Three");  // the first one the asset has
  EXPECT_FALSE(engine::Preferences::HasKey(Mirel::LanguageChoice::PrefsLanguage));
  Mirel::LanguageChoice::ApplyAtStart({"de"});
  EXPECT_EQ(Localization::CurrentLanguage(), 0);  // none matches: the first language

  Mirel::LanguageChoice::Choose(1);
  EXPECT_EQ(engine::Preferences::GetString(Mirel::LanguageChoice::PrefsLanguage), "Two");
  // Saving and rereading stands in for a restart: the choice has to come back from disk, not from
  // memory.
  ASSERT_TRUE(engine::Preferences::Save());
  engine::Preferences::Reload();
  Localization::Enable(ThreeLanguages());  // the next start
  Mirel::LanguageChoice::ApplyAtStart({"th"});
  EXPECT_EQ(Localization::GetCurrentLanguageName(), "Two");  // the choice beats the device

  // Two steps from language 1 go through 2 and wrap to 0, and the stored name follows.
  Mirel::LanguageChoice::ChooseNext();
  Mirel::LanguageChoice::ChooseNext();
  EXPECT_EQ(engine::Preferences::GetString(Mirel::LanguageChoice::PrefsLanguage), "One");

  // A stored language the asset no longer has gives way to the device.
  engine::Preferences::SetString(Mirel::LanguageChoice::PrefsLanguage, "Gone");
  Mirel::LanguageChoice::ApplyAtStart({"tw"});
  EXPECT_EQ(Localization::CurrentLanguage(), 1);
}

// Checks the asset that ships with the game. The first language serves as the reference that the
// others are compared with, id by id.
TEST(ShippedTexts, EveryLanguageHasEveryTextWithItsPlaceholdersInGlyphsTheFontHas) {
  const auto asset = Localization::Load(engine::Storage::DataFolder() / Localization::DefaultPath);
  // Fatal, because languages[0] is read below, and a lone language would only be compared with
  // itself.
  ASSERT_GE(asset->languages.size(), 2u);
  auto placeholders = [](const std::string& text) {
    std::multiset<std::string> names;
    // Collects each name with its opening braces, "{{name}}" giving "{{name". A multiset ignores
    // word order, which differs between languages, but still notices a placeholder used twice in
    // one and once in the other.
    for (size_t i = text.find("{{"); i != std::string::npos; i = text.find("{{", i + 2))
      names.insert(text.substr(i, text.find("}}", i) - i));
    return names;
  };
  const auto first = asset->languages[0].Dictionary();
  for (const char* id : {"level_title", "objective_open_chests", "retry_hint", "settings_title", "settings_music",
                         "settings_sound_effects", "settings_vibration", "settings_language", "settings_language_name",
                         "settings_on", "settings_off", "settings_close", "banner_simulated", "level_list_title",
                         "level_list_item", "level_list_locked", "whoops", "rewarded_ad_error", "ok"})
    EXPECT_TRUE(first.count(id)) << id;
  std::set<std::string> codes;
  for (const auto& language : asset->languages) {
    SCOPED_TRACE(language.name);
    EXPECT_TRUE(codes.insert(language.code).second) << "code given twice";
    const auto d = language.Dictionary();
    // Dictionary() holds one entry per id, so a repeated id makes it smaller than the item list.
    EXPECT_EQ(d.size(), language.items.size()) << "an id given twice";
    // The loop below finds ids that are missing here; an extra id, unknown to the first language,
    // shows only in this count.
    EXPECT_EQ(d.size(), first.size());
    for (const auto& [id, item] : first) {
      auto it = d.find(id);
      if (it == d.end()) {
        // Recorded without stopping, so one run reports every missing id; the `continue` keeps the
        // end iterator from being dereferenced.
        ADD_FAILURE() << "no " << id;
        continue;
      }
      EXPECT_EQ(placeholders(it->second.text), placeholders(item.text)) << id;
      // The interface font holds the characters up to U+00FF: in UTF-8, no
      // byte from 0xC4 on.
      for (unsigned char c : it->second.text) EXPECT_LT(c, 0xC4) << id << ": a character past U+00FF";
    }
  }
}

// Each row breaks one rule of the format, and `reason` is a fragment that the message must
// contain, not the whole message.
TEST(LocalizationAsset, BrokenFilesAreRefusedWithTheFileAndTheReason) {
  const auto file = std::filesystem::temp_directory_path() / ("texts_" + std::to_string(getpid()) + ".json");
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"language": []})", "no \"languages\" array"},
      {R"({"languages": [{"items": []}]})", "language 0 has no \"name\""},
      {R"({"languages": [{"name": "A", "items": [{"id": "x"}]}]})", "item 0 needs an \"id\" and a \"text\""},
      {R"({"languages": [{"name": "A", "items": [{"id": "x", "text": "t", "scale": 0}]}]})", "(\"x\") needs a scale"},
      {R"({"languages": [{"name": "A", "items": [{"id": "x", "text": "t", "scale": "big"}]}]})", "not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(engine::Storage::WriteAllText(file, c.text));
    // A plain try block instead of EXPECT_THROW, since the message is needed as well as the type.
    try {
      Localization::Load(file);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // Leaving the scale out is allowed and means 1, unlike the explicit 0 refused above.
  ASSERT_TRUE(engine::Storage::WriteAllText(file, R"({"languages": [{"name": "A", "items": [{"id": "x", "text": "t"}]}]})"));
  EXPECT_EQ(Localization::Load(file)->languages[0].items[0].scale, 1.0f);
  std::filesystem::remove(file);
}

}  // namespace

namespace {

// The code is the part before "_", "-" or ".", in lower case. "C" and "POSIX" name no language,
// and "x" and "english" do not have the length of a code, so they give an empty string.
TEST(SystemLocale, LanguageCodesFromLocaleNamesAndTheEnvironmentFirst) {
  for (auto [locale, code] : {std::pair{"fr_FR.UTF-8", "fr"}, {"pt-BR", "pt"}, {"DE", "de"}, {"C", ""},
                              {"C.UTF-8", ""}, {"POSIX", ""}, {"", ""}, {"x", ""}, {"english", ""}})
    EXPECT_EQ(engine::SystemLocale::LanguageCode(locale), code) << locale;

  const char* saved = std::getenv("LC_ALL");
  // Copied before setenv(), which may invalidate the pointer from getenv(). Afterwards `saved` is
  // only tested for null.
  const std::string before = saved ? saved : "";
  setenv("LC_ALL", "es_ES.UTF-8", 1);
  const auto languages = engine::SystemLocale::PreferredLanguages();
  ASSERT_FALSE(languages.empty());
  EXPECT_EQ(languages.front(), "es");
  // The same language may also come from another source on the machine running the test, and must
  // still be listed once.
  EXPECT_EQ(std::count(languages.begin(), languages.end(), "es"), 1);
  // Null means the variable was not set, which differs from set but empty, so it is removed again
  // instead of being set to "".
  if (saved)
    setenv("LC_ALL", before.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
