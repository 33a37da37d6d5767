#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/ILauncher.h"

namespace Vey {

// Runs a set of start-up modules and reports their combined progress (0 to
// 1) through onProgress every frame until every module reports exactly 1.0,
// which is reported once more and then no longer. One launcher object for
// the process, made by the first Launch and kept across scene loads; the
// progress event and figures are static. Listeners stay until removed.
class EzLauncher : public engine::Component {
 public:
  using Modules = std::vector<std::shared_ptr<ILauncher>>;

  inline static engine::Event<float> onProgress;

  // Replaces the modules of any earlier launch and starts each, in order.
  static void Launch(Modules launchers);
  // The sum of the modules' progress at the last frame.
  static float CurrentProgress() { return currentProgress_; }
  // The number of modules of the current launch.
  static float TotalProgress();
  static EzLauncher* Instance() { return instance_.Get(); }
  bool IsCompleted() const { return isCompleted_; }

  void Update() override;

 private:
  inline static engine::Ref<EzLauncher> instance_;
  inline static float currentProgress_ = 0;
  Modules launchers_;
  bool isCompleted_ = false;
};

}  // namespace Vey
