#pragma once
#include <string>
#include <vector>

namespace engine {

class Object;

// A loaded scene: a name and its root objects in order. Made and thrown away
// by the Runtime (LoadScene, UnloadSceneAsync).
class Scene {
 public:
  const std::string& Name() const { return name_; }
  int Handle() const { return handle_; }
  bool IsLoaded() const { return loaded_; }
  const std::vector<Object*>& RootObjects() const { return roots_; }

 private:
  friend class Runtime;
  friend class Object;
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  std::string name_;
  int handle_;
  bool loaded_ = true;
  bool unloadQueued_ = false;
  std::vector<Object*> roots_;
};

}  // namespace engine
