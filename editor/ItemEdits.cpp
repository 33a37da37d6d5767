/*
 * Applies editing commands to a document's items, each as a checked change. A command builds a
 * changed copy of an item and has it spawned on a LevelBench or held against the placement limits;
 * after that it hands doc.Apply an ItemChange that pairs item indices with old and new items. A
 * refusal returns an EditResult with the reason and the field at fault, before Apply is reached.
 * Commands on several items gather their changes first, so one bad item refuses the whole command.
 * Edits of payload arrays (routes, beams, sweeps) share EditArrays, which gives a small lambda
 * complete arrays to change and does the checking around it.
 */
#include "editor/ItemEdits.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "editor/EditorDocument.h"
#include "editor/LevelBench.h"
#include "engine/core/Object.h"
#include "items/Laser.h"
#include "items/SurveillanceCamera.h"
#include "actors/Waypoints.h"
#include "stage/Item.h"
#include "stage/LevelLimits.h"
#include "stage/LevelSource.h"

namespace Ombrel::Editor {

namespace {

using engine::Vec3;

// The keys come out in the order of the Columns() tuple. Callers pick them by position (the points
// of a route are [0], its waits [1], its facings [2]), so reordering the columns of a
// DataSerialized changes what the edits below write to.
template <class Tuple, size_t... I>
std::vector<std::string> KeysOf(const Tuple& t, std::index_sequence<I...>) {
  return {std::string(std::get<I>(t).key)...};
}
template <class Serialized>
std::vector<std::string> ColumnKeys() {
  constexpr auto columns = Serialized::Columns();
  return KeysOf(columns, std::make_index_sequence<std::tuple_size_v<decltype(columns)>>());
}

// The Error is built just for its text and is not thrown: it joins the document's name and the
// item's index to the reason.
EditResult Refuse(const EditorDocument& doc, long long index, const std::string& reason, std::string field) {
  return {false, Plexa::LevelSource::Error(doc.Name(), index, reason).what(), std::move(field)};
}

// `candidate` as item `index` of `doc`, read by the level tool through its
// template.
EditResult Check(const EditorDocument& doc, size_t index, const EditorItem& candidate, std::string field) {
  try {
    // The spawned item is not kept; the check is passed when Spawn does not throw. `index` may be
    // one past the document's last item or more, since Place and Paste check items that are still
    // to be added.
    LevelBench bench;
    bench.Spawn(candidate.Record(), doc.Name(), static_cast<long long>(index));
  } catch (const std::exception& e) {
    // The text of the exception goes out as it stands. CheckPlacement below goes through Refuse
    // instead, because the limits are given neither the document nor the index to name.
    return {false, e.what(), std::move(field)};
  }
  // A default EditResult is the success value; callers test it with `!r`.
  return {};
}

// A change of placement only: the level tool's limits on it (the rest of
// the item was read before).
EditResult CheckPlacement(const EditorDocument& doc, size_t index, const EditorItem& candidate, std::string field) {
  try {
    Plexa::LevelLimits::CheckPlacement(candidate.Position(), candidate.Scale());
  } catch (const std::exception& e) {
    return Refuse(doc, static_cast<long long>(index), e.what(), std::move(field));
  }
  return {};
}

EditResult OutOfRange(const EditorDocument& doc, size_t index) {
  return {false, doc.Name() + ": there is no item " + std::to_string(index), ""};
}

// The same index stands in both lists, so the new item takes the old one's place and the indices
// of the other items stay as they are.
ItemChange Replace(std::string label, size_t index, const EditorItem& before, const EditorItem& after) {
  ItemChange c;
  c.label = std::move(label);
  c.removed.emplace_back(index, before);
  c.inserted.emplace_back(index, after);
  return c;
}

// The item's payload as its template reads it: the source's keys over the
// template's settings.
Json Effective(LevelBench& bench, const EditorDocument& doc, size_t index) {
  // Spawn throws for an item that cannot be read, so callers run this inside a try or where the
  // item is known to load.
  Plexa::Item& item = bench.Spawn(doc.At(index).Record(), doc.Name(), static_cast<long long>(index));
  const std::string text = item.Serialize();
  // An item with nothing to serialize gives an empty object, since parsing an empty text would
  // throw.
  return text.empty() ? Json::object() : Json::parse(text);
}

// `payload`'s keys in the order of `order` (the item's own order), others
// after them as they stand.
Json Ordered(const Json& payload, const Json& order) {
  // `order` gives the sequence but adds no keys. With payload keys b, x, a and order a, b, c, the
  // keys go in as a, b, x; c stays out, so a setting left to the template is not written into the
  // source.
  Json out = Json::object();
  for (const auto& [k, _] : order.items())
    if (payload.contains(k)) out[k] = payload[k];
  for (const auto& [k, v] : payload.items())
    if (!out.contains(k)) out[k] = v;
  return out;
}

Json PointJson(const engine::Vec3& p) {
  // x, y and z are all written, even when the point it was computed from left one out.
  return Json{{"x", EditorItem::Number(p.x)}, {"y", EditorItem::Number(p.y)}, {"z", EditorItem::Number(p.z)}};
}

// The type is tested first because get<float>() throws on a value that is not a number.
float ToFloat(const Json& v, float fallback) { return v.is_number() ? v.get<float>() : fallback; }

// The source's payload with the arrays `keys` given in full (from the
// template's settings where the source leaves them out), handed to `edit`;
// then checked and applied as one step. `edit` returns false (with the
// reason) for an entry that is not there.
template <class Fn>
EditResult EditArrays(EditorDocument& doc, size_t index, const std::vector<std::string>& keys, const char* label,
                      const std::string& field, Fn edit) {
  if (index >= doc.Count()) return OutOfRange(doc, index);
  const EditorItem& before = doc.At(index);
  Json payload, effective;
  try {
    LevelBench bench;
    // Needed twice: for the arrays the source leaves out, and for the key order of the result.
    effective = Effective(bench, doc, index);
  } catch (const std::exception& e) {
    return {false, e.what(), field};
  }
  payload = before.Payload();
  std::vector<Json*> arrays;
  for (const std::string& k : keys) {
    if (!payload.contains(k)) {
      if (!effective.contains(k) || !effective[k].is_array())
        return Refuse(doc, static_cast<long long>(index), "the item has no \"" + k + "\"", field);
      // The whole array is copied, not just the entry being edited. Moving one point of a route
      // that uses its template's points therefore writes all of its points into the source.
      payload[k] = effective[k];
    }
    if (!payload[k].is_array())
      return Refuse(doc, static_cast<long long>(index), "\"" + k + "\" must be an array", field);
  }
  // The pointers are taken in a second loop, once every key is present: adding a key to a JSON
  // object that stores its members in a vector can move the values already there and leave earlier
  // pointers dangling.
  for (const std::string& k : keys) arrays.push_back(&payload[k]);
  std::string why;
  // `edit` works on a local copy, so an edit that gives up halfway leaves the document as it was.
  if (!edit(arrays, why)) return Refuse(doc, static_cast<long long>(index), why, field);
  const EditorItem after = before.WithPayload(Ordered(payload, effective));
  // The item is spawned whole, so its reader sees the edited arrays together with the rest of the
  // payload.
  if (EditResult r = Check(doc, index, after, field); !r) return r;
  doc.Apply(Replace(label, index, before, after));
  return {};
}

// A route's points moved by `delta` (they are world positions, not the item's).
EditorItem ShiftRoute(LevelBench& bench, const EditorDocument& doc, size_t index, const EditorItem& item,
                      const engine::Vec3& delta) {
  // The item as it stands in the document is spawned, to learn its type and its template's points.
  // `item` is the copy that already has the new position, and the result is built on that one.
  Plexa::Item& spawned = bench.Spawn(doc.At(index).Record(), doc.Name(), static_cast<long long>(index));
  if (!dynamic_cast<Items::Waypoints*>(&spawned)) return item;
  const std::string pointsKey = ColumnKeys<Items::Waypoints::DataSerialized>()[0];
  Json payload = item.Payload();
  // A route without points of its own takes its template's, and those are world positions that
  // would stay behind when the item moves. They have to be in the payload before they can be
  // shifted.
  if (!payload.contains(pointsKey)) {
    const std::string text = spawned.Serialize();
    payload = Ordered(payload, text.empty() ? Json::object() : Json::parse(text));
    payload[pointsKey] = Json::parse(text)[pointsKey];
  }
  // A missing or non-numeric axis counts as 0: {x:1, z:2} moved by (2, 0, 0) becomes {x:3, y:0,
  // z:2}. value() throws on a point that is not an object; MoveTo catches that and refuses the
  // move.
  for (Json& p : payload[pointsKey])
    p = PointJson(engine::Vec3(ToFloat(p.value("x", Json(0)), 0), ToFloat(p.value("y", Json(0)), 0),
                               ToFloat(p.value("z", Json(0)), 0)) +
                  delta);
  return item.WithPayload(payload);
}

bool IsWaypoints(LevelBench& bench, const EditorItem& item) {
  // The type is told from the template alone, without reading the payload. If Instantiate gives
  // null, the cast gives null as well and the answer is false.
  return dynamic_cast<Items::Waypoints*>(bench.Instantiate(item.TemplateName())) != nullptr;
}

// What a new item of `templateName` starts from when its template does not
// take it without settings: a route of two points around it, a camera
// sweeping 45 degrees either way, else its template's own settings.
Json StartingPayload(LevelBench& bench, std::string_view templateName, const engine::Vec3& at) {
  Plexa::Item* bare = bench.Instantiate(templateName);
  // An empty object tells Place that there is nothing to try, and it then reports its first
  // refusal.
  if (!bare) return Json::object();
  if (dynamic_cast<Items::Waypoints*>(bare)) {
    const auto k = ColumnKeys<Items::Waypoints::DataSerialized>();
    // The points are world positions, so they are built from `at`: placed at (3, 0, 1), the route
    // runs from there to (5, 0, 1). The waits and facings need one entry for each point.
    return Json{{k[0], Json::array({PointJson(at), PointJson(at + engine::Vec3(2, 0, 0))})},
                {k[1], Json::array({1, 1})},
                {k[2], Json::array({90, 270})}};
  }
  if (dynamic_cast<Items::SurveillanceCamera*>(bare)) {
    const auto k = ColumnKeys<Items::SurveillanceCamera::DataSerialized>();
    // The columns are degree, turn duration and wait duration: turn to -45 in 1.5 and wait 1, then
    // the same to 45.
    return Json{{k[0], Json::array({-45, 45})}, {k[1], Json::array({1.5, 1.5})}, {k[2], Json::array({1, 1})}};
  }
  const std::string text = bare->Serialize();
  return text.empty() ? Json::object() : Json::parse(text);
}

std::string Unique(const std::set<std::string>& taken, const std::string& id) {
  // An empty id is handed back unchanged, so items without an id stay without one.
  if (id.empty() || !taken.count(id)) return id;
  // Counts from 2 to the first free name: with "cam" and "cam_2" taken, "cam" becomes "cam_3".
  // `taken` is finite, so the loop ends.
  for (int n = 2;; ++n) {
    std::string candidate = id + "_" + std::to_string(n);
    if (!taken.count(candidate)) return candidate;
  }
}

// Every string in `v` that is a key of `renamed` becomes its new name.
void Rename(Json& v, const std::map<std::string, std::string>& renamed) {
  // The whole string has to match; an id inside a longer text is left alone. Each string is looked
  // up once, so a new name that is itself a key of `renamed` is not renamed again.
  if (v.is_string()) {
    if (const auto it = renamed.find(v.get<std::string>()); it != renamed.end()) v = it->second;
  } else if (v.is_structured()) {
    // Iterating over an object yields its values, so its keys are not renamed.
    for (Json& e : v) Rename(e, renamed);
  }
}

// A payload path: keys and [indices].
struct PathPart {
  // One step of a path is either a key with index -1, or an index from 0 up with an empty key.
  // SetPayloadValue tells them apart by the sign of the index.
  std::string key;
  long long index = -1;
};
// Splits "points[2].x" into the key "points", the index 2 and the key "x". On false, `out` may
// already hold some of the parts.
bool ParsePath(std::string_view path, std::vector<PathPart>& out) {
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '[') {
      const size_t close = path.find(']', i);
      // Refuses a bracket that is not closed, and "[]".
      if (close == std::string_view::npos || close == i + 1) return false;
      long long n = 0;
      for (size_t j = i + 1; j < close; ++j) {
        if (path[j] < '0' || path[j] > '9') return false;
        n = n * 10 + (path[j] - '0');
      }
      out.push_back({"", n});
      i = close + 1;
      if (i < path.size() && path[i] == '.') ++i;
    } else {
      size_t end = path.find_first_of(".[", i);
      if (end == std::string_view::npos) end = path.size();
      // An empty key: the path starts with a dot or has two in a row.
      if (end == i) return false;
      out.push_back({std::string(path.substr(i, end - i)), -1});
      i = end;
      if (i < path.size() && path[i] == '.') ++i;
    }
  }
  // The payload is an object, so the path has to start with a key. SetPayloadValue relies on this
  // when it reads parts.front().key.
  return !out.empty() && out.front().index < 0;
}

}  // namespace

