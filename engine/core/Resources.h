#pragma once
#include <string_view>

#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"

namespace engine {

// The templates of the current Runtime by resource path: shorthands for
// Runtime::Current().Templates(). Each Runtime starts with none, so what a
// program (or a test) registers goes with its Runtime.
class Resources {
 public:
  using Builder = TemplateRegistry::Builder;
  // Throws std::logic_error when the path is taken or no Runtime is running.
  static void Register(std::string_view path, Builder build);
  static bool Unregister(std::string_view path);
  static bool Has(std::string_view path);
  // The template at `path`, or null when there is none (or no Runtime).
  static const Template* Load(std::string_view path);
};

}  // namespace engine
