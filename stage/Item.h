#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Plexa {

class Stage;
struct PayloadField;  // stage/PayloadSchema.h

// Base of everything a level file can hold. An Item with no subclass is a
// valid level item (a marker carrying other components on its object). A
// scene object carries at most one Item. `Id` and `Stage` are set only by the
// stage that spawns the item.
class Item : public engine::Component {
 public:
  const std::string& Id() const { return id_; }
  // The stage that spawned this item, or null (also once it is destroyed).
  Plexa::Stage* Stage() const { return stage_.Get(); }

  // Run before the item is written and whenever its settings change in the
  // editing tools: OnDataUpdatedInEditor, then the object's name is cut at
  // its first space ("Wall (2)" is stored as "Wall").
  virtual void OnValidate();
  // Rebuilds the item's looks from its settings.
  virtual void OnDataUpdatedInEditor() {}
  // Reads the item's settings from its payload text; throws on a bad payload.
  virtual void Deserialize(const std::string& data) { (void)data; }
  // The item's settings as payload text; empty for items without settings.
  virtual std::string Serialize() { return {}; }
  // Called once the whole level exists (or at once for an item spawned into
  // a ready stage): the place to look other items up by id.
  virtual void OnStageReady() {}
  // The fields of the item's payload record (key, kind, range and the value
  // it holds now) into `out`, for the editing tools; none for items without
  // settings. Changes nothing.
  virtual void DescribePayload(std::vector<PayloadField>& out);

 private:
  friend class Plexa::Stage;
  std::string id_;
  engine::Ref<Plexa::Stage> stage_;
};

}  // namespace Plexa