EditResult ItemEdits::Place(EditorDocument& doc, std::string_view templateName, const engine::Vec3& position,
                            float yaw, size_t* inserted) {
  // New items go at the end, so the indices of the existing ones do not change.
  const size_t index = doc.Count();
  EditorItem item = EditorItem::Make(templateName, position, yaw);
  // The item is first tried without settings. Only if that is refused does it get a starting
  // payload and a second try, so a template that loads bare adds nothing to the source.
  if (EditResult r = Check(doc, index, item, "template"); !r) {
    Json start;
    {
      LevelBench bench;
      start = StartingPayload(bench, templateName, position);
    }
    if (start.empty()) return r;
    item = item.WithPayload(start);
    if (EditResult again = Check(doc, index, item, "payload"); !again) return again;
  }
  ItemChange c;
  c.label = "Place " + std::string(templateName);
  c.inserted.emplace_back(index, item);
  doc.Apply(std::move(c));
  // Written on success only; after a refusal the caller's value is unchanged.
  if (inserted) *inserted = index;
  return {};
}

namespace {
// Each item to its new place in one step; a route's points go along.
EditResult MoveTo(EditorDocument& doc, const std::map<size_t, Vec3>& targets) {
  // The map is sorted by index, so checking its last key covers the others.
  if (!targets.empty() && targets.rbegin()->first >= doc.Count()) return OutOfRange(doc, targets.rbegin()->first);
  ItemChange c;
  c.label = "Move";
  LevelBench bench;
  for (const auto& [i, position] : targets) {
    const EditorItem& before = doc.At(i);
    // An item already in its place adds nothing to the change.
    if (position == before.Position()) continue;
    EditorItem after = before.WithPosition(position);
    if (EditResult r = CheckPlacement(doc, i, after, "position"); !r) return r;
    if (IsWaypoints(bench, before)) {
      try {
        // The route's points shift by the distance the item itself travels, so the route keeps its
        // shape and its offset from the item.
        after = ShiftRoute(bench, doc, i, after, position - before.Position());
      } catch (const std::exception& e) {
        return {false, e.what(), "payload"};
      }
      // Only a route's payload changes in a move, so only a route needs the full check on top of
      // the placement limits.
      if (EditResult r = Check(doc, i, after, "payload"); !r) return r;
    }
    c.removed.emplace_back(i, before);
    c.inserted.emplace_back(i, after);
  }
  // Nothing moved: this is a success, but no empty change is applied.
  if (c.removed.empty()) return {};
  doc.Apply(std::move(c));
  return {};
}
}  // namespace

