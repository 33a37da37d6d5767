/*
 * Keeps the attribution settings in one process-wide state that the static methods read and write.
 * The app id must be set before Init, which checks the key passed to it and not the one stored by
 * SetDeveloperKey.
 */
#include "game/AttributionSdk.h"

#include "engine/core/Log.h"
#include "game/AppConfig.h"

namespace Ombrel {
namespace {
struct State {
  std::string devKey, appId, callbackObject;
  bool initialized = false;
};
State& S() {
  // Built on first use, so it is ready however early a caller comes.
  static State s;
  return s;
}
}  // namespace

void AttributionSdk::SetDeveloperKey(std::string_view key) { S().devKey = key; }
void AttributionSdk::SetAppId(std::string_view appId) { S().appId = appId; }

void AttributionSdk::Init(std::string_view devKey, std::string_view callbackObjectName) {
  State& s = S();
  s.callbackObject = callbackObjectName;
  if (!AppConfig::IsValidDevKey(std::string(devKey)) || s.appId.empty()) {
    engine::Log::Warning("Attribution service not started: it needs a developer key of 22 letters and an app id");
    // A refused Init also switches off a service that an earlier call had started; the new
    // callback name is kept.
    s.initialized = false;
    return;
  }
  s.initialized = true;
}

bool AttributionSdk::IsInitialized() { return S().initialized; }
const std::string& AttributionSdk::DeveloperKey() { return S().devKey; }
const std::string& AttributionSdk::AppId() { return S().appId; }
const std::string& AttributionSdk::CallbackObjectName() { return S().callbackObject; }
void AttributionSdk::Reset() { S() = State{}; }

}  // namespace Ombrel
