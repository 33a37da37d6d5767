#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/sounds/SoundRecipes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "framework/AudioManager.h"
#include "framework/LanguageChoice.h"
#include "framework/Localization.h"
#include "framework/LocalizationHost.h"
#include "framework/SafeArea.h"
#include "services/AdPlacements.h"
#include "services/ServicesFixture.h"
#include "services/UI/SettingsPanel.h"
#include "templates/ServicesTemplates.h"

using Mirel::LanguageChoice;
using Mirel::Localization;
using Mirel::SecurePrefs;
using Vey::UI::SettingsPanel;

namespace {

class SettingsPanelTest : public services_test::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    engine::Screen::Set(540, 960, 160);
    Ombrel::RegisterServicesTemplates();  // the ad placements' banner too
    controller = Start();
    StartTexts();
    controller->soundClick = Ombrel::SoundRecipes::Get("click");
    ASSERT_TRUE(controller->soundClick);
    panel = Ombrel::BuildSettingsPanel(nullptr);
    clicked = controller->onButtonExClicked.AddListener([this](engine::Transform* t) { clickedBy.push_back(t); });
    h->Frame();
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    Vey::AdPlacements::simulateBanner = false;
    Mirel::SafeArea::globalSafeAreaPadding = {};
    ServicesFixture::TearDown();
  }
  // The shipped texts, kept enabled by a host as the start-up scene does,
  // in English unless a choice is stored.
  void StartTexts() {
    engine::Object* o = h->Rt().CreateObject("Localization");
    o->SetActive(false);  // wakes once it has its asset
    o->AddComponent<Mirel::LocalizationHost>()->asset =
        Localization::Load(engine::Storage::DataFolder() / Localization::DefaultPath);
    o->SetActive(true);
    if (LanguageChoice::Stored().empty()) Localization::ChangeLanguage("English");
  }
  // A finger down and up on the middle of `button`, as the player taps it.
  void Tap(engine::Component* button) {
    panel->GetComponent<engine::Canvas>()->Layout(engine::Screen::Width(), engine::Screen::Height());
    engine::Vec3 corners[4];
    engine::UiRect::Of(button->GameObject()).GetWorldCorners(corners);
    const engine::Vec2 at((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    h->Rt().GetSystem<engine::UiInput>();
    // As the window shell does: the event, then the frame, then a new frame's input.
    engine::Input::OnPointerPress(at);
    h->Rt().Step(h->FrameSeconds());
    engine::Input::BeginFrame();
    engine::Input::OnPointerRelease(at);
    h->Rt().Step(h->FrameSeconds());
    engine::Input::BeginFrame();
  }
  int Clicks() {
    int n = 0;
    for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays()) n += p.clip == controller->soundClick->Name();
    return n;
  }
  std::string State(const SettingsPanel::Toggle& t) { return t.state->text->text; }
  // Every text of the panel as shown, and as its id reads in the current language.
  std::vector<std::pair<std::string, std::string>> ShownAndExpected() {
    std::vector<Mirel::LocalizedText*> texts;
    panel->GameObject().GetComponentsInChildren(texts);
    std::vector<std::pair<std::string, std::string>> out;
    for (Mirel::LocalizedText* t : texts) {
      Localization::Data data;
      for (const auto& d : t->data) data[d.key] = d.value;
      out.emplace_back(t->text->text, Localization::GetText(t->ID, t->data.empty() ? nullptr : &data));
    }
    return out;
  }

  Vey::VeyController* controller = nullptr;
  SettingsPanel* panel = nullptr;
  engine::Event<engine::Transform*>::Handle clicked = 0;
  std::vector<engine::Transform*> clickedBy;
};

