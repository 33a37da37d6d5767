#pragma once
#include <functional>
#include <string>

namespace engine {

class Object;

// A template: a named recipe that fills a fresh object (and any children) with
// its components and settings. Templates are C++ builder functions registered
// under a resource path such as "Items/Ground" or "Flows/main".
struct Template {
  std::string path;
  std::string name;  // the last part of the path; new copies take this name
  std::function<void(Object& root)> build;
};

}  // namespace engine
