#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "framework/SceneSingleton.h"
#include "stage/Stage.h"

namespace engine {
class AudioClip;
template <typename T>
class PerRuntime;
}  // namespace engine

namespace Plexa {
class Flow;
class Item;
}  // namespace Plexa

namespace Ombrel {

class Alarm;

// The controller of the game scene, one per loaded game scene. At the start
// of the scene it builds the selected level: the flow from "Flows/<type>",
// the level's bytes from the application controller's chapter, and the
// stage's items from "Items/<template name>", all within one frame.
//
// The game scene is made the active scene when its controller wakes, so
// every object that game code creates without a parent lands in the game
// scene and is thrown away with it.
class GameController : public Mirel::SceneSingleton<GameController> {
 public:
  static constexpr std::string_view ResourcesFlowPath = "Flows/";

  // The level to load next: the current Runtime's selection, the one place
  // it is kept; kept across reloads of the game scene, never saved. "main" 1
  // until something selects (and with no Runtime running).
  static void SetGameInfo(std::string type, int64_t level);
  static const std::string& SelectedLevelType() { return Selected().type; }
  static int64_t SelectedLevel() { return Selected().level; }
  // A level the session is to move on to from the first level built (the
  // boot's level choice, "--set level=N"); 0 for none. Taking it leaves
  // none.
  static void AskForStartLevel(int64_t level);
  static int64_t PendingStartLevel();
  static int64_t TakeStartLevel();
  // What the level's title calls the level played, instead of its number
  // (a play-test's level plays as level 1): a number ("31" reads "Level
  // 31") or a name, shown as it is. Empty (the default): its number. Kept
  // with the selection.
  static void SetShownAs(std::string shownAs);
  static const std::string& ShownAs() { return Selected().shownAs; }

  const std::string& CurrentLevelType() const { return currentLevelType_; }
  int64_t CurrentLevel() const { return currentLevel_; }

  // The stage of the game scene; set in the scene.
  engine::Ref<Plexa::Stage> stage;

  // --- alert escalation: thin calls onto the level's alarm ---
  // The level's alarm: on the stage's object (on this controller's own when
  // there is no stage), made on first use. Its changes play the alarm sound,
  // start and stop the battle music and show and stop the overlay; they are
  // listened to here and nowhere else.
  Alarm& LevelAlarm();
  // Raises the alarm once per level; the alert is in force from the first
  // frame by whose end `alertDelayDuration` seconds have passed.
  void StartAlert();
  // Ends the alert; the alarm stays raised for the rest of the level.
  void StopAlert();
  bool IsAlertExecuted() const;
  bool IsOnAlert() const;
  // Seconds since the alarm, counted until the alert is in force.
  float AlertDelayCounter() const;
  // Seconds from the alarm to the alert, read at every update while raised;
  // 0 or less puts the alert in force at the first update after the alarm.
  float alertDelayDuration = 1.0f;
  std::shared_ptr<engine::AudioClip> alertClip;
  std::shared_ptr<engine::AudioClip> battleMusicClip;

  // --- retry ---
  // Reloads the game scene once, which builds the selected level again.
  void Retry();
  bool IsRetrying() const { return isRetrying_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Creates the flow of a level type at the root of the game scene.
  Plexa::Flow* LoadFlow(const std::string& levelType);
  void BuildLevel();
  void LevelEditor_OnFailed() { Retry(); }

  struct Selection {
    std::string type = "main";
    int64_t level = 1;
    int64_t startLevel = 0;
    std::string shownAs;
  };
  static const engine::PerRuntime<Selection>& Selections();
  static Selection& CurrentSelection();
  static const Selection& Selected();

  std::string currentLevelType_;
  int64_t currentLevel_ = 0;
  engine::Ref<Alarm> alarm_;
  bool isRetrying_ = false;
};

}  // namespace Ombrel
