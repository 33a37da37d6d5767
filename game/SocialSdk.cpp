#include "game/SocialSdk.h"

#include <memory>

#include "engine/core/PerRuntime.h"
#include "engine/core/Runtime.h"

namespace Ombrel {
namespace {
struct State {
  std::string appId;
  bool initialized = false;
  int activations = 0;
};
// One per Runtime: each run of the game starts the library anew.
const engine::PerRuntime<State> g_state;
State& S() { return g_state.Get(); }
}  // namespace

void SocialSdk::Configure(std::string_view appId) { S().appId = appId; }
bool SocialSdk::IsInitialized() {
  const State* s = g_state.Find();
  return s && s->initialized;
}
void SocialSdk::ActivateApp() {
  if (S().initialized) ++S().activations;
}
int SocialSdk::ActivationCount() {
  const State* s = g_state.Find();
  return s ? s->activations : 0;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  auto complete = [cb = std::move(onInitComplete)] {
    if (engine::Runtime::HasCurrent()) S().initialized = !S().appId.empty();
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
