#pragma once
#include <string_view>

namespace Ombrel {

// "Singletons/Vey.VeyController": the services controller as the start-up
// scene holds it, with its settings from the configuration file (the
// secure store's key texts, the verbose log, the application version), the
// analytics event log beside it and, on a top-most canvas, the full-screen
// input blocker (inactive until input is disabled), registered with the current
// Runtime.
void RegisterVeyControllerTemplate();

}  // namespace Ombrel
