// The real game, booted on the shipped data: every text its interface shows
// comes from the localization asset, in whichever language is chosen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Culture.h"
#include "engine/render/WorldText.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "framework/Localization.h"
#include "framework/LocalizedText.h"
#include "framework/SeamlessList.h"
#include "framework/Utf8Case.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"
#include "game/LevelList.h"
#include "services/AdPlacements.h"
#include "services/UI/SettingsPanel.h"
#include "support/Canvases.h"
#include "support/Harness.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

using Mirel::Localization;
using Mirel::LocalizedText;

namespace {

// How the running level is looked at.
struct View {
  const char* name;
  bool textSheet;     // --set texts=1: every text of the asset listed over the level
  bool settingsOpen;  // --set settings=1 banner=1: the settings panel open over a simulated banner
};

class ShownTexts : public ::testing::TestWithParam<View> {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("shown_texts_" + std::to_string(getpid()));
  std::unique_ptr<testing_support::Harness> h;

  void SetUp() override {
    engine::Storage::SetPersistentFolder(dir);
    engine::Preferences::Reload();
    Ombrel::DevSwitches::showTexts = GetParam().textSheet;
    Vey::UI::SettingsPanel::openAtStart = GetParam().settingsOpen;
    Vey::AdPlacements::simulateBanner = GetParam().settingsOpen;
    h = std::make_unique<testing_support::Harness>();
    Ombrel::RegisterGameTemplates();
    Ombrel::GameScenes::Register(h->Rt());
    h->Rt().LoadSceneNow(Ombrel::GameScenes::Startup);
    h->Frames(3);
  }
  void TearDown() override {
    h.reset();
    Ombrel::DevSwitches::showTexts = false;
    Vey::UI::SettingsPanel::openAtStart = false;
    Vey::AdPlacements::simulateBanner = false;
    engine::Storage::SetPersistentFolder({});
    engine::Preferences::Reload();
    std::filesystem::remove_all(dir);
  }

