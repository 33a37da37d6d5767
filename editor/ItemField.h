#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorItem.h"
#include "editor/ItemEdits.h"
#include "stage/PayloadSchema.h"

namespace Ombrel::Editor {

class EditorDocument;

// One payload field of one item, for the inspector: its description (kind,
// range, value) and a typed Set that is one undoable step. Set refuses a
// value of the wrong kind, out of the field's range, or one the item's
// template refuses, with the level tool's own message, and changes nothing.
// A field is what the item held when it was taken (Of): after any change
// of the document take the fields again.
class ItemField {
 public:
  // The top-level fields of item `item`, each with its nested ones
  // (Fields()); none when the item cannot be spawned or has no settings.
  static std::vector<ItemField> Of(const EditorDocument& doc, size_t item);

  // "size", "interactableData.interactCount": the path in the payload.
  const std::string& Path() const { return path_; }
  const Plexa::PayloadField& Description() const { return description_; }
  Plexa::PayloadField::Kind Kind() const { return description_.kind; }
  // The value the item holds (the source's, else the template's), as JSON.
  Json Value() const;
  // The source gives it (else the template's setting stands).
  bool IsGiven(const EditorDocument& doc) const;
  // A record's fields, each its own ItemField.
  std::vector<ItemField> Fields() const;

  EditResult Set(EditorDocument& doc, const Json& value) const;
  EditResult Set(EditorDocument& doc, double number) const { return Set(doc, Json(number)); }
  EditResult Set(EditorDocument& doc, bool flag) const { return Set(doc, Json(flag)); }
  EditResult Set(EditorDocument& doc, std::string_view text) const { return Set(doc, Json(std::string(text))); }
  EditResult Set(EditorDocument& doc, const engine::Vec3& v) const;

 private:
  size_t item_ = 0;
  std::string path_;
  Plexa::PayloadField description_;
};

}  // namespace Ombrel::Editor
