#pragma once

namespace Ombrel {

// Flow templates: "Flows/main". Safe to call more than once.
void RegisterFlowTemplates();

}  // namespace Ombrel
