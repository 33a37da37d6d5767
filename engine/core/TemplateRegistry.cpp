/*
 * Stores templates in a sorted map keyed by full path, each in its own allocation, so references
 * handed out survive later registrations.
 */
#include "engine/core/TemplateRegistry.h"

#include <stdexcept>

namespace engine {

const Template& TemplateRegistry::Register(std::string_view path, Builder build) {
  if (Has(path)) throw std::logic_error("Template already registered: " + std::string(path));
  auto t = std::make_unique<Template>();
  t->path = std::string(path);
  const size_t slash = path.find_last_of('/');
  // "Items/Ground" gives "Ground"; a path without a slash is its own name.
  t->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  t->build = std::move(build);
  const Template& ref = *t;
  // The key is copied through ref, which stays valid while t is moved from.
  templates_.emplace(ref.path, std::move(t));
  return ref;
}

bool TemplateRegistry::Unregister(std::string_view path) {
  auto it = templates_.find(path);
  if (it == templates_.end()) return false;
  templates_.erase(it);
  return true;
}

const Template* TemplateRegistry::Find(std::string_view path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateRegistry::Paths(std::string_view prefix) const {
  std::vector<std::string> out;
  // Paths sharing a prefix are adjacent in the map, so the first mismatch ends the search.
  for (auto it = templates_.lower_bound(prefix); it != templates_.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->first);
  return out;
}

}  // namespace engine
