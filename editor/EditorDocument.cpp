/*
 * Turns level source text into a list of items, applies undoable changes to that list and writes
 * it back as text. Reading parses the JSON, checks its outer shape and spawns each record on a
 * bench to learn its placement, while the record itself is kept for writing. Changes run on the
 * items first and enter the history afterwards. Whether the document is dirty comes from comparing
 * the history's step with the one noted at the last save, plus a flag for a starter level.
 */
#include "editor/EditorDocument.h"

#include <utility>

#include "editor/LevelBench.h"
#include "engine/core/Object.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Storage.h"
#include "stage/Item.h"
#include "stage/LevelSource.h"
#include "stage/PayloadReader.h"

namespace Ombrel::Editor {

namespace {

// As the level tool reads a source: its size and nesting (the source
// object, "items", one item and its payload).
constexpr engine::JsonLimits kSourceLimits{16u << 20, static_cast<int>(Plexa::PayloadReader::MaxDepth + 3)};

// A value in the source layout: ", " between entries, ": " after keys.
void Write(const Json& v, std::string& out) {
  // Objects and arrays are laid out here by recursion, because the library's compact dump puts no
  // spaces after commas and colons; it is used only for keys and plain values.
  if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [k, e] : v.items()) {
      if (!first) out += ", ";
      first = false;
      out += Json(k).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ": ";
      Write(e, out);
    }
    out += '}';
  } else if (v.is_array()) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      Write(v[i], out);
    }
    out += ']';
  } else {
    // With the replace handler, invalid UTF-8 in a string comes out as the replacement character;
    // the default handler would throw in the middle of writing.
    out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// The starter level: a floor of 10 by 20 units inside four walls, the
// player at the bottom, a chest on the right and the exit door at the top.
constexpr std::string_view kStarter = R"({
  "levelType": "main",
  "items": [
    {"template": "Ground", "id": "floor", "position": [-5, 0, -6], "payload": {"size": {"x": 10, "y": 20}}},
    {"template": "Player", "id": "player", "position": [0, 0, -3], "rotation": 0},
    {"template": "WallVertical", "position": [-4.5, 0, -6], "payload": {"size": 19}},
    {"template": "WallVertical", "position": [4.5, 0, -6], "payload": {"size": 19}},
    {"template": "WallHorizontal", "position": [0, 0, -5.5], "payload": {"size": 8}},
    {"template": "WallHorizontal", "position": [0, 0, 12.5], "payload": {"size": 8}},
    {"template": "Chest", "id": "chest_1", "position": [3, 0, 4], "payload": {"interactableData": {"interactCount": 1, "interactDuration": 1.5}, "coinsSpawned": 10, "coinsGained": 100}},
    {"template": "Door", "id": "exit", "position": [0, 0, 11]}
  ]
}
)";

}  // namespace

std::unique_ptr<EditorDocument> EditorDocument::FromText(std::string_view text, std::string_view name) {
  const std::string n(name);
  Json doc;
  try {
    doc = engine::JsonReader::ParseOrdered(text, kSourceLimits);
  } catch (const std::exception& e) {
    throw Error(n + ": not a level source: " + e.what());
  }
  if (!doc.is_object()) throw Error(n + ": the source must be a JSON object");
  for (const auto& [k, _] : doc.items())
    if (k != "levelType" && k != "items") throw Error(n + ": unknown key '" + k + "'");
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<EditorDocument> d(new EditorDocument());
  d->name_ = n;
  if (doc.contains("levelType")) {
    if (!doc["levelType"].is_string()) throw Error(n + ": \"levelType\" must be a string");
    d->levelType_ = doc["levelType"].get<std::string>();
  } else {
    // The member starts as "main", so a source without the key must clear it, or Text would add a
    // line the source never had.
    d->levelType_.clear();
  }
  if (!doc.contains("items") || !doc["items"].is_array()) throw Error(n + ": \"items\" must be an array");
  LevelBench bench;
  long long index = 0;
  for (Json& record : doc["items"]) {
    if (!record.is_object() || !record.contains("template") || !record["template"].is_string())
      throw Error(n + ": record " + std::to_string(index) + ": an item must be an object with a \"template\"");
    // The placement as the level tool reads it; an item it refuses for its
    // settings still has its place, one refused outright stands at the origin.
    engine::Vec3 position(0), scale(1);
    engine::Quat rotation = engine::math::Identity();
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Spawning works on a copy, so dropping the payload for the second attempt never touches the
      // record that is kept.
      Json probe = record;
      if (attempt == 1) probe.erase("payload");
      try {
        // When Spawn throws, none of the three values has been assigned yet, so they still hold
        // the defaults: origin, no turn, scale 1.
        const engine::Transform& t = bench.Spawn(probe, n, index).GetTransform();
        position = t.LocalPosition();
        rotation = t.LocalRotation();
        scale = t.LocalScale();
        break;
      } catch (const std::exception&) {
      }
    }
    // The record is moved out of the parsed document, which is not read for this item again. File
    // order is kept, so an item's index here is its index in "items".
    d->items_.push_back(EditorItem::FromRecord(std::move(record), position, rotation, scale));
    ++index;
  }
  return d;
}

