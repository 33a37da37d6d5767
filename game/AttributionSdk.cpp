/*
 * Keeps the attribution values in one State per Runtime. The setters and Init write through S(),
 * while the getters read through Given(), which falls back to an empty State when the Runtime has
 * none.
 */
#include "game/AttributionSdk.h"

#include "engine/core/Log.h"
#include "engine/core/PerRuntime.h"
#include "game/AppConfig.h"

namespace Ombrel {
namespace {
struct State {
  std::string devKey, appId, callbackObject;
  bool initialized = false;
};
// One per Runtime: each run of the game starts the library anew.
const engine::PerRuntime<State> g_state;
State& S() { return g_state.Get(); }
}  // namespace

void AttributionSdk::SetDeveloperKey(std::string_view key) { S().devKey = key; }
void AttributionSdk::SetAppId(std::string_view appId) { S().appId = appId; }

void AttributionSdk::Init(std::string_view devKey, std::string_view callbackObjectName) {
  State& s = S();
  s.callbackObject = callbackObjectName;
  // The key checked is the argument, but the app id is the stored one, so SetAppId has to run
  // first.
  if (!AppConfig::IsValidDevKey(std::string(devKey)) || s.appId.empty()) {
    engine::Log::Warning("Attribution service not started: it needs a developer key of 22 letters and an app id");
    // A refused call also turns off a service that an earlier call had started.
    s.initialized = false;
    return;
  }
  s.initialized = true;
}

// What was given in the current Runtime; nothing before any call.
const State& Given() {
  // Static because the getters return references into it, which must outlive the call.
  static const State kNone;
  const State* s = g_state.Find();
  return s ? *s : kNone;
}

bool AttributionSdk::IsInitialized() { return Given().initialized; }
const std::string& AttributionSdk::DeveloperKey() { return Given().devKey; }
const std::string& AttributionSdk::AppId() { return Given().appId; }
const std::string& AttributionSdk::CallbackObjectName() { return Given().callbackObject; }

}  // namespace Ombrel
