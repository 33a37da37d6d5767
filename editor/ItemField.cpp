/*
 * Turns one item's payload into typed fields and writes changed values back as edits. Of spawns
 * the item through its template to get a description of each setting, and Fields opens nested
 * records by extending the dotted path. Set first brings the value into the form the source keeps,
 * then hands it to ItemEdits::SetPayloadValue, which decides whether it stands. A field holds an
 * item index and its own copy of the description, so Value answers from the moment of Of, while
 * IsGiven looks in the document it is passed.
 */
#include "editor/ItemField.h"

#include <cmath>
#include <limits>

#include "editor/EditorDocument.h"
#include "editor/LevelBench.h"
#include "stage/Item.h"

namespace Ombrel::Editor {

namespace {
using Kind = Plexa::PayloadField::Kind;

// `value` in the form the source keeps for a field of `d`: a float field's
// number as its float's shortest text, a whole number as an integer.
// Anything else stays as given, for the level tool to judge.
Json Normalised(const Plexa::PayloadField& d, const Json& value) {
  switch (d.kind) {
    case Kind::Float:
      if (value.is_number()) {
        // The range is checked before the narrowing, since casting a double beyond float's range
        // is undefined; 1e39 is returned as given.
        const double v = value.get<double>();
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
          return EditorItem::Number(static_cast<float>(v));
      }
      return value;
    case Kind::Int:
      if (value.is_number_float()) {
        const double v = value.get<double>();
        // Whole values only: 3.0 becomes 3 and 3.5 is kept. The bound lies just under 2^53, up to
        // which a double holds every integer exactly.
        if (v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
      }
      return value;
    case Kind::Vec2:
    case Kind::Vec3:
    case Kind::Vec4:
    case Kind::Color:
      if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : value.items()) {
          Plexa::PayloadField component;
          component.kind = Kind::Float;
          out[k] = Normalised(component, v);
        }
        return out;
      }
      return value;
    case Kind::List:
      if (value.is_array() && !d.element.empty()) {
        Json out = Json::array();
        for (const Json& e : value) out.push_back(Normalised(d.element.front(), e));
        return out;
      }
      return value;
    case Kind::Record:
      if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : value.items()) {
          const Plexa::PayloadField* sub = nullptr;
          for (const auto& f : d.fields)
            if (f.key == k) sub = &f;
          // A key the record does not describe is carried over unchanged, so the level tool still
          // gets to judge it.
          out[k] = sub ? Normalised(*sub, v) : v;
        }
        return out;
      }
      return value;
    default:
      return value;
  }
}
}  // namespace

std::vector<ItemField> ItemField::Of(const EditorDocument& doc, size_t item) {
  std::vector<ItemField> out;
  if (item >= doc.Count()) return out;
  std::vector<Plexa::PayloadField> schema;
  try {
    LevelBench bench;
    bench.Spawn(doc.At(item).Record(), doc.Name(), static_cast<long long>(item)).DescribePayload(schema);
  } catch (const std::exception&) {
    return out;
  }
  for (Plexa::PayloadField& f : schema) {
    ItemField field;
    field.item_ = item;
    // The key is copied before the next line moves f away.
    field.path_ = f.key;
    field.description_ = std::move(f);
    out.push_back(std::move(field));
  }
  return out;
}

Json ItemField::Value() const {
  // Parsing runs with exceptions off: malformed text gives a discarded value instead of a throw.
  return description_.value.empty() ? Json() : Json::parse(description_.value, nullptr, false);
}

bool ItemField::IsGiven(const EditorDocument& doc) const {
  if (item_ >= doc.Count()) return false;
  const Json* at = &doc.At(item_).Payload();
  size_t start = 0;
  // Goes down one object per dotted part: "interactableData.interactCount" needs the first key in
  // the payload and the second inside it.
  while (start <= path_.size()) {
    const size_t dot = path_.find('.', start);
    const std::string key = path_.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!at->is_object() || !at->contains(key)) return false;
    at = &(*at)[key];
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return true;
}

std::vector<ItemField> ItemField::Fields() const {
  std::vector<ItemField> out;
  for (const Plexa::PayloadField& f : description_.fields) {
    ItemField field;
    field.item_ = item_;
    field.path_ = path_ + "." + f.key;
    field.description_ = f;
    out.push_back(std::move(field));
  }
  return out;
}

EditResult ItemField::Set(EditorDocument& doc, const Json& value) const {
  return ItemEdits::SetPayloadValue(doc, item_, path_, Normalised(description_, value));
}

EditResult ItemField::Set(EditorDocument& doc, const engine::Vec3& v) const {
  return Set(doc, Json{{"x", v.x}, {"y", v.y}, {"z", v.z}});
}

}  // namespace Ombrel::Editor
