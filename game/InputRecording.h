#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
struct AppOptions;
}

namespace Ombrel {

// A session's pointer and key input, frame by frame, with what the session
// ran with and what it ended with; the file written by "--record" and read
// by "--replay". The file is plain text, one fact a line:
//
//   ombrel-recording 1                 the format (a newer one is refused)
//   version 1.0.0                      the application's version
//   content 3f0c9a1e5b7d2c48           the game content's stamp (ContentStamp)
//   level main 1                       the level the session began playing
//   seed 1
//   size 540 960                       the screen in pixels
//   step 0.0166666675                  the fixed frame length in seconds
//   set alarm=3                        each development switch given
//   input
//   12 DH 270 300                      frame, pointer, position [, keys]
//   13 H 270 340
//   40 U 270 340 108
//   52 - 270 340 -108 w -2 s 0.5 -1
//   end 120                            frames run
//   outcome level main 1, no alarm, player alive with 100 health
//   state hash 0123456789abcdef
//
// Only frames whose input differs from the frame before have a line; the
// pointer letters are D (went down this frame), H (is held), U (was released
// this frame), or "-" for a move alone; keys are key codes pressed that frame
// (a key released that frame is its code negated); "w n" is the mouse
// wheel's turn that frame in notches (absent: none); "s x y" is a controller
// stick off its rest (absent: at rest).
struct InputRecording {
  static constexpr int Format = 1;
  static constexpr int MaxKeys = 32;  // pressed and released in one frame

  struct Frame {
    int32_t frame = 0;
    bool down = false, held = false, up = false;
    engine::Vec2 position{0, 0};
    uint8_t keyCount = 0;
    int32_t keys[MaxKeys] = {};
    float wheel = 0;
    engine::Vec2 stick{0, 0};
  };

  std::string version;
  uint64_t content = 0;
  std::string levelType = "main";
  int64_t level = 1;
  uint64_t seed = 1;
  int width = 540, height = 960;
  float step = 1.0f / 60.0f;
  std::map<std::string, std::string> settings;
  std::vector<Frame> frames;
  // Set once the session is over.
  int frameCount = 0;
  std::string outcome;
  uint64_t stateHash = 0;
  bool ended = false;

  std::string Write() const;
  // Throws std::runtime_error naming `name` and the line of a malformed,
  // unfinished or newer-format recording.
  static InputRecording Parse(const std::string& text, const std::string& name);

  // Takes the session's seed, screen size, frame length, frame count and
  // development switches into the program's options.
  void ApplyTo(engine::AppOptions& options) const;

  // A stamp of the game content in a data folder: a 64-bit FNV-1a over the
  // names and bytes of every file under Levels/ and Chapters/ and of
  // Config/settings.json, in name order. Any change of a level changes it.
  static uint64_t ContentStamp(const std::filesystem::path& dataFolder);
  // The "appVersion" of the data folder's Config/app.json, or "".
  static std::string AppVersion(const std::filesystem::path& dataFolder);
};

}  // namespace Ombrel
