#include "templates/GameTemplates.h"

#include "templates/ActorTemplates.h"
#include "templates/AudioTemplates.h"
#include "templates/CombatTemplates.h"
#include "templates/EnemyTemplates.h"
#include "templates/FlowTemplates.h"
#include "templates/ItemTemplates.h"
#include "templates/PresentationTemplates.h"
#include "templates/StageTemplates.h"

namespace Ombrel {

void RegisterGameTemplates() {
  ::RegisterAudioTemplates();
  RegisterFlowTemplates();
  RegisterActorTemplates();
  RegisterItemTemplates();
  RegisterPresentationTemplates();
  RegisterCombatTemplates();
  RegisterEnemyTemplates();
  // Last: the markers fill only the paths still free.
  RegisterStageTemplates();
}

}  // namespace Ombrel
