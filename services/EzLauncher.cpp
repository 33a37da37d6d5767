#include "services/EzLauncher.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Vey {

void EzLauncher::Launch(Modules modules) {
  if (!instance_) {
    engine::Runtime& rt = engine::Runtime::Current();
    engine::Object* go = rt.CreateObject("EzLauncher");
    rt.KeepAcrossLoads(go);
    instance_ = go->AddComponent<EzLauncher>();
    currentProgress_ = 0;
  }
  EzLauncher* self = instance_.Get();
  self->isCompleted_ = false;
  self->launchers_ = std::move(modules);
  // A copy: a module may launch again from here.
  const Modules running = self->launchers_;
  for (const auto& m : running)
    if (m) m->Launch(self->GameObject());
}

float EzLauncher::TotalProgress() {
  EzLauncher* self = instance_.Get();
  return self ? static_cast<float>(self->launchers_.size()) : 0.0f;
}

void EzLauncher::Update() {
  if (isCompleted_ || launchers_.empty()) return;
  const Modules running = launchers_;
  float sum = 0;
  for (const auto& m : running) sum += m ? m->GetProgress() : 0.0f;
  onProgress.Invoke(sum / static_cast<float>(running.size()));
  currentProgress_ = sum;
  isCompleted_ = sum == static_cast<float>(running.size());
}

}  // namespace Vey
