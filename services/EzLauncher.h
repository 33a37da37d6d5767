#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RuntimeEvent.h"
#include "engine/core/Ref.h"
#include "services/ILauncher.h"

namespace engine {
template <typename T>
class PerRuntime;
}

namespace Vey {

// Runs a set of start-up modules and reports their combined progress (0 to
// 1) through onProgress every frame until every module reports exactly 1.0,
// which is reported once more and then no longer. One launcher object per
// Runtime, made by its first Launch and kept across scene loads; the
// progress event and figures are static calls onto the current Runtime's.
// Listeners stay until removed or until the Runtime goes.
class EzLauncher : public engine::Component {
 public:
  using Modules = std::vector<std::shared_ptr<ILauncher>>;

  inline static engine::RuntimeEvent<float> onProgress;

  // Replaces the modules of any earlier launch and starts each, in order.
  static void Launch(Modules launchers);
  // The sum of the modules' progress at the last frame.
  static float CurrentProgress();
  // The number of modules of the current launch.
  static float TotalProgress();
  static EzLauncher* Instance();
  bool IsCompleted() const { return isCompleted_; }

  void Update() override;

 private:
  struct Run {
    engine::Ref<EzLauncher> launcher;
    float progress = 0;
  };
  static const engine::PerRuntime<Run>& Runs();
  static Run* Found();
  static Run& Current();
  Modules launchers_;
  bool isCompleted_ = false;
};

}  // namespace Vey
