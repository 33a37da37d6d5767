#pragma once
#include <filesystem>
#include <string>

#include "game/InputRecording.h"
#include "game/SessionState.h"

namespace engine {
class Runtime;
}

namespace Ombrel {

// Plays a recorded session's input back through engine::Input, so the game
// reads it exactly as it read the person's, and judges the end against the
// recording. FeedFrame runs once a frame after the frame's input was cleared
// and before the frame runs (the program's other input switched off);
// Finish once the run is over. Allocates nothing per frame.
class SessionReplay {
 public:
  explicit SessionReplay(InputRecording recording);

  // Empty when the data folder holds the content the recording was made
  // with; otherwise a warning naming both stamps (and versions).
  std::string ContentNotice(const std::filesystem::path& dataFolder) const;

  void FeedFrame(int frame);

  struct Verdict {
    SessionState state;
    bool finished = false;  // every recorded frame ran
    bool same = false;      // finished, with the recorded hash and outcome
    std::string report;     // one line for people
  };
  // `contentNotice` (from ContentNotice) is added to a report of a difference.
  Verdict Finish(const engine::Runtime& rt, const std::string& contentNotice = "") const;

  const InputRecording& Recording() const { return recording_; }

 private:
  InputRecording recording_;
  size_t next_ = 0;
  int framesRun_ = 0;
};

}  // namespace Ombrel