EditResult ItemEdits::Move(EditorDocument& doc, const std::vector<size_t>& items, const engine::Vec3& delta) {
  // The map holds one target for each item, worked out from its position before the move. An item
  // listed twice is moved by `delta` once, not twice.
  std::map<size_t, Vec3> targets;
  for (size_t i : items) {
    if (i >= doc.Count()) return OutOfRange(doc, i);
    targets[i] = doc.At(i).Position() + delta;
  }
  return MoveTo(doc, targets);
}

EditResult ItemEdits::SetPosition(EditorDocument& doc, size_t item, const engine::Vec3& position) {
  return MoveTo(doc, {{item, position}});
}

EditResult ItemEdits::SetYaw(EditorDocument& doc, size_t item, float yaw) {
  if (item >= doc.Count()) return OutOfRange(doc, item);
  const EditorItem& before = doc.At(item);
  const EditorItem after = before.WithYaw(yaw);
  // CheckPlacement passes on only the position and scale, so it cannot notice a yaw that is
  // infinite or not a number. Such a yaw goes through the full check, which reads the whole
  // record.
  if (EditResult r = std::isfinite(yaw) ? CheckPlacement(doc, item, after, "rotation")
                                        : Check(doc, item, after, "rotation");
      !r)
    return r;
  doc.Apply(Replace("Rotate", item, before, after));
  return {};
}

