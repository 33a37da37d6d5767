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
  return run ? run->currentProgress : 0.0f;
}

EzLauncher* EzLauncher::Instance() {
  const Run* run = Found();
  return run ? run->instance.Get() : nullptr;
}

void EzLauncher::Launch(Modules modules) {
  Run& run = Current();
  if (!run.instance) {
    engine::Runtime& rt = engine::Runtime::Current();
    engine::Object* go = rt.CreateObject("EzLauncher");
    rt.KeepAcrossLoads(go);
    run.instance = go->AddComponent<EzLauncher>();
    run.currentProgress = 0;
  }
  EzLauncher* self = run.instance.Get();
  self->isCompleted = false;
  self->launchers = std::move(modules);
  // A copy: a module may launch again from here.
  const Modules running = self->launchers;
  for (const auto& m : running)
    if (m) m->Launch(self->GameObject());
}

float EzLauncher::TotalProgress() {
  EzLauncher* self = Instance();
  return self ? static_cast<float>(self->launchers.size()) : 0.0f;
}

void EzLauncher::Update() {
  if (isCompleted || launchers.empty()) return;
  const Modules running = launchers;
  float sum = 0;
  for (const auto& m : running) sum += m ? m->GetProgress() : 0.0f;
  onProgress.Invoke(sum / static_cast<float>(running.size()));
  Current().currentProgress = sum;
  isCompleted = sum == static_cast<float>(running.size());
}

}  // namespace Vey
