#pragma once
#include <functional>
#include <string>
#include <string_view>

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

// The registry of templates by resource path, process-wide.
class Resources {
 public:
  using Builder = std::function<void(Object& root)>;
  // Throws std::logic_error when the path is taken.
  static void Register(std::string_view path, Builder build);
  static bool Unregister(std::string_view path);
  static bool Has(std::string_view path);
  // The template at `path`, or null when there is none.
  static const Template* Load(std::string_view path);
};

}  // namespace engine
