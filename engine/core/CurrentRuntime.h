#pragma once

namespace engine {

class Runtime;

// Makes a Runtime the current one while it lives, then gives the place back
// to the one current before (if that one still runs). Nests.
class CurrentRuntime {
 public:
  explicit CurrentRuntime(Runtime& rt);
  ~CurrentRuntime();
  CurrentRuntime(const CurrentRuntime&) = delete;
  CurrentRuntime& operator=(const CurrentRuntime&) = delete;

 private:
  Runtime* previous_;
};

namespace detail {
// Every live Runtime, for Runtime alone: the current one, or null.
Runtime* CurrentOrNull();
// A new Runtime, current from now on.
void JoinRuntimes(Runtime& rt);
// Makes `rt` current; the one current before.
Runtime* MakeCurrent(Runtime& rt);
// A Runtime that has gone: `wasCurrent` (current before its teardown) is
// current again, or if that was the one going, the newest of those left.
void LeaveRuntimes(Runtime& rt, Runtime* wasCurrent);
}  // namespace detail

}  // namespace engine
