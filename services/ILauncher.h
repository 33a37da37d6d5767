#pragma once

namespace engine {
class Object;
}

namespace Vey {

// A start-up module run by EzLauncher.
class ILauncher {
 public:
  virtual ~ILauncher() = default;
  // 0 to 1; exactly 1.0 means done.
  virtual float GetProgress() = 0;
  // Starts the module; `go` is the launcher's persistent object, where the
  // module may attach what it needs.
  virtual void Launch(engine::Object& go) = 0;
};

}  // namespace Vey