EditResult ItemEdits::SetScale(EditorDocument& doc, size_t item, const engine::Vec3& scale) {
  if (item >= doc.Count()) return OutOfRange(doc, item);
  const EditorItem& before = doc.At(item);
  const EditorItem after = before.WithScale(scale);
  if (EditResult r = CheckPlacement(doc, item, after, "scale"); !r) return r;
  doc.Apply(Replace("Scale", item, before, after));
  return {};
}

EditResult ItemEdits::Delete(EditorDocument& doc, const std::vector<size_t>& items) {
  // The set drops repeated indices, which would otherwise remove the same item twice, and its last
  // element is the largest, so one comparison checks the range.
  std::set<size_t> unique(items.begin(), items.end());
  if (!unique.empty() && *unique.rbegin() >= doc.Count()) return OutOfRange(doc, *unique.rbegin());
  if (unique.empty()) return {};
  ItemChange c;
  c.label = unique.size() == 1 ? "Delete " + doc.At(*unique.begin()).TemplateName() : "Delete";
  for (size_t i : unique) c.removed.emplace_back(i, doc.At(i));
  doc.Apply(std::move(c));
  return {};
}

EditResult ItemEdits::Paste(EditorDocument& doc, const std::vector<EditorItem>& items, const engine::Vec3& offset,
                            std::vector<size_t>* inserted) {
  if (items.empty()) return {};
  std::set<std::string> taken;
  for (const EditorItem& i : doc.Items())
    if (!i.Id().empty()) taken.insert(i.Id());
  std::map<std::string, std::string> renamed;
  // New ids are settled before any item is built, because a pasted item may refer to one further
  // down the list. If the document holds "r1" and a guard is pasted with its route "r1", the route
  // becomes "r1_2" and the pasted guard follows it. References to items outside the paste keep
  // their ids.
  for (const EditorItem& i : items) {
    const std::string id = Unique(taken, i.Id());
    if (!id.empty()) taken.insert(id);
    if (id != i.Id()) renamed[i.Id()] = id;
  }
  ItemChange c;
  c.label = items.size() == 1 ? "Paste " + items.front().TemplateName() : "Paste";
  LevelBench bench;
  size_t index = doc.Count();
  for (const EditorItem& i : items) {
    EditorItem after = i.WithPosition(i.Position() + offset);
    if (const auto it = renamed.find(i.Id()); it != renamed.end()) after = after.WithId(it->second);
    Json payload = after.Payload();
    Rename(payload, renamed);
    after = after.WithPayload(payload);
    if (IsWaypoints(bench, after)) {
      const std::string pointsKey = ColumnKeys<Items::Waypoints::DataSerialized>()[0];
      if (payload.contains(pointsKey) && payload[pointsKey].is_array()) {
        for (Json& p : payload[pointsKey])
          if (p.is_object())
            p = PointJson(engine::Vec3(ToFloat(p.value("x", Json(0)), 0), ToFloat(p.value("y", Json(0)), 0),
                                       ToFloat(p.value("z", Json(0)), 0)) +
                          offset);
        after = after.WithPayload(payload);
      }
    }
    // Each item is checked under the index it will have, counting up from the document's present
    // size. The first refusal drops the whole paste.
    if (EditResult r = Check(doc, index, after, ""); !r) return r;
    c.inserted.emplace_back(index++, after);
  }
  // Filled before Apply, because `c` is moved from there.
  if (inserted) {
    inserted->clear();
    for (const auto& [i, _] : c.inserted) inserted->push_back(i);
  }
  doc.Apply(std::move(c));
  return {};
}

