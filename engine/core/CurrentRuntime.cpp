/*
 * Tracks the process-wide current Runtime and the list of live ones it falls back on. JoinRuntimes
 * adds a Runtime and makes it current, a CurrentRuntime scope switches for a while, and
 * LeaveRuntimes takes one out and picks the successor.
 */
#include "engine/core/CurrentRuntime.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {
Runtime* g_current = nullptr;
// Every live Runtime, oldest first: when the current one goes, the newest
// of the others becomes current.
std::vector<Runtime*>& LiveRuntimes() {
  static std::vector<Runtime*> live;
  return live;
}
bool IsLive(Runtime* rt) {
  const auto& live = LiveRuntimes();
  return rt && std::find(live.begin(), live.end(), rt) != live.end();
}
}  // namespace

CurrentRuntime::CurrentRuntime(Runtime& rt) : previous_(detail::MakeCurrent(rt)) {}

CurrentRuntime::~CurrentRuntime() {
  // `previous_` may have gone during the scope, so it is only compared with the live list, not
  // dereferenced.
  if (IsLive(previous_))
    g_current = previous_;
  else if (!IsLive(g_current))
    g_current = LiveRuntimes().empty() ? nullptr : LiveRuntimes().back();
}

Runtime* detail::CurrentOrNull() { return g_current; }

void detail::JoinRuntimes(Runtime& rt) {
  g_current = &rt;
  LiveRuntimes().push_back(&rt);
}

Runtime* detail::MakeCurrent(Runtime& rt) { return std::exchange(g_current, &rt); }

void detail::LeaveRuntimes(Runtime& rt, Runtime* wasCurrent) {
  // Erased first, so that the fallback below cannot pick `rt` itself.
  std::erase(LiveRuntimes(), &rt);
  if (wasCurrent != &rt)
    g_current = wasCurrent;
  else
    g_current = LiveRuntimes().empty() ? nullptr : LiveRuntimes().back();
}

}  // namespace engine