  // Every shown interface text, checked against the asset; the ids shown.
  std::set<std::string> WalkAndCheck() {
    std::vector<engine::Text*> texts;
    std::vector<engine::WorldText*> worldTexts;
    for (const auto& scene : h->Rt().Scenes())
      for (engine::Object* root : scene->RootObjects()) {
        root->GetComponentsInChildren(texts);
        root->GetComponentsInChildren(worldTexts);
      }
    std::set<std::string> shown;
    for (engine::Text* t : texts) {
      if (t->text.empty() || !t->IsActiveAndEnabled()) continue;
      const LocalizedText* l = t->GetComponent<LocalizedText>();
      if (!l) {
        ADD_FAILURE() << "'" << t->text << "' on " << t->GameObject().Name() << " is not localized";
        continue;
      }
      shown.insert(l->ID);
      EXPECT_TRUE(Localization::HasID(l->ID)) << l->ID;
      Localization::Data data;
      for (const auto& d : l->data) data[d.key] = d.value;
      std::string expected = Localization::GetText(l->ID, l->data.empty() ? nullptr : &data);
      if (l->textCase == LocalizedText::TextCase::UpperCase)
        expected = Mirel::Utf8Case::Upper(expected, engine::Culture::Current().name);
      EXPECT_EQ(t->text, expected) << l->ID;
      EXPECT_FALSE(Localization::HasPlaceholder(t->text)) << l->ID << " shows an unfilled placeholder";
    }
    // World texts only ever show numbers (damage).
    for (engine::WorldText* t : worldTexts) {
      if (!t->IsActiveAndEnabled()) continue;
      EXPECT_TRUE(std::all_of(t->text.begin(), t->text.end(), [](char c) { return std::isdigit(c); })) << t->text;
    }
    return shown;
  }
};

TEST_P(ShownTexts, EveryShownTextComesFromTheAssetInEveryLanguage) {
  ASSERT_TRUE(Localization::IsReady());
  ASSERT_NE(Ombrel::GameController::Instance(), nullptr);
  const auto languages = Localization::Languages();
  ASSERT_GE(languages.size(), 2u);
  // The level's title, its objective, the coin total and a new player's
  // first hint; with the text sheet every text of the asset; with the
  // settings open every text of the panel and the banner's.
  std::set<std::string> expected{"level_title", "objective_open_chests", "coin_count", "hint_drag"};
  if (GetParam().textSheet)
    for (const auto& item : Localization::Instance()->languages[0].items) expected.insert(item.id);
  if (GetParam().settingsOpen)
    expected.insert({"settings_title", "settings_music", "settings_sound_effects", "settings_vibration",
                     "settings_language", "settings_on", "settings_language_name", "settings_close",
                     "banner_simulated"});
  for (int i = 0; i < static_cast<int>(languages.size()); ++i) {
    SCOPED_TRACE(languages[i]);
    Localization::ChangeLanguage(i);
    EXPECT_EQ(WalkAndCheck(), expected);
    h->Frame();
    EXPECT_EQ(WalkAndCheck(), expected);
  }
}

TEST_P(ShownTexts, TheLevelListAndTheRetryHintComeFromTheAsset) {
  ASSERT_TRUE(Localization::IsReady());
  Ombrel::LevelList* list = nullptr;
  for (const auto& scene : h->Rt().Scenes())
    for (engine::Object* root : scene->RootObjects())
      if (!list) list = root->GetComponentInChildren<Ombrel::LevelList>();
  ASSERT_NE(list, nullptr);
  const std::set<std::string> before = WalkAndCheck();
  auto with = [&](std::initializer_list<const char*> more) {
    std::set<std::string> ids = before;
    for (const char* id : more) ids.insert(id);
    return ids;
  };
  for (int i = 0; i < static_cast<int>(Localization::Languages().size()); ++i) {
    SCOPED_TRACE(Localization::Languages()[i]);
    Localization::ChangeLanguage(i);
    list->Open();
    h->Frame();
    testing_support::LayOutCanvases(h->Rt(), 540, 960);  // the list shows the rows in its view
    h->Frame();
    // Its title, the rows in view ("Locked" on all but the first), the close button.
    ASSERT_GE(Ombrel::LevelList::LevelCount(), 2);
    ASSERT_TRUE(list->list);
    EXPECT_TRUE(list->list->IsShown(*list->list->Get(0)));
    EXPECT_EQ(WalkAndCheck(), with({"level_list_title", "level_list_item", "level_list_locked", "level_list_close"}));
    list->Close();
  }
  if (GetParam().settingsOpen) return;  // the open panel holds the game's time: no fall to wait for
  Ombrel::Actors::Player::PlayerActor()->Kill();
  h->Seconds(2);
  std::set<std::string> fallen = with({"retry_hint"});
  if (!GetParam().textSheet) fallen.erase("hint_drag");  // a hint gives way once the player has fallen
  EXPECT_EQ(WalkAndCheck(), fallen);
}

TEST_P(ShownTexts, TheTitleNamesTheLevelAndFollowsTheLanguage) {
  auto title = [&]() -> std::string {
    for (const auto& scene : h->Rt().Scenes())
      for (engine::Object* root : scene->RootObjects()) {
        std::vector<LocalizedText*> found;
        root->GetComponentsInChildren(found);
        for (LocalizedText* l : found)
          if (l->ID == "level_title" && l->IsActiveAndEnabled()) return l->text->text;
      }
    return "";
  };
  Localization::ChangeLanguage("English");
  EXPECT_EQ(title(), "LEVEL 1");
  Localization::ChangeLanguage("Français");
  EXPECT_EQ(title(), "NIVEAU 1");
  // The next level, after the game scene is rebuilt.
  Ombrel::GameController::SetGameInfo("main", 2);
  Ombrel::GameController::Instance()->Retry();
  h->Frames(3);
  EXPECT_EQ(title(), "NIVEAU 2");
}

INSTANTIATE_TEST_SUITE_P(Game, ShownTexts,
                         ::testing::Values(View{"AsPlayed", false, false}, View{"WithTextSheet", true, false},
                                           View{"WithSettingsOpen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