EditResult ItemEdits::SetId(EditorDocument& doc, size_t item, std::string_view id) {
  if (item >= doc.Count()) return OutOfRange(doc, item);
  const EditorItem& before = doc.At(item);
  // Has to come before the search below, which would find the item itself and call its id taken.
  if (before.Id() == id) return {};
  const long long other = doc.IndexOf(id);
  if (other >= 0)
    return Refuse(doc, static_cast<long long>(item),
                  "the id '" + std::string(id) + "' is taken by record " + std::to_string(other), "id");
  const EditorItem after = before.WithId(id);
  if (EditResult r = Check(doc, item, after, "id"); !r) return r;
  ItemChange c;
  c.label = "Rename";
  c.removed.emplace_back(item, before);
  c.inserted.emplace_back(item, after);
  // What referred to the old id (a guard's route) follows it.
  if (!before.Id().empty() && !id.empty()) {
    // Reached only when both the old and the new id are non-empty. Giving an item its first id, or
    // clearing its id, leaves the payloads of other items alone.
    const std::map<std::string, std::string> renamed{{before.Id(), std::string(id)}};
    ItemChange refs;
    for (size_t i = 0; i < doc.Count(); ++i) {
      // The renamed item is already in `c`; a second entry for it here would put back its old id.
      if (i == item) continue;
      Json payload = doc.At(i).Payload();
      Rename(payload, renamed);
      if (payload == doc.At(i).Payload()) continue;
      refs.removed.emplace_back(i, doc.At(i));
      refs.inserted.emplace_back(i, doc.At(i).WithPayload(payload));
    }
    // `refs` was gathered from the document before the rename. Its indices still hold after the
    // first Apply because that one replaces an item in place.
    doc.BeginGroup("Rename");
    doc.Apply(std::move(c));
    if (!refs.removed.empty()) doc.Apply(std::move(refs));
    doc.EndGroup();
    return {};
  }
  doc.Apply(std::move(c));
  return {};
}

