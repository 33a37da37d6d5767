#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"

namespace engine {

// The templates of one Runtime by resource path (Runtime::Templates()); they
// go with their Runtime, so nothing registered outlives it. A template stays
// at its address until it is unregistered or the Runtime goes.
class TemplateRegistry {
 public:
  using Builder = std::function<void(Object& root)>;
  // Throws std::logic_error when the path is taken.
  const Template& Register(std::string_view path, Builder build);
  bool Unregister(std::string_view path);
  bool Has(std::string_view path) const { return templates_.find(path) != templates_.end(); }
  // The template at `path`, or null when there is none.
  const Template* Find(std::string_view path) const;
  // Every registered path that begins with `prefix`, in byte order.
  std::vector<std::string> Paths(std::string_view prefix) const;

 private:
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
};

}  // namespace engine
