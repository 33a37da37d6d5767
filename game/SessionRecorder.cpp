/*
 * Builds up an InputRecording in memory and writes it out once at the end. The constructor copies
 * the run's settings, CaptureFrame adds the frames whose input matters and notes the level as soon
 * as it is settled, and Finish adds the stamps, the outcome and the state hash that a replay is
 * judged by. Finish therefore has to run while the runtime still holds the final scene.
 */
#include "game/SessionRecorder.h"

#include <algorithm>
#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "game/GameController.h"

namespace Ombrel {

SessionRecorder::SessionRecorder(std::filesystem::path file, const engine::AppOptions& options)
    : file_(std::move(file)) {
  recording_.seed = options.seed;
  recording_.width = options.width;
  recording_.height = options.height;
  recording_.step = options.fixedFrameStep;
  recording_.settings = options.settings;
  // Room for 36,000 stored frames; quiet frames take none of it.
  recording_.frames.reserve(60 * 60 * 10);
}

void SessionRecorder::CaptureFrame(int frame) {
  frames_ = frame;
  // The level the session begins playing: the first one built and kept
  // (a start-level switch moves on from the first build at once).
  if (!levelKnown_) {
    const GameController* game = GameController::Instance();
    // Waits until a level is loaded, no retry is under way and no start level is pending, so a
    // level about to be replaced is not noted.
    if (game && game->CurrentLevel() > 0 && !game->IsRetrying() && GameController::PendingStartLevel() == 0) {
      recording_.levelType = game->CurrentLevelType();
      recording_.level = game->CurrentLevel();
      levelKnown_ = true;
    }
  }
  InputRecording::Frame f;
  f.frame = frame;
  f.down = engine::Input::PointerDown();
  f.held = engine::Input::PointerHeld();
  f.up = engine::Input::PointerUp();
  f.position = engine::Input::PointerPosition();
  // One array holds both kinds of key event, with the sign telling them apart: key 97 going down
  // is 97, going up is -97. Presses come first, and events beyond `MaxKeys` are dropped.
  for (int key : engine::Input::KeysDown())
    if (f.keyCount < InputRecording::MaxKeys) f.keys[f.keyCount++] = key;
  for (int key : engine::Input::KeysUp())
    if (f.keyCount < InputRecording::MaxKeys) f.keys[f.keyCount++] = -key;
  f.wheel = engine::Input::WheelDelta();
  f.stick = engine::Input::Stick();
  // A frame is stored only if something happened in it or differs from the frame before. Letting
  // the stick spring back to zero counts as a change, so the replay sees the stop; a pointer held
  // still adds nothing.
  const bool changed = f.down || f.up || f.keyCount > 0 || f.wheel != 0 || f.held != last_.held ||
                       f.position != last_.position || f.stick != last_.stick;
  last_ = f;
  if (changed) recording_.frames.push_back(f);
}

bool SessionRecorder::Finish(const engine::Runtime& rt, SessionState& state) {
  state = SessionState::Capture(rt);
  const auto data = engine::Storage::DataFolder();
  recording_.version = InputRecording::AppVersion(data);
  recording_.content = InputRecording::ContentStamp(data);
  if (!levelKnown_) {
    // Too short to see a level built: the one the switches ask for.
    const auto it = recording_.settings.find("level");
    // A setting of "7" gives 7; text that is no number reads as 0 and is raised to 1, as is any
    // negative value.
    recording_.level = it != recording_.settings.end() ? std::max<int64_t>(1, std::atoll(it->second.c_str())) : 1;
  }
  recording_.frameCount = frames_;
  recording_.outcome = state.outcome;
  recording_.stateHash = state.hash;
  // Stays false when no frame past 0 was captured.
  recording_.ended = frames_ > 0;
  std::string error;
  if (!engine::Storage::WriteAllText(file_, recording_.Write(), &error)) {
    engine::Log::Error("Could not write the recording " + file_.string() + ": " + error);
    return false;
  }
  engine::Log::Info("Recording written: " + file_.string() + " (" + std::to_string(frames_) + " frames, " +
                    state.outcome + ")");
  return true;
}

}  // namespace Ombrel
