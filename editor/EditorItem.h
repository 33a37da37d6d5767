#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace Ombrel::Editor {

using Json = nlohmann::ordered_json;

// One item of a level source as the editor holds it: its record as the
// source writes it (a JSON object: "template", and as far as given "id",
// "position", "rotation", "scale", "payload"), with its placement as the
// level tool reads it. A record that was never changed is written back
// exactly as it was read; the With... copies write what they change in the
// level tool's own forms (numbers in their shortest text, a rotation as a
// yaw in degrees, keys in the order above), so an edit touches one line.
class EditorItem {
 public:
  EditorItem() = default;
  // An item of `templateName` at `position`, facing `yaw` degrees (0 faces
  // +z, 90 faces +x); no id, no payload.
  static EditorItem Make(std::string_view templateName, const engine::Vec3& position, float yaw = 0);
  // From a source's item object with the placement the level tool read for
  // it (the caller's: EditorDocument reads it through the templates).
  static EditorItem FromRecord(Json record, const engine::Vec3& position, const engine::Quat& rotation,
                               const engine::Vec3& scale);

  const std::string& TemplateName() const { return template_; }
  // "" when the item has none.
  const std::string& Id() const { return id_; }
  const engine::Vec3& Position() const { return position_; }
  const engine::Quat& Rotation() const { return rotation_; }
  // The rotation's turn about +y in degrees, in [0, 360).
  float Yaw() const;
  const engine::Vec3& Scale() const { return scale_; }
  // The payload keys the source gives (an object; empty for none): the
  // item's template keeps its own settings for every key not given.
  const Json& Payload() const;
  // The whole record, as it is written.
  const Json& Record() const { return record_; }

  EditorItem WithPosition(const engine::Vec3& position) const;
  // A pure turn about +y; `yaw` in degrees.
  EditorItem WithYaw(float yaw) const;
  EditorItem WithScale(const engine::Vec3& scale) const;
  // An empty id removes the key.
  EditorItem WithId(std::string_view id) const;
  // `payload` must be an object; an empty one removes the key.
  EditorItem WithPayload(const Json& payload) const;

  // Same record (so the same text once written).
  bool operator==(const EditorItem& other) const { return record_ == other.record_; }

  // A float as the source writes it: the shortest number that reads back to
  // it (an integer when it is whole).
  static Json Number(float value);

 private:
  void Put(const char* key, Json value);  // in the record's key order
  Json record_ = Json::object();
  std::string template_;
  std::string id_;
  engine::Vec3 position_{0, 0, 0};
  engine::Quat rotation_ = engine::math::Identity();
  engine::Vec3 scale_{1, 1, 1};
};

}  // namespace Ombrel::Editor
