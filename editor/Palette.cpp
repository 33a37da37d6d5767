/*
 * Lists the placeable item templates by instantiating each candidate under the item path in a
 * bench and keeping those that yield an item.
 */
#include "editor/Palette.h"

#include "editor/LevelBench.h"
#include "engine/core/Runtime.h"
#include "engine/core/TemplateRegistry.h"
#include "stage/Item.h"
#include "stage/ItemInstantiator.h"

namespace Ombrel::Editor {

std::vector<Palette::Entry> Palette::Read() {
  std::vector<Entry> out;
  LevelBench bench;
  const std::string prefix(Plexa::ItemInstantiator::TemplatePath);
  for (const std::string& path : bench.Rt().Templates().Paths(prefix)) {
    const std::string name = path.substr(prefix.size());
    // With the prefix cut off, "Chest" stays, while "Sub/Chest" and "Old Chest" are passed over.
    if (name.empty() || name.find('/') != std::string::npos || name.find(' ') != std::string::npos) continue;
    Plexa::Item* item = bench.Instantiate(name);
    if (!item) continue;  // a template there that makes no level item
    Entry e;
    e.name = name;
    // Read now, because the next Instantiate destroys this item with its stage.
    item->DescribePayload(e.payload);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace Ombrel::Editor