EditResult ItemEdits::SetPayloadValue(EditorDocument& doc, size_t item, std::string_view path, const Json& value) {
  if (item >= doc.Count()) return OutOfRange(doc, item);
  const std::string field = "payload." + std::string(path);
  std::vector<PathPart> parts;
  if (!ParsePath(path, parts))
    return Refuse(doc, static_cast<long long>(item), "'" + std::string(path) + "' is no payload key", field);
  const EditorItem& before = doc.At(item);
  Json effective;
  try {
    LevelBench bench;
    effective = Effective(bench, doc, item);
  } catch (const std::exception& e) {
    return {false, e.what(), field};
  }
  Json payload = before.Payload();
  const std::string& top = parts.front().key;
  // The whole top-level value is copied from the effective payload before one part of it is set.
  // For "points[1].x" on a source without points, the full array is copied and then one number
  // changed; without the copy there would be no entry 1 to set.
  if (!payload.contains(top) && effective.contains(top)) payload[top] = effective[top];
  Json* at = &payload;
  for (size_t p = 0; p < parts.size(); ++p) {
    const PathPart& part = parts[p];
    if (part.index >= 0) {
      // An index has to exist already; setting a value does not lengthen an array.
      if (!at->is_array() || static_cast<size_t>(part.index) >= at->size())
        return Refuse(doc, static_cast<long long>(item),
                      "payload key '" + std::string(path) + "' has no entry " + std::to_string(part.index), field);
      at = &(*at)[static_cast<size_t>(part.index)];
    } else {
      // A missing key arrives here as null and becomes an object, so "a.b" on an empty payload
      // gives {"a": {"b": value}}.
      if (!at->is_object()) *at = Json::object();
      at = &(*at)[part.key];
    }
  }
  *at = value;
  const EditorItem after = before.WithPayload(Ordered(payload, effective));
  // Setting the value that is already there succeeds without adding a change.
  if (after == before) return {};
  if (EditResult r = Check(doc, item, after, field); !r) return r;
  doc.Apply(Replace("Set " + std::string(path), item, before, after));
  return {};
}

