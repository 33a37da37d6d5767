#include "engine/core/Resources.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<Template>, std::less<>> r;
  return r;
}
}  // namespace

void Resources::Register(std::string_view path, Builder build) {
  auto& r = Registry();
  if (r.find(path) != r.end()) throw std::logic_error("Template already registered: " + std::string(path));
  auto t = std::make_unique<Template>();
  t->path = std::string(path);
  const size_t slash = path.find_last_of('/');
  t->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  t->build = std::move(build);
  r.emplace(t->path, std::move(t));
}

bool Resources::Unregister(std::string_view path) {
  auto& r = Registry();
  auto it = r.find(path);
  if (it == r.end()) return false;
  r.erase(it);
  return true;
}

bool Resources::Has(std::string_view path) { return Registry().find(path) != Registry().end(); }

const Template* Resources::Load(std::string_view path) {
  auto& r = Registry();
  auto it = r.find(path);
  return it == r.end() ? nullptr : it->second.get();
}

}  // namespace engine
