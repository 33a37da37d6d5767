/*
 * Builds a runtime holding one stage wired to the main flow, then steps it by a given number of
 * frames. The constructor's order matters: the runtime must exist before the templates are
 * registered, and they must be registered before the flow is loaded and instantiated.
 */
#include "support/StageHost.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "stage/Flow.h"
#include "support/FuzzSupport.h"
#include "templates/GameTemplates.h"

namespace fuzz {

StageHost::StageHost() {
  rt_ = std::make_unique<engine::Runtime>();  // its own input and random generator (seed 1)
  Ombrel::RegisterGameTemplates();  // templates belong to their Runtime
  stage_ = rt_->CreateObject("Stage")->AddComponent<Plexa::Stage>();
  const engine::Template* flowTemplate = engine::Resources::Load("Flows/main");
  Check(flowTemplate != nullptr, "there is no template Flows/main");
  engine::Object* flowObject = rt_->Instantiate(*flowTemplate);
  stage_->Initialize(flowObject->GetComponent<Plexa::Flow>());
}

StageHost::~StageHost() = default;

void StageHost::Frames(int frames) {
  // Selects this host's runtime for the whole loop, since BeginFrame is static and is handed no
  // runtime.
  const engine::CurrentRuntime current(*rt_);
  for (int i = 0; i < frames; ++i) {
    engine::Input::BeginFrame();
    rt_->Step(1.0f / 60.0f);
  }
}

}  // namespace fuzz
