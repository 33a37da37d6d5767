/*
 * Passes the component's wake-up on as its event, doing nothing else.
 */
#include "game/SecurePrefsReadyPlaceholder.h"

namespace Ombrel {

void SecurePrefsReadyPlaceholder::Awake() { onSecurePrefsInitialized.Invoke(); }

}  // namespace Ombrel
