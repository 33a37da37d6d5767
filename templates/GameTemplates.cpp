#include "templates/GameTemplates.h"

#include "templates/PresentationTemplates.h"
#include "templates/ItemTemplates.h"
#include "templates/StageTemplates.h"

#if __has_include("templates/AudioTemplates.h")
#include "templates/AudioTemplates.h"
#define OMBREL_HAS_AUDIO_TEMPLATES 1
#endif

namespace Ombrel {

void RegisterGameTemplates() {
#ifdef OMBREL_HAS_AUDIO_TEMPLATES
  ::RegisterAudioTemplates();
#endif
  RegisterPresentationTemplates();
  RegisterItemTemplates();
  // Last: the markers fill only the paths still free.
  RegisterStageTemplates();
}

}  // namespace Ombrel
