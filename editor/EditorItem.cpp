/*
 * Holds a level item twice over: as the JSON record that gets written, and as the name, id and
 * placement read from it for quick use. The With methods copy the item, edit the copy's record,
 * mostly through Put, and update the matching member alongside, so the two stay in step and the
 * original is untouched.
 */
#include "editor/EditorItem.h"

#include <array>
#include <cmath>
#include <utility>

#include "stage/LevelSource.h"

namespace Ombrel::Editor {

namespace {
// The order the keys of an item are written in.
constexpr std::array<const char*, 6> kKeyOrder = {"template", "id", "position", "rotation", "scale", "payload"};

// A key outside the list ranks 6, after the known ones.
int Rank(const std::string& key) {
  for (size_t i = 0; i < kKeyOrder.size(); ++i)
    if (key == kKeyOrder[i]) return static_cast<int>(i);
  return static_cast<int>(kKeyOrder.size());
}

Json Vec3Json(const engine::Vec3& v) {
  return Json::array({EditorItem::Number(v.x), EditorItem::Number(v.y), EditorItem::Number(v.z)});
}
}  // namespace

// Goes through text because a float widened to double would show its rounding: 0.1f would be
// written as 0.10000000149011612 instead of 0.1.
Json EditorItem::Number(float value) { return Json::parse(Plexa::LevelSource::NumberText(value)); }

EditorItem EditorItem::Make(std::string_view templateName, const engine::Vec3& position, float yaw) {
  EditorItem item;
  item.template_ = std::string(templateName);
  item.record_["template"] = item.template_;
  return item.WithPosition(position).WithYaw(yaw);
}

EditorItem EditorItem::FromRecord(Json record, const engine::Vec3& position, const engine::Quat& rotation,
                                  const engine::Vec3& scale) {
  EditorItem item;
  item.record_ = std::move(record);
  // A "template" or "id" that is not a string stays in the record for writing, while the member
  // reads as empty.
  if (const auto t = item.record_.find("template"); t != item.record_.end() && t->is_string())
    item.template_ = t->get<std::string>();
  if (const auto id = item.record_.find("id"); id != item.record_.end() && id->is_string())
    item.id_ = id->get<std::string>();
  item.position_ = position;
  item.rotation_ = rotation;
  item.scale_ = scale;
  return item;
}

float EditorItem::Yaw() const {
  float yaw = engine::math::EulerAngles(rotation_).y;
  yaw = std::fmod(yaw, 360.0f);
  // fmod keeps the sign, so -90 becomes 270. A tiny negative yaw can round up to exactly 360 here,
  // which the last line turns into 0.
  if (yaw < 0) yaw += 360.0f;
  return yaw >= 360.0f ? 0.0f : yaw;
}

const Json& EditorItem::Payload() const {
  // Static, so the reference returned for a missing or non-object payload stays valid.
  static const Json kNone = Json::object();
  const auto p = record_.find("payload");
  return p != record_.end() && p->is_object() ? *p : kNone;
}

void EditorItem::Put(const char* key, Json value) {
  if (const auto it = record_.find(key); it != record_.end()) {
    *it = std::move(value);
    return;
  }
  // A new key goes where the order above puts it; the others keep theirs.
  Json out = Json::object();
  // An ordered object appends new keys at the end, so the record is rebuilt. Adding "id" (rank 1)
  // to template, position, payload puts it before position (rank 2), the first key that ranks
  // higher.
  const int rank = Rank(key);
  bool placed = false;
  for (auto& [k, v] : record_.items()) {
    if (!placed && Rank(k) > rank) {
      out[key] = std::move(value);
      placed = true;
    }
    out[k] = v;
  }
  if (!placed) out[key] = std::move(value);
  record_ = std::move(out);
}

EditorItem EditorItem::WithPosition(const engine::Vec3& position) const {
  EditorItem item = *this;
  item.Put("position", Vec3Json(position));
  item.position_ = position;
  return item;
}

EditorItem EditorItem::WithYaw(float yaw) const {
  EditorItem item = *this;
  // The yaw is written as given, not wrapped: 450 stays 450 in the record, while Yaw() reports
  // about 90.
  item.Put("rotation", Number(yaw));
  item.rotation_ = engine::math::Euler(0.0f, yaw, 0.0f);
  return item;
}

EditorItem EditorItem::WithScale(const engine::Vec3& scale) const {
  EditorItem item = *this;
  // Only an exact 1, 1, 1 drops the key; 1.0001 on one axis is written out.
  if (scale == engine::Vec3(1, 1, 1))
    item.record_.erase("scale");
  else
    item.Put("scale", Vec3Json(scale));
  item.scale_ = scale;
  return item;
}

EditorItem EditorItem::WithId(std::string_view id) const {
  EditorItem item = *this;
  if (id.empty())
    item.record_.erase("id");
  else
    item.Put("id", std::string(id));
  item.id_ = std::string(id);
  return item;
}

EditorItem EditorItem::WithPayload(const Json& payload) const {
  EditorItem item = *this;
  // Anything that is not an object removes the key too, just as an empty object does. The
  // placement members stay as they were.
  if (!payload.is_object() || payload.empty())
    item.record_.erase("payload");
  else
    item.Put("payload", payload);
  return item;
}

}  // namespace Ombrel::Editor
