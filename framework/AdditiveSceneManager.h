#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/Singleton.h"

namespace engine {
class Scene;
}

namespace Mirel {

// A stack of scenes loaded next to what is loaded: shown in order, taken
// away newest first. A scene that is unloaded by anyone is forgotten.
class AdditiveSceneManager : public Singleton<AdditiveSceneManager> {
 public:
  static constexpr std::string_view TypeName = "Mirel.AdditiveSceneManager";
  // (true, the scene) once it is loaded; (false, the scene or none) when it
  // was taken away while loading or no scene has that name.
  using Callback = std::function<void(bool, engine::Scene*)>;

  // Loads the scene at the start of the next frame and calls back the frame
  // after. A name already shown (or loading) throws std::invalid_argument.
  void ShowScene(const std::string& sceneName, Callback callback = {});
  // Whether the name is shown or loading.
  bool IsSceneLoaded(const std::string& sceneName) const;
  void DestroyScene(const std::string& sceneName);
  // Every scene shown, oldest first.
  void DestroyAll();
  // Takes the newest scene away; false when there is none.
  bool Back();
  const std::vector<std::string>& Scenes() const { return scenes_; }

  void Awake() override;

 private:
  engine::Routine Show(std::string sceneName, Callback callback);
  void Forget(const std::string& sceneName);

  std::unordered_map<std::string, engine::Scene*> sceneDict_;  // none while loading
  std::vector<std::string> scenes_;
};

}  // namespace Mirel
