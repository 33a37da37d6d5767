/*
 * Keeps one process-wide state behind static calls. Configure must supply an app id before
 * initialisation completes, and ActivateApp counts nothing until then.
 */
#include "game/SocialSdk.h"

#include <memory>

#include "engine/core/Runtime.h"

namespace Ombrel {
namespace {
struct State {
  std::string appId;
  bool initialized = false;
  int activations = 0;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void SocialSdk::Configure(std::string_view appId) { S().appId = appId; }
bool SocialSdk::IsInitialized() { return S().initialized; }
void SocialSdk::ActivateApp() {
  if (S().initialized) ++S().activations;
}
int SocialSdk::ActivationCount() { return S().activations; }
void SocialSdk::Reset() { S() = State{}; }

void SocialSdk::Init(std::function<void()> onInitComplete) {
  auto complete = [cb = std::move(onInitComplete)] {
    // The id is read on completion, not when Init is called, so a Configure later in the same
    // frame still counts. The flag is set before the callback, which can therefore activate the
    // app at once.
    S().initialized = !S().appId.empty();
    if (cb) cb();
  };
  if (!engine::Runtime::HasCurrent()) {
    complete();
    return;
  }
  // Completes in this frame's Late phase, once; the hook removes itself.
  engine::Runtime& rt = engine::Runtime::Current();
  auto hook = std::make_shared<engine::PhaseHook>();
  *hook = rt.AddPhaseHook(engine::FramePhase::Late, 0, [hook, complete] {
    hook->Reset();
    complete();
  });
}

}  // namespace Ombrel
