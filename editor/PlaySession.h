#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace Ombrel::Editor {

// Plays the level being edited in the running game, beside the editor: the
// game's start-up scene (its controllers, on a store of the editor's own in
// a temporary folder, so the player's progress is never touched) and its
// game scene, building the editor's level as level 1 of "main" from a data
// folder of the editor's own that shows the real one (links) but for that
// level. Ends when asked (the editor's Escape), or by itself once the level
// is completed or cannot be built.
class PlaySession {
 public:
  enum class State { Idle, Playing, Won, Failed };

  // Sets up the folders; the data and persistent folders are switched to
  // the editor's at once (everything else of the data folder reads as
  // before), and back when it goes.
  explicit PlaySession(engine::Runtime& rt);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Starts the game on these level bytes; false (with the reason) when the
  // level file cannot be written.
  bool Start(const std::vector<uint8_t>& level, std::string& error);
  // Call once a frame while playing: Won once the level's door was walked
  // through (the game chose the next level), Failed when the game could not
  // be built, else Playing.
  State Poll();
  // Unloads the game scene (the start-up scene stays for the next play).
  void Stop();
  bool IsPlaying() const { return playing_; }
  // True while the game scene is still loaded or about to be unloaded.
  bool GameSceneLoaded() const;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void MirrorDataFolder(const std::filesystem::path& real);

  engine::Runtime& rt_;
  std::filesystem::path folder_, data_, levelFile_, realData_, realStore_;
  bool playing_ = false;
  bool startupLoaded_ = false;
};

}  // namespace Ombrel::Editor