EditResult ItemEdits::SetRoutePoint(EditorDocument& doc, size_t item, size_t k, const engine::Vec3& point) {
  return EditArrays(doc, item, ColumnKeys<Items::Waypoints::DataSerialized>(), "Move route point",
                    "payload.points", [&](std::vector<Json*>& a, std::string& why) {
                      // The comma expression stores the reason and then returns false. `a` follows
                      // the column order: a[0] points, a[1] waits, a[2] facings.
                      if (k >= a[0]->size()) return why = "the route has no point " + std::to_string(k), false;
                      (*a[0])[k] = PointJson(point);
                      return true;
                    });
}

EditResult ItemEdits::SetRouteWait(EditorDocument& doc, size_t item, size_t k, float seconds) {
  return EditArrays(doc, item, ColumnKeys<Items::Waypoints::DataSerialized>(), "Set route wait",
                    "payload.waitDuration", [&](std::vector<Json*>& a, std::string& why) {
                      if (k >= a[1]->size()) return why = "the route has no point " + std::to_string(k), false;
                      (*a[1])[k] = EditorItem::Number(seconds);
                      return true;
                    });
}

EditResult ItemEdits::SetRouteFacing(EditorDocument& doc, size_t item, size_t k, float yaw) {
  return EditArrays(doc, item, ColumnKeys<Items::Waypoints::DataSerialized>(), "Set route facing",
                    "payload.rotationInDegree", [&](std::vector<Json*>& a, std::string& why) {
                      if (k >= a[2]->size()) return why = "the route has no point " + std::to_string(k), false;
                      (*a[2])[k] = EditorItem::Number(yaw);
                      return true;
                    });
}

EditResult ItemEdits::InsertRoutePoint(EditorDocument& doc, size_t item, size_t k, const engine::Vec3& point,
                                       float wait, float facing) {
  return EditArrays(doc, item, ColumnKeys<Items::Waypoints::DataSerialized>(), "Add route point", "payload.points",
                    [&](std::vector<Json*>& a, std::string& why) {
                      const size_t n = a[0]->size();
                      // k may equal n, which adds the point at the end.
                      if (k > n) return why = "the route has no point " + std::to_string(k), false;
                      // Waits and facings may be shorter than the points. They are filled up with
                      // 0 so that position k exists and the entries stay lined up: with 3 points
                      // and waits [1], inserting a wait of 2 at 3 gives [1, 0, 0, 2]. A longer
                      // column keeps its extra entries. get_ref would throw on anything but an
                      // array, which EditArrays has ruled out.
                      a[1]->get_ref<Json::array_t&>().resize(std::max(a[1]->size(), n), Json(0));
                      a[2]->get_ref<Json::array_t&>().resize(std::max(a[2]->size(), n), Json(0));
                      auto& points = a[0]->get_ref<Json::array_t&>();
                      auto& waits = a[1]->get_ref<Json::array_t&>();
                      auto& facings = a[2]->get_ref<Json::array_t&>();
                      points.insert(points.begin() + static_cast<long>(k), PointJson(point));
                      waits.insert(waits.begin() + static_cast<long>(k), EditorItem::Number(wait));
                      facings.insert(facings.begin() + static_cast<long>(k), EditorItem::Number(facing));
                      return true;
                    });
}

