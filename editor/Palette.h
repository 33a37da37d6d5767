#pragma once
#include <string>
#include <vector>

#include "stage/PayloadSchema.h"

namespace Ombrel::Editor {

// The item templates a level may hold: every template registered at
// "Items/<name>" with the current Runtime that makes a level item, so a new
// item type shows here by itself. Each with the description of its payload
// (stage/PayloadSchema.h), its values the template's settings.
class Palette {
 public:
  struct Entry {
    std::string name;              // the template name a source gives ("Chest")
    Plexa::PayloadSchema payload;  // empty for items without settings
  };
  // Sorted by name. Each template is spawned once into a stage of a Runtime
  // of its own (LevelBench), so nothing in the current one changes.
  static std::vector<Entry> Read();
};

}  // namespace Ombrel::Editor
