/*
 * Walks through the stored frames with a cursor, turns each into input events and finally compares
 * the captured state with the recorded one. FeedFrame must be called with every frame number in
 * rising order, because the cursor moves on only when the number matches exactly. The content
 * notice plays no part in the verdict; it only helps to explain a difference.
 */
#include "game/SessionReplay.h"

#include "engine/input/Input.h"

namespace Ombrel {

SessionReplay::SessionReplay(InputRecording recording) : recording_(std::move(recording)) {}

std::string SessionReplay::ContentNotice(const std::filesystem::path& dataFolder) const {
  const uint64_t content = InputRecording::ContentStamp(dataFolder);
  const std::string version = InputRecording::AppVersion(dataFolder);
  if (content == recording_.content && version == recording_.version) return "";
  return "the recording was made with other game content (version " + recording_.version + ", content " +
         SessionState::Hex(recording_.content) + "; this build: version " + version + ", content " +
         SessionState::Hex(content) + ")";
}

void SessionReplay::FeedFrame(int frame) {
  framesRun_ = frame;
  // Frames without an entry send nothing, so the input stays as the last events left it. With
  // entries for 3 and 7, frames 4 to 6 return here and 7 is fed.
  if (next_ >= recording_.frames.size() || recording_.frames[next_].frame != frame) return;
  const InputRecording::Frame& f = recording_.frames[next_++];
  const engine::Vec2 p = f.position;
  // The fewest events that leave the pointer as it was recorded: with both
  // a press and a release in the frame, their order follows from whether it
  // was held before and is held after.
  if (f.down && f.up) {
    // The state before this frame's events decides the order. If the pointer was already held, a
    // press can only follow a release; a third event is added when the recorded end state needs
    // it, for example press, release, press for a pointer that was up and ends held.
    if (engine::Input::PointerHeld()) {
      engine::Input::OnPointerRelease(p);
      engine::Input::OnPointerPress(p);
      if (!f.held) engine::Input::OnPointerRelease(p);
    } else {
      engine::Input::OnPointerPress(p);
      engine::Input::OnPointerRelease(p);
      if (f.held) engine::Input::OnPointerPress(p);
    }
  } else if (f.down) {
    engine::Input::OnPointerPress(p);
  } else if (f.up) {
    engine::Input::OnPointerRelease(p);
  } else {
    engine::Input::OnPointerMove(p);
  }
  // The sign tells the direction: 97 presses key 97 and -97 releases it.
  for (int k = 0; k < f.keyCount; ++k) {
    if (f.keys[k] > 0)
      engine::Input::OnKeyPress(f.keys[k]);
    else
      engine::Input::OnKeyRelease(-f.keys[k]);
  }
  if (f.wheel != 0) engine::Input::OnWheel(f.wheel);
  engine::Input::OnStickMove(f.stick);
}

SessionReplay::Verdict SessionReplay::Finish(const engine::Runtime& rt, const std::string& contentNotice) const {
  Verdict v;
  v.state = SessionState::Capture(rt);
  // Both sides are the number of the last frame seen, so a run that is cut short or goes on too
  // long counts as unfinished.
  v.finished = framesRun_ == recording_.frameCount;
  const std::string recorded = "recorded: state hash " + SessionState::Hex(recording_.stateHash) + ", " +
                               recording_.outcome;
  const std::string replayed = "replayed: state hash " + v.state.HashHex() + ", " + v.state.outcome;
  // An unfinished run leaves `same` false without comparing, since its state belongs to a
  // different moment than the recorded end.
  if (!v.finished) {
    v.report = "The replay stopped at frame " + std::to_string(framesRun_) + " of " +
               std::to_string(recording_.frameCount) + "; its end is not compared (" + recorded + ")";
    return v;
  }
  // The outcome is compared as well because it covers the level and the alarm, which the hash does
  // not take in.
  v.same = v.state.hash == recording_.stateHash && v.state.outcome == recording_.outcome;
  if (v.same) {
    v.report = "The replay ends as recorded: " + v.state.outcome;
  } else {
    v.report = "The replay differs from its recording: " + recorded + "; " + replayed;
    if (!contentNotice.empty()) v.report += "; " + contentNotice;
  }
  return v;
}

}  // namespace Ombrel
