#pragma once

namespace Ombrel {

// Flow templates, registered with the current Runtime: "Flows/main".
void RegisterFlowTemplates();

}  // namespace Ombrel
