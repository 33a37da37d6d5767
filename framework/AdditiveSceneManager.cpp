/*
 * Loads named scenes through a coroutine and records them twice: in a map from name to scene and
 * in a list in show order. ShowScene starts Show, which enters the name before it loads.
 * DestroyScene and the unload listener both drop names through Forget, which keeps the two records
 * in step.
 */
#include "framework/AdditiveSceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Mirel {

void AdditiveSceneManager::Awake() {
  if (!RegisterSingleton()) return;
  GetRuntime().sceneUnloaded.AddListener(*this, [this](const std::string& name) { Forget(name); });
}

void AdditiveSceneManager::Forget(const std::string& sceneName) {
  sceneDict_.erase(sceneName);
  std::erase(scenes_, sceneName);
}

void AdditiveSceneManager::ShowScene(const std::string& sceneName, Callback callback) {
  if (sceneDict_.count(sceneName))
    throw std::invalid_argument("The scene '" + sceneName + "' is shown already");
  StartRoutine(Show(sceneName, std::move(callback)));
}

engine::Routine AdditiveSceneManager::Show(std::string sceneName, Callback callback) {
  // From here the name counts as taken, with a null scene until the load is done, so DestroyScene
  // can withdraw it meanwhile.
  sceneDict_.emplace(sceneName, nullptr);
  scenes_.push_back(sceneName);
  engine::Runtime& rt = GetRuntime();
  if (!rt.LoadSceneAdditive(sceneName)) {
    Forget(sceneName);
    if (callback) callback(false, nullptr);
    co_return;
  }
  co_await engine::WaitFrame();
  engine::Scene* scene = rt.GetSceneByName(sceneName);
  // Looked up again after the wait, because Forget may have erased the entry while the routine was
  // suspended.
  auto it = sceneDict_.find(sceneName);
  if (it == sceneDict_.end() || !scene) {
    // Taken away while it was loading: it goes as soon as it has come.
    if (scene) rt.UnloadSceneAsync(sceneName);
    Forget(sceneName);
    if (callback) callback(false, scene);
    co_return;
  }
  it->second = scene;
  if (callback) callback(true, scene);
}

bool AdditiveSceneManager::IsSceneLoaded(const std::string& sceneName) const { return sceneDict_.count(sceneName) > 0; }

void AdditiveSceneManager::DestroyScene(const std::string& sceneName) {
  if (!sceneDict_.count(sceneName)) return;
  GetRuntime().UnloadSceneAsync(sceneName);
  Forget(sceneName);
}

void AdditiveSceneManager::DestroyAll() {
  // A copy, since DestroyScene removes names from scenes_ while the loop runs.
  const std::vector<std::string> names = scenes_;
  for (const std::string& name : names) DestroyScene(name);
}

bool AdditiveSceneManager::Back() {
  if (scenes_.empty()) return false;
  DestroyScene(scenes_.back());
  return true;
}

}  // namespace Mirel