TEST_F(SettingsPanelTest, OpensFromTheGameScreenAndStopsTheGameWhileOpen) {
  EXPECT_FALSE(panel->panel->ActiveSelf());
  Tap(panel->openButton.Get());
  ASSERT_TRUE(panel->IsOpen());
  EXPECT_TRUE(panel->panel->ActiveSelf());
  EXPECT_FALSE(panel->openButton->GameObject().ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(State(panel->music) + State(panel->sfx) + State(panel->vibration), "OnOnOn");
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(clickedBy, std::vector<engine::Transform*>{&panel->openButton->GetTransform()});

  Tap(panel->closeButton.Get());
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(panel->panel->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(SettingsPanelTest, TogglesAreStoredAndReachTheAudioManagerAtOnce) {
  Mirel::AudioManager* audio = Mirel::AudioManager::Instance();
  Tap(panel->openButton.Get());
  Tap(panel->music.button.Get());
  EXPECT_TRUE(controller->IsMuted());
  EXPECT_TRUE(audio->IsMusicMuted());
  EXPECT_EQ(State(panel->music), "Off");
  EXPECT_EQ(panel->music.face->color, panel->offColor);

  Tap(panel->sfx.button.Get());
  EXPECT_TRUE(controller->IsSFXMuted());
  EXPECT_TRUE(audio->IsSFXMuted());
  Tap(panel->vibration.button.Get());
  EXPECT_FALSE(controller->IsVibrationEnabled());
  EXPECT_EQ(State(panel->sfx) + State(panel->vibration), "OffOff");

  Tap(panel->music.button.Get());
  EXPECT_FALSE(controller->IsMuted());
  EXPECT_FALSE(audio->IsMusicMuted());
  EXPECT_EQ(State(panel->music), "On");
  EXPECT_EQ(panel->music.face->color, panel->onColor);
  EXPECT_EQ(clickedBy.size(), 5u);

  // The stored settings are what the next run starts with.
  controller->SaveProgress();
  controller = Restart();
  EXPECT_FALSE(controller->IsMuted());
  EXPECT_TRUE(controller->IsSFXMuted());
  EXPECT_FALSE(controller->IsVibrationEnabled());
}

TEST_F(SettingsPanelTest, TheBannerNeverCoversTheButtons) {
  Vey::AdPlacements::simulateBanner = true;
  h->Frames(2);
  const float banner = Mirel::SafeArea::globalSafeAreaPadding.y;
  ASSERT_GT(banner, 0);
  Tap(panel->openButton.Get());
  ASSERT_TRUE(panel->IsOpen());
  panel->GetComponent<engine::Canvas>()->Layout(engine::Screen::Width(), engine::Screen::Height());
  for (engine::Component* b : {static_cast<engine::Component*>(panel->closeButton.Get()),
                               static_cast<engine::Component*>(panel->music.button.Get())}) {
    engine::Vec3 corners[4];
    engine::UiRect::Of(b->GameObject()).GetWorldCorners(corners);
    EXPECT_GT(corners[0].y, banner) << b->GameObject().Name();
  }
  // The safe area lifts the whole panel, its dim backdrop too, off the strip.
  panel->GetComponent<engine::Canvas>()->Layout(engine::Screen::Width(), engine::Screen::Height());
  engine::Vec3 area[4];
  engine::UiRect::Of(*panel->panel).GetWorldCorners(area);
  EXPECT_NEAR(area[0].y, banner, 0.5f);
  EXPECT_NEAR(area[2].y, engine::Screen::Height(), 0.5f);
  Tap(panel->closeButton.Get());
  EXPECT_FALSE(panel->IsOpen());
}

TEST_F(SettingsPanelTest, TheLanguageRowGoesOnToTheNextLanguageAndEveryTextFollowsAtOnce) {
  Tap(panel->openButton.Get());
  EXPECT_EQ(State(panel->language), "English");
  EXPECT_EQ(panel->music.state->ID, SettingsPanel::OnTextId);
  const auto english = ShownAndExpected();
  for (const auto& [shown, expected] : english) EXPECT_EQ(shown, expected);

  // One click: every text is in the next language before any frame runs.
  ASSERT_TRUE(panel->language.button->Click());
  EXPECT_EQ(Localization::GetCurrentLanguageName(), "Français");
  EXPECT_EQ(State(panel->language), "Français");
  const auto french = ShownAndExpected();
  for (const auto& [shown, expected] : french) EXPECT_EQ(shown, expected);
  EXPECT_NE(french, english);
  EXPECT_EQ(State(panel->music), "Activé");

  // The choice is the secure store's, never the plain preferences'.
  EXPECT_EQ(SecurePrefs::GetString(LanguageChoice::PrefsLanguage), "Français");
  EXPECT_FALSE(engine::Preferences::HasKey(LanguageChoice::PrefsLanguage));

  // Tapped on, it wraps round to the first language; toggles keep their language.
  Tap(panel->language.button.Get());
  Tap(panel->music.button.Get());
  EXPECT_EQ(State(panel->language) + "/" + State(panel->music), "Español/No");
  Tap(panel->language.button.Get());
  EXPECT_EQ(State(panel->language) + "/" + State(panel->music), "English/Off");
  EXPECT_EQ(Clicks(), 5);
}

TEST_F(SettingsPanelTest, TheChosenLanguageSurvivesARestartThroughTheSaveFile) {
  Tap(panel->openButton.Get());
  Tap(panel->language.button.Get());
  ASSERT_EQ(Localization::GetCurrentLanguageName(), "Français");
  // The app pauses (the window closes): the store goes to the save file, the
  // plain preferences to theirs.
  h->Rt().SendApplicationPause(true);
  engine::Preferences::SaveIfChanged();

  std::ifstream save(SaveFile(), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
  const auto saved = SecurePrefs::DeserializeToDictionary(bytes);
  ASSERT_TRUE(saved.count("language"));
  EXPECT_EQ(saved.at("language"), "Français");
  // The plain preferences hold the save folder and nothing else.
  std::set<std::string> plainKeys;
  const nlohmann::json plain = nlohmann::json::parse(std::ifstream(engine::Preferences::FilePath()));
  for (const auto& [k, v] : plain.items()) plainKeys.insert(k);
  EXPECT_EQ(plainKeys, std::set<std::string>{"persistentDataPath"});

  controller = Restart();
  StartTexts();
  EXPECT_EQ(Localization::GetCurrentLanguageName(), "Français");
  Ombrel::RegisterServicesTemplates();  // the new run's templates
  panel = Ombrel::BuildSettingsPanel(nullptr);
  h->Frame();
  Tap(panel->openButton.Get());
  EXPECT_EQ(State(panel->language) + "/" + State(panel->vibration), "Français/Activé");
}

// An installation that chose its language before the choice moved into the
// secure store keeps it; the plain preferences let go of it.
TEST_F(SettingsPanelTest, AChoiceInThePlainPreferencesMovesIntoTheStoreOnce) {
  struct Case {
    const char* inStore;  // "" for none
    const char* plain;
    const char* spoken;
  } cases[] = {
      {"", "Español", "Español"},          // moved over
      {"Français", "Español", "Français"},  // the store's is the later choice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain + std::string(" over ") + c.inStore);
    if (*c.inStore)
      SecurePrefs::SetString(LanguageChoice::PrefsLanguage, c.inStore);
    else
      SecurePrefs::DeleteKey(LanguageChoice::PrefsLanguage);
    controller->SaveProgress();
    engine::Preferences::SetString(LanguageChoice::PrefsLanguage, c.plain);
    ASSERT_TRUE(engine::Preferences::Save());

    controller = Restart();
    StartTexts();
    EXPECT_EQ(Localization::GetCurrentLanguageName(), c.spoken);
    EXPECT_EQ(SecurePrefs::GetString(LanguageChoice::PrefsLanguage), c.spoken);
    EXPECT_FALSE(engine::Preferences::HasKey(LanguageChoice::PrefsLanguage));
  }
}

// Every text of the panel and of the simulated banner fits the box it is
// laid out in, in every language.
TEST_F(SettingsPanelTest, EveryTextFitsItsBoxInEveryLanguage) {
  Vey::AdPlacements::simulateBanner = true;
  Tap(panel->openButton.Get());
  Tap(panel->music.button.Get());  // both states show
  std::vector<Mirel::LocalizedText*> texts;
  panel->GameObject().GetComponentsInChildren(texts);
  Vey::AdPlacements::Instance()->GameObject().GetComponentsInChildren(texts, true);
  ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](auto* t) { return t->ID == "banner_simulated"; }));
  for (int i = 0; i < static_cast<int>(Localization::Languages().size()); ++i) {
    Localization::ChangeLanguage(i);
    h->Frame();
    for (Mirel::LocalizedText* t : texts) {
      const engine::Vec2 box = engine::UiRect::Of(t->GameObject()).Size();
      const engine::Vec2 size = t->text->PreferredSize();
      ASSERT_GT(size.x, 0) << t->ID;
      EXPECT_LE(size.x, box.x) << Localization::GetCurrentLanguageName() << ": '" << t->text->text << "'";
      EXPECT_LE(size.y, box.y) << Localization::GetCurrentLanguageName() << ": '" << t->text->text << "'";
    }
  }
}

}  // namespace