EditResult ItemEdits::RemoveRoutePoint(EditorDocument& doc, size_t item, size_t k) {
  return EditArrays(doc, item, ColumnKeys<Items::Waypoints::DataSerialized>(), "Remove route point",
                    "payload.points", [&](std::vector<Json*>& a, std::string& why) {
                      if (k >= a[0]->size()) return why = "the route has no point " + std::to_string(k), false;
                      // Entry k goes from each column that has one, so later points keep their own
                      // wait and facing. A column too short to reach k is skipped, as erase throws
                      // past the end.
                      for (Json* column : a)
                        if (k < column->size()) column->erase(k);
                      return true;
                    });
}

EditResult ItemEdits::SetBeamTiming(EditorDocument& doc, size_t item, size_t beam, const BeamTiming& timing) {
  return EditArrays(doc, item, ColumnKeys<Items::Laser::DataSerialized>(), "Set beam timing", "payload",
                    [&](std::vector<Json*>& a, std::string& why) {
                      // The beam has to be present in every column before the first one is
                      // written. The columns are start delay, duration, interval and always-on, in
                      // that order.
                      for (Json* column : a)
                        if (beam >= column->size()) return why = "the laser has no beam " + std::to_string(beam), false;
                      (*a[0])[beam] = EditorItem::Number(timing.startDelay);
                      (*a[1])[beam] = EditorItem::Number(timing.duration);
                      (*a[2])[beam] = EditorItem::Number(timing.interval);
                      (*a[3])[beam] = timing.alwaysOn;
                      return true;
                    });
}

EditResult ItemEdits::SetSweepStep(EditorDocument& doc, size_t item, size_t k, const SweepStep& step) {
  return EditArrays(doc, item, ColumnKeys<Items::SurveillanceCamera::DataSerialized>(), "Set sweep step", "payload",
                    [&](std::vector<Json*>& a, std::string& why) {
                      // As with beams, step k has to exist in each column; a camera whose columns
                      // differ in length can be edited only up to the shortest.
                      for (Json* column : a)
                        if (k >= column->size()) return why = "the camera has no step " + std::to_string(k), false;
                      (*a[0])[k] = EditorItem::Number(step.degree);
                      (*a[1])[k] = EditorItem::Number(step.turnDuration);
                      (*a[2])[k] = EditorItem::Number(step.waitDuration);
                      return true;
                    });
}

EditResult ItemEdits::InsertSweepStep(EditorDocument& doc, size_t item, size_t k, const SweepStep& step) {
  return EditArrays(doc, item, ColumnKeys<Items::SurveillanceCamera::DataSerialized>(), "Add sweep step", "payload",
                    [&](std::vector<Json*>& a, std::string& why) {
                      const size_t n = a[0]->size();
                      if (k > n) return why = "the camera has no step " + std::to_string(k), false;
                      // In column order: degree, turn duration, wait duration. The loop stops at 3
                      // so that it does not read past this array.
                      const float values[3] = {step.degree, step.turnDuration, step.waitDuration};
                      for (size_t c = 0; c < a.size() && c < 3; ++c) {
                        auto& column = a[c]->get_ref<Json::array_t&>();
                        // Short columns are filled with 0 up to the number of degrees, so the new
                        // step lands at the same k in each.
                        column.resize(std::max(column.size(), n), Json(0));
                        column.insert(column.begin() + static_cast<long>(k), EditorItem::Number(values[c]));
                      }
                      return true;
                    });
}

EditResult ItemEdits::RemoveSweepStep(EditorDocument& doc, size_t item, size_t k) {
  return EditArrays(doc, item, ColumnKeys<Items::SurveillanceCamera::DataSerialized>(), "Remove sweep step",
                    "payload", [&](std::vector<Json*>& a, std::string& why) {
                      // The number of degrees decides how many steps there are; the other columns
                      // may be shorter.
                      if (k >= a[0]->size()) return why = "the camera has no step " + std::to_string(k), false;
                      for (Json* column : a)
                        if (k < column->size()) column->erase(k);
                      return true;
                    });
}

Json ItemEdits::EffectivePayload(const EditorDocument& doc, size_t item) {
  // Null means there is no such item or it cannot be read, while an item without settings gives an
  // empty object. Callers can tell the two apart.
  if (item >= doc.Count()) return nullptr;
  try {
    LevelBench bench;
    return Effective(bench, doc, item);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace Ombrel::Editor
