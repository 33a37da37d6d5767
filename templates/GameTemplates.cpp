/*
 * Gathers the game's template registration into one call that runs each group's own function in
 * turn, from audio to stage. It has to run before the start-up scene is built: that scene loads
 * the services controller by its template path and throws std::logic_error when nothing is
 * registered there.
 */
#include "templates/GameTemplates.h"

#include "templates/ActorTemplates.h"
#include "templates/AudioTemplates.h"
#include "templates/CombatTemplates.h"
#include "templates/EnemyTemplates.h"
#include "templates/FlowTemplates.h"
#include "templates/InterfaceTemplates.h"
#include "templates/PauseTemplates.h"
#include "templates/ItemTemplates.h"
#include "templates/ObjectiveTemplates.h"
#include "templates/PresentationTemplates.h"
#include "templates/SecurityTemplates.h"
#include "templates/ServicesTemplates.h"
#include "templates/StageTemplates.h"
#include "templates/VeyControllerTemplate.h"

namespace Ombrel {

void RegisterGameTemplates() {
  ::RegisterAudioTemplates();
  RegisterFlowTemplates();
  RegisterActorTemplates();
  RegisterItemTemplates();
  RegisterSecurityTemplates();
  RegisterObjectiveTemplates();
  RegisterPresentationTemplates();
  RegisterCombatTemplates();
  RegisterVeyControllerTemplate();
  RegisterServicesTemplates();
  RegisterInterfaceTemplates();
  RegisterPauseTemplates();
  RegisterEnemyTemplates();
  RegisterStageTemplates();
}

}  // namespace Ombrel