std::unique_ptr<EditorDocument> EditorDocument::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    auto d = Starter(path.string());
    // Set although no file exists there yet, so that a plain Save() has somewhere to write.
    d->path_ = path;
    return d;
  }
  const auto text = engine::Storage::ReadAllText(path);
  if (!text) throw Error(path.string() + ": cannot read the file");
  auto d = FromText(*text, path.string());
  d->path_ = path;
  return d;
}

std::unique_ptr<EditorDocument> EditorDocument::Starter(std::string_view name) {
  auto d = FromText(kStarter, name);
  // A fresh history alone would count as clean, so this flag keeps the level dirty until a save
  // succeeds, even if every edit is undone.
  d->startedDirty_ = true;
  return d;
}

long long EditorDocument::IndexOf(std::string_view id) const {
  if (id.empty()) return -1;
  // With duplicate ids the earliest item in the file wins.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Id() == id) return static_cast<long long>(i);
  return -1;
}

std::string EditorDocument::Text() const {
  std::string text = "{\n";
  if (!levelType_.empty()) {
    text += "  \"levelType\": ";
    Write(Json(levelType_), text);
    text += ",\n";
  }
  text += "  \"items\": [";
  for (size_t i = 0; i < items_.size(); ++i) {
    // The separator goes before each item, so the last one gets no trailing comma. With no items
    // the array closes on its own line as "items": [].
    text += i ? ",\n    " : "\n    ";
    Write(items_[i].Record(), text);
  }
  text += items_.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

bool EditorDocument::Save(const std::filesystem::path& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "the level has no file to be saved to";
    return false;
  }
  // The document's state changes only after the write succeeded; a failed one leaves the path, the
  // dirty state and the listeners alone.
  if (!engine::Storage::WriteAllText(path, Text(), error)) return false;
  path_ = path;
  startedDirty_ = false;
  // Remembers which step the file now matches, without clearing the history, so undo still works
  // after a save and makes the document dirty.
  savedStamp_ = history_.StepStamp();
  onChanged.Invoke();
  return true;
}

bool EditorDocument::IsDirty() const { return startedDirty_ || history_.StepStamp() != savedStamp_; }

void EditorDocument::Apply(ItemChange change) {
  // Do comes before Record: if it throws on a bad index, nothing enters the history and no
  // listener is called. Record then takes the change over by move, so it cannot be used
  // afterwards.
  change.Do(items_);
  history_.Record(std::move(change));
  onChanged.Invoke();
}

void EditorDocument::BeginGroup(std::string_view label) { history_.BeginGroup(label); }

void EditorDocument::EndGroup() { history_.EndGroup(); }

bool EditorDocument::Undo() {
  // The history edits the items in place; listeners hear of it only when a step was really taken.
  if (!history_.Undo(items_)) return false;
  onChanged.Invoke();
  return true;
}

bool EditorDocument::Redo() {
  if (!history_.Redo(items_)) return false;
  onChanged.Invoke();
  return true;
}

}  // namespace Ombrel::Editor
