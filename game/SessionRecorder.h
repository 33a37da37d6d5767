#pragma once
#include <filesystem>

#include "game/InputRecording.h"
#include "game/SessionState.h"

namespace engine {
struct AppOptions;
class Runtime;
}  // namespace engine

namespace Ombrel {

// Records a session's input exactly as the game reads it. CaptureFrame runs
// once a frame, after the frame's input has reached engine::Input and before
// the frame runs; Finish once the session is over writes the recording with
// the session's end (InputRecording). Capturing allocates nothing until ten
// minutes of changing input have been taken.
class SessionRecorder {
 public:
  // `options`: the seed, the frame length and the development switches the
  // session runs with.
  SessionRecorder(std::filesystem::path file, const engine::AppOptions& options);

  void CaptureFrame(int frame);
  // Captures the final state and writes the file (the content stamp and the
  // version from the current data folder). False, with the reason logged,
  // when the file cannot be written; the state is captured either way.
  bool Finish(const engine::Runtime& rt, SessionState& state);

  const InputRecording& Recording() const { return recording_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  InputRecording recording_;
  InputRecording::Frame last_;
  int frames_ = 0;
  bool levelKnown_ = false;
};

}  // namespace Ombrel
