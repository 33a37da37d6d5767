#include "services/EzLauncher.h"

#include "engine/core/Object.h"
#include "engine/core/PerRuntime.h"
#include "engine/core/Runtime.h"

namespace Vey {
const engine::PerRuntime<EzLauncher::Run>& EzLauncher::Runs() {
  static const engine::PerRuntime<Run> runs;
  return runs;
}

EzLauncher::Run* EzLauncher::Found() { return Runs().Find(); }
EzLauncher::Run& EzLauncher::Current() { return Runs().Get(); }

float EzLauncher::CurrentProgress() {
  const Run* run = Found();
  return run ? run->progress : 0.0f;
}

EzLauncher* EzLauncher::Instance() {
  const Run* run = Found();
  return run ? run->launcher.Get() : nullptr;
}

void EzLauncher::Launch(Modules modules) {
  Run& run = Current();
  if (!run.launcher) {
    engine::Runtime& rt = engine::Runtime::Current();
    engine::Object* go = rt.CreateObject("EzLauncher");
    rt.KeepAcrossLoads(go);
    run.launcher = go->AddComponent<EzLauncher>();
    run.progress = 0;
  }
  EzLauncher* self = run.launcher.Get();
  self->isCompleted_ = false;
  self->launchers_ = std::move(modules);
  // A copy: a module may launch again from here.
  const Modules running = self->launchers_;
  for (const auto& m : running)
    if (m) m->Launch(self->GameObject());
}

float EzLauncher::TotalProgress() {
  EzLauncher* self = Instance();
  return self ? static_cast<float>(self->launchers_.size()) : 0.0f;
}

void EzLauncher::Update() {
  if (isCompleted_ || launchers_.empty()) return;
  const Modules running = launchers_;
  float sum = 0;
  for (const auto& m : running) sum += m ? m->GetProgress() : 0.0f;
  onProgress.Invoke(sum / static_cast<float>(running.size()));
  Current().progress = sum;
  isCompleted_ = sum == static_cast<float>(running.size());
}

}  // namespace Vey
