/*
 * Turns level bytes into items and items back into level bytes. Deserialize reads a record's
 * fields and passes them to SpawnItem, which places the item, lets it read its payload, registers
 * it and then tells the flow. Serialize writes the same fields in the same order, so the two must
 * change together. Ready sets `isReady_`, after which SpawnItem itself tells new items that the
 * stage is ready. The flow may be null, so it is fetched and tested before each notice.
 */
#include "stage/Stage.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "stage/Flow.h"
#include "stage/Item.h"
#include "stage/LevelError.h"
#include "stage/LevelLimits.h"
#include "stage/LevelReader.h"
#include "stage/LevelWriter.h"

namespace Plexa {
namespace {

// The record's rotation as it is set, bit for bit, unless it has no direction
// (zero length, or not finite): that becomes no rotation, with a warning.
engine::Quat UsableRotation(const engine::Quat& q, const std::string& templateName, const std::string& id) {
  // The limit on the squared length means a length of about 0.000001. (0, 0, 0, 0) is replaced,
  // while a quaternion of length 2 passes without being normalised.
  const float lengthSquared = glm::dot(q, q);
  if (std::isfinite(lengthSquared) && lengthSquared > 1e-12f) return q;
  engine::Log::Warning("Item '" + templateName + "' (id '" + id + "') has a rotation without a direction (" +
                       std::to_string(q.x) + ", " + std::to_string(q.y) + ", " + std::to_string(q.z) + ", " +
                       std::to_string(q.w) + "); it is placed without rotation");
  return engine::math::Identity();
}

}  // namespace

Stage::~Stage() = default;

void Stage::Initialize(Plexa::Flow* flow) {
  flow_ = flow;
  // The flow is stored first, so Flow() already returns it during OnInitialized.
  if (flow) flow->OnInitialized();
}

void Stage::Deserialize(const std::vector<uint8_t>* bytes, const InstantiateFunc& instantiate) {
  if (!bytes) throw LevelError(LevelError::Kind::Argument, "no level data was given");
  Deserialize(bytes->data(), bytes->size(), instantiate);
}

void Stage::Deserialize(const uint8_t* data, size_t size, const InstantiateFunc& instantiate) {
  // Null with a size of zero passes as a level without records, and the flow still gets
  // OnDeserialized.
  if (!data && size > 0) throw LevelError(LevelError::Kind::Argument, "no level data was given");
  const engine::CultureScope points(CustomCulture());
  LevelReader reader(data, size);
  long long record = 0;
  while (!reader.AtEnd()) {
    // Taken before the first field, so that a spawn failure reports where its record begins; a
    // read failure keeps the reader's own offset.
    const size_t start = reader.Position();
    engine::Vec3 position, scale;
    engine::Quat rotation;
    try {
      reader.ReadString(templateName_);
      reader.ReadString(id_);
      position = reader.ReadVec3();
      rotation = reader.ReadQuatXYZW();
      scale = reader.ReadVec3();
      reader.ReadString(payload_);
    } catch (const LevelError& e) {
      // Thrown again to add the record's index, counted from 0.
      throw LevelError(e.GetKind(), e.Reason(), e.Offset(), record);
    }
    try {
      SpawnItem(templateName_, id_, position, rotation, scale, payload_, instantiate);
    } catch (const std::exception& e) {
      throw LevelError(LevelError::Kind::Spawn, "item '" + templateName_ + "': " + e.what(),
                       static_cast<long long>(start), record);
    }
    ++record;
  }
  if (Plexa::Flow* flow = flow_.Get()) flow->OnDeserialized();
}

Item* Stage::SpawnItem(const std::string& templateName, const std::string& id, const engine::Vec3& position,
                       const engine::Quat& rotation, const engine::Vec3& scale, const std::string& itemData,
                       const InstantiateFunc& instantiate) {
  // Both checks come before the template is built, so a refused item creates nothing.
  LevelLimits::CheckItemCount(spawnedCount_ + 1);
  LevelLimits::CheckPlacement(position, scale);
  // Counts attempts, not living items: a spawn that fails below still uses up one of the allowed
  // number.
  ++spawnedCount_;
  Item* item = instantiate ? instantiate(templateName, GetTransform()) : nullptr;
  if (!item) throw std::runtime_error("the template '" + templateName + "' gave no item");
  item->GameObject().SetName(templateName);
  item->id_ = id;
  engine::Transform& t = item->GetTransform();
  t.SetLocalPositionAndRotation(position, UsableRotation(rotation, templateName, id));
  t.SetLocalScale(scale);
  // The name, id, transform and stage are set before the payload is read, so the item's
  // Deserialize can rely on them.
  item->stage_ = this;
  item->Deserialize(itemData);
  // Reached only when the payload was read without a throw. A repeated id replaces the earlier
  // entry, and an item without an id is not registered. The flow is told afterwards, so it can
  // already find the item by id.
  if (!id.empty()) itemDict_[id] = item;
  if (Plexa::Flow* flow = flow_.Get()) flow->OnItemSpawned(*item);
  if (isReady_) item->OnStageReady();
  return item;
}

void Stage::Ready() {
  isReady_ = true;
  if (Plexa::Flow* flow = flow_.Get()) flow->OnReady();
  // Items are told in child order, which is spawn order. A child spawned by
  // an OnStageReady is told by SpawnItem itself, so it is not told twice:
  // only the children present now are walked.
  std::vector<engine::Ref<Item>> items;
  for (engine::Transform* child : GetTransform().Children())
    if (Item* item = child->GameObject().GetComponent<Item>()) items.emplace_back(item);
  // Each Ref is asked again just before its call, so an item whose Ref has become null during an
  // earlier OnStageReady is skipped.
  for (auto& ref : items)
    if (Item* item = ref.Get()) item->OnStageReady();
}

Item* Stage::FindItemByID(std::string_view id) const {
  if (id.empty()) return nullptr;
  auto it = itemDict_.find(std::string(id));
  // A known id can still give null, when its Ref no longer holds an item.
  return it == itemDict_.end() ? nullptr : it->second.Get();
}

std::vector<uint8_t> Stage::Serialize() {
  const engine::CultureScope points(CustomCulture());
  std::vector<Item*> items;
  GameObject().GetComponentsInChildren<Item>(items);
  std::vector<uint8_t> out;
  LevelWriter writer(out);
  for (Item* item : items) {
    // Validation runs before anything is read from the item, so whatever it corrects is what gets
    // written.
    item->OnValidate();
    const engine::Transform& t = item->GetTransform();
    // SpawnItem names the object after its template, so the object's name serves as the template
    // name here; a renamed object is written under its new name.
    writer.WriteString(item->GameObject().Name());
    writer.WriteString(item->id_);
    writer.WriteVec3(t.LocalPosition());
    writer.WriteQuatXYZW(t.LocalRotation());
    writer.WriteVec3(t.LocalScale());
    writer.WriteString(item->Serialize());
  }
  return out;
}

void Stage::OnDestroy() {
  OnFailed.RemoveAllListeners();
  OnCompleted.RemoveAllListeners();
  if (Plexa::Flow* flow = flow_.Get()) {
    engine::Object& obj = flow->GameObject();
    // Cleared before the destruction, so Flow() gives null to code that runs during it; `obj` was
    // fetched beforehand for that reason.
    flow_.Reset();
    // A flow object already being destroyed is left alone, so it is not destroyed a second time.
    if (!obj.IsDestroying()) GetRuntime().DestroyImmediate(&obj);
  }
}

engine::Culture Stage::CustomCulture() {
  // Works on a copy of the current culture and changes only the separator; the callers'
  // CultureScope puts it in force.
  engine::Culture points = engine::Culture::Current();
  points.decimalSeparator = '.';
  return points;
}

}  // namespace Plexa
