#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Ombrel {

// PLACEHOLDER until the services controller exists: it stands in the
// start-up scene where the services controller will, and raises the
// store-initialised event when it wakes, without opening any store. The
// services controller replaces it in the start-up scene; nothing else may
// refer to this class.
class SecurePrefsReadyPlaceholder : public engine::Component {
 public:
  engine::Event<> onSecurePrefsInitialized;
  void Awake() override;
};

}  // namespace Ombrel
