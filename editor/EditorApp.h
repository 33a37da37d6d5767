#pragma once
#include <filesystem>
#include <string_view>

#include "engine/app/Application.h"

namespace Ombrel::Editor {

// The level editor as a program: `ombrel --edit FILE` runs it in a window
// (headless with --headless, for scripts and tests) on the level source
// FILE. The editor's scene ("Editor") is registered beside the game's, so
// the level is drawn by the game's own templates and renderer and played in
// the game itself. A missing FILE opens a new level; a headless run writes
// it at exit. Closing the window with unsaved changes warns once first.
// --record and --replay record and play back an editing session as they do
// a game's (a replay edits FILE as the recording did: give it the file the
// recording began with, or a missing one if it began with none); the exit
// status of a replay that ends otherwise than recorded is 3 (4 when cut
// short).
class EditorApp {
 public:
  static constexpr std::string_view SceneName = "Editor";

  // The exit status: 0, 1 when the run failed or the new level could not be
  // written.
  static int Run(const engine::AppOptions& options, const std::filesystem::path& file);
  // Registers the editor's scene with `rt` (the game's templates and scenes
  // must be registered already); loading it opens `file`.
  static void RegisterScene(engine::Runtime& rt, const std::filesystem::path& file);
};

}  // namespace Ombrel::Editor
