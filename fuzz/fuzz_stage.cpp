// A level file read by the stage through the game's real item templates, in
// a headless runtime with the main flow, as the game starts a level: every
// refusal is a LevelError, and a level that reads becomes ready and runs two
// frames (every item's Start, a physics step, the flow's Update).
#include "engine/core/Object.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelError.h"
#include "support/FuzzSupport.h"
#include "support/StageHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StageHost host;
  bool read = false;
  try {
    host.Stage().Deserialize(data, size, Plexa::ItemInstantiator::Func());
    read = true;
  } catch (const Plexa::LevelError& e) {
    fuzz::Check(e.Record() >= 0, "a refusal names no record");
  }
  if (read) {
    host.Stage().Ready();
    fuzz::Check(host.Stage().IsReady(), "a level that read is not ready");
  }
  host.Frames(2);
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}
