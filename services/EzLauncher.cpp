/*
 * Keeps one persistent launcher object, starts the modules handed to it, and polls them each
 * frame. Launch stores the list and clears the completed flag; Update then averages the modules'
 * progress for listeners until the sum equals the module count.
 */
#include "services/EzLauncher.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Vey {

void EzLauncher::Launch(Modules modules) {
  if (!instance) {
    engine::Runtime& rt = engine::Runtime::Current();
    engine::Object* go = rt.CreateObject("EzLauncher");
    rt.KeepAcrossLoads(go);
    instance = go->AddComponent<EzLauncher>();
    currentProgress = 0;
  }
  EzLauncher* self = instance.Get();
  self->isCompleted = false;
  self->launchers = std::move(modules);
  // A copy: a module may launch again from here.
  const Modules running = self->launchers;
  for (const auto& m : running)
    if (m) m->Launch(self->GameObject());
}

float EzLauncher::TotalProgress() {
  EzLauncher* self = instance.Get();
  return self ? static_cast<float>(self->launchers.size()) : 0.0f;
}

void EzLauncher::Update() {
  if (isCompleted || launchers.empty()) return;
  const Modules running = launchers;
  // Modules at 1, 0.5 and 0 report 0.5 to listeners but store 1.5, to be read against
  // TotalProgress.
  float sum = 0;
  for (const auto& m : running) sum += m ? m->GetProgress() : 0.0f;
  onProgress.Invoke(sum / static_cast<float>(running.size()));
  currentProgress = sum;
  isCompleted = sum == static_cast<float>(running.size());
}

}  // namespace Vey
