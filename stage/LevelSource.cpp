/*
 * Turns JSON level source into level file bytes and back, with a Stage in the middle of both
 * directions. Compile parses and checks the source, spawns its items into the stage one by one,
 * compares each payload's keys with what the item writes back, and returns the stage's own
 * serialization. Dump loads the bytes into the stage and renders the items it finds there as JSON
 * text. Both need a stage without items and do not clear it afterwards. ToFloat and Number are
 * counterparts that leave values JSON has no number for to FloatText.
 */
#include "stage/LevelSource.h"
#include "engine/core/FloatChars.h"

#include "engine/storage/JsonReader.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "stage/FloatText.h"
#include "stage/Item.h"
#include "stage/LevelError.h"
#include "stage/LevelLimits.h"
#include "stage/PayloadReader.h"

namespace Plexa {
namespace {

using ordered_json = nlohmann::ordered_json;

// Keeps error messages short: text over 60 bytes is cut to 57 plus "...", so the result is at most
// 60.
std::string Describe(const ordered_json& v) {
  std::string s = v.dump();
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Levels nest no deeper than this: the source object, "items", one item and
// its payload with the payload's own limit.
constexpr size_t kMaxSourceDepth = PayloadReader::MaxDepth + 3;
// 16 MiB: 16 shifted left by 20 is 16777216 bytes.
constexpr size_t kMaxSourceBytes = 16u << 20;

float ToFloat(const ordered_json& v, const char* what) {
  // A string that names no non-finite value falls through to the number check below and is refused
  // there.
  if (v.is_string())
    if (const auto named = FloatText::ParseNonFinite(v.get_ref<const std::string&>())) return *named;
  if (!v.is_number()) throw std::runtime_error(std::string(what) + " must be a number, not " + Describe(v));
  const auto f = FloatText::FromDouble(v.get<double>());
  if (!f) throw std::runtime_error(std::string(what) + " is out of range");
  return *f;
}

// The fallback fills only keys left out of the object form: a scale of {"y": 2} over (1, 1, 1)
// gives (1, 2, 1). An array must be complete.
engine::Vec3 ToVec3(const ordered_json& v, const char* what, engine::Vec3 fallback) {
  if (v.is_array()) {
    if (v.size() != 3) throw std::runtime_error(std::string(what) + " must have 3 numbers");
    return {ToFloat(v[0], what), ToFloat(v[1], what), ToFloat(v[2], what)};
  }
  if (v.is_object()) {
    for (const auto& [k, _] : v.items())
      if (k != "x" && k != "y" && k != "z") throw std::runtime_error(std::string(what) + " has an unknown key '" + k + "'");
    engine::Vec3 out = fallback;
    if (v.contains("x")) out.x = ToFloat(v["x"], what);
    if (v.contains("y")) out.y = ToFloat(v["y"], what);
    if (v.contains("z")) out.z = ToFloat(v["z"], what);
    return out;
  }
  throw std::runtime_error(std::string(what) + " must be [x, y, z] or {\"x\", \"y\", \"z\"}, not " + Describe(v));
}

engine::Quat ToRotation(const ordered_json& v) {
  // A bare number is a turn about the y axis in degrees; the other forms give the quaternion
  // itself.
  if (v.is_number()) return engine::math::Euler(0.0f, ToFloat(v, "rotation"), 0.0f);
  float x, y, z, w;
  if (v.is_array() && v.size() == 4) {
    x = ToFloat(v[0], "rotation"), y = ToFloat(v[1], "rotation"), z = ToFloat(v[2], "rotation"),
    w = ToFloat(v[3], "rotation");
  } else if (v.is_object()) {
    for (const auto& [k, _] : v.items())
      if (k != "x" && k != "y" && k != "z" && k != "w")
        throw std::runtime_error("rotation has an unknown key '" + k + "'");
    // Only w is compulsory, while x, y and z default to 0, so {"w": 1} is the identity.
    if (!v.contains("w")) throw std::runtime_error("rotation needs \"x\", \"y\", \"z\" and \"w\"");
    x = v.contains("x") ? ToFloat(v["x"], "rotation") : 0.0f;
    y = v.contains("y") ? ToFloat(v["y"], "rotation") : 0.0f;
    z = v.contains("z") ? ToFloat(v["z"], "rotation") : 0.0f;
    w = ToFloat(v["w"], "rotation");
  } else {
    throw std::runtime_error("rotation must be a yaw in degrees or a quaternion, not " + Describe(v));
  }
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  // The negated comparison also refuses NaN, for which a plain "greater than" test would be false.
  // A length of 0.9995 passes, being 0.0005 off, and the components are then used without being
  // normalized.
  if (!(std::fabs(len - 1.0f) <= 1e-3f)) throw std::runtime_error("rotation is not a unit quaternion");
  return engine::math::QuatXYZW(x, y, z, w);
}

// A float as the JSON number with the shortest text that reads back to it,
// or as its string form when JSON has no number for it.
ordered_json Number(float f) {
  if (!std::isfinite(f)) return FloatText::NonFinite(f);
  // Needs its own case before the whole-number branch, because an integer 0 would lose the sign.
  if (f == 0.0f && std::signbit(f)) return -0.0;
  // Whole values become integers so that 90.0f is written as 90, not 90.0; the bound keeps the
  // cast well inside int64_t.
  if (f == std::floor(f) && std::fabs(f) < 1e15f) return static_cast<int64_t>(f);
  char buf[32];
  auto r = engine::FloatChars::ToChars(buf, buf + sizeof buf, f);
  // Going through the short text matters: 0.1f widened directly to a double would print as
  // 0.10000000149011612, while the double parsed from "0.1" prints as 0.1.
  return std::stod(std::string(buf, r.ptr));
}

ordered_json Vec3Json(const engine::Vec3& v) { return ordered_json::array({Number(v.x), Number(v.y), Number(v.z)}); }

// Every key of `source` must be found again in `written` (what the item
// wrote back from its settings); otherwise the item does not have it.
void CheckKeysKept(const ordered_json& source, const ordered_json& written, const std::string& path) {
  // Compares keys only, never values, so an item may round or clamp a setting without being
  // refused. The path grows on the way down, as in "points[0].x", to name the offending key.
  if (source.is_object()) {
    for (const auto& [k, v] : source.items()) {
      const std::string sub = path.empty() ? k : path + "." + k;
      if (!written.is_object() || !written.contains(k))
        throw std::runtime_error("payload key '" + sub + "' is not a setting of this item");
      CheckKeysKept(v, written[k], sub);
    }
  } else if (source.is_array() && written.is_array()) {
    // Elements are paired by index up to the shorter array; entries past it are not compared.
    for (size_t i = 0; i < source.size() && i < written.size(); ++i)
      CheckKeysKept(source[i], written[i], path + "[" + std::to_string(i) + "]");
  }
}

// Dump writes out the items it finds under the stage, so it could not tell earlier ones from those
// it has just read.
void ExpectEmptyStage(Stage& stage, std::string_view sourceName) {
  std::vector<Item*> items;
  stage.GameObject().GetComponentsInChildren<Item>(items, true);
  if (!items.empty()) throw LevelSource::Error(std::string(sourceName), -1, "the stage already holds items");
}

}  // namespace

// With record 3 the text is "source: record 3: reason"; a negative record drops the middle part,
// while record 0 is still named.
LevelSource::Error::Error(const std::string& source, long long record, const std::string& reason)
    : std::runtime_error(source + (record >= 0 ? ": record " + std::to_string(record) : std::string()) + ": " +
                         reason),
      record_(record),
      reason_(reason) {}

std::string LevelSource::NumberText(float value) { return Number(value).dump(); }

std::vector<uint8_t> LevelSource::Compile(std::string_view sourceText, std::string_view sourceName, Stage& stage,
                                          const Stage::InstantiateFunc& instantiate) {
  const std::string name(sourceName);
  ExpectEmptyStage(stage, sourceName);
  ordered_json doc;
  try {
    doc = engine::JsonReader::ParseOrdered(sourceText, {kMaxSourceBytes, static_cast<int>(kMaxSourceDepth)});
  } catch (const engine::JsonLimitError& e) {
    throw Error(name, -1, std::string(e.what()) + " (a payload may nest " + std::to_string(PayloadReader::MaxDepth) +
                              " levels)");
  } catch (const nlohmann::json::exception& e) {  // a syntax error or a number beyond a double
    throw Error(name, -1, std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) throw Error(name, -1, "the source must be a JSON object");
  for (const auto& [k, _] : doc.items())
    if (k != "levelType" && k != "items") throw Error(name, -1, "unknown key '" + k + "'");
  if (doc.contains("levelType")) {
    if (!doc["levelType"].is_string()) throw Error(name, -1, "\"levelType\" must be a string");
    // Set before the items are checked, so it stays on the stage even when a later item is
    // refused. Without the key the stage keeps the type it had.
    stage.editorLevelType = doc["levelType"].get<std::string>();
  }
  if (!doc.contains("items") || !doc["items"].is_array()) throw Error(name, -1, "\"items\" must be an array");

  const ordered_json& items = doc["items"];
  try {
    // Checked before the first spawn, so an oversized list instantiates nothing.
    LevelLimits::CheckItemCount(items.size());
  } catch (const std::runtime_error& e) {
    throw Error(name, -1, e.what());
  }
  std::vector<Item*> spawned;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto record = static_cast<long long>(i);
    const ordered_json& r = items[i];
    try {
      if (!r.is_object()) throw std::runtime_error("an item must be a JSON object");
      for (const auto& [k, _] : r.items())
        if (k != "template" && k != "id" && k != "position" && k != "rotation" && k != "scale" && k != "payload")
          throw std::runtime_error("unknown key '" + k + "'");
      if (!r.contains("template") || !r["template"].is_string() || r["template"].get<std::string>().empty())
        throw std::runtime_error("\"template\" must be a non-empty string");
      const std::string templateName = r["template"].get<std::string>();
      if (templateName.find(' ') != std::string::npos)
        throw std::runtime_error("the template name '" + templateName + "' has a space");
      std::string id;
      if (r.contains("id")) {
        if (!r["id"].is_string()) throw std::runtime_error("\"id\" must be a string");
        id = r["id"].get<std::string>();
      }
      const engine::Vec3 position =
          r.contains("position") ? ToVec3(r["position"], "position", {0, 0, 0}) : engine::Vec3(0, 0, 0);
      const engine::Quat rotation = r.contains("rotation") ? ToRotation(r["rotation"]) : engine::math::Identity();
      const engine::Vec3 scale = r.contains("scale") ? ToVec3(r["scale"], "scale", {1, 1, 1}) : engine::Vec3(1, 1, 1);
      std::string payload;
      if (r.contains("payload")) {
        if (!r["payload"].is_object()) throw std::runtime_error("\"payload\" must be a JSON object");
        // An empty object counts as no payload: the text stays empty and the key check below is
        // skipped.
        if (!r["payload"].empty()) payload = r["payload"].dump();
      }
      Item* item = stage.SpawnItem(templateName, id, position, rotation, scale, payload, instantiate);
      spawned.push_back(item);
      if (!payload.empty()) {
        // Payload reading through Payload.h ignores unknown keys, so a misspelt one would vanish
        // silently. Asking the spawned item for its settings exposes it, because the key is
        // missing from what comes back.
        const std::string written = item->Serialize();
        // An item that writes nothing is treated as having no settings, so the first key of the
        // source payload is refused.
        ordered_json back = written.empty() ? ordered_json::object() : ordered_json::parse(written);
        CheckKeysKept(r["payload"], back, "");
      }
    } catch (const Error&) {
      // Error is itself a std::exception; without this earlier handler it would be wrapped again
      // and its source name repeated.
      throw;
    } catch (const std::exception& e) {
      throw Error(name, record, e.what());
    }
  }
  try {
    return stage.Serialize();
  } catch (const std::exception& e) {
    throw Error(name, -1, std::string("writing the level failed: ") + e.what());
  }
}

std::string LevelSource::Dump(const std::vector<uint8_t>& bytes, std::string_view sourceName, Stage& stage,
                              const Stage::InstantiateFunc& instantiate) {
  const std::string name(sourceName);
  ExpectEmptyStage(stage, sourceName);
  try {
    stage.Deserialize(bytes, instantiate);
  } catch (const LevelError& e) {
    // Keeps the record number the level reader reported, so the message points at the same item.
    throw Error(name, e.Record(), e.what());
  }
  ordered_json items = ordered_json::array();
  for (engine::Transform* child : stage.GetTransform().Children()) {
    Item* item = child->GameObject().GetComponent<Item>();
    // Only direct children carrying an Item become records; other children are passed over and
    // take no index.
    if (!item) continue;
    const engine::Transform& t = item->GetTransform();
    ordered_json r = ordered_json::object();
    r["template"] = item->GameObject().Name();
    r["id"] = item->Id();
    r["position"] = Vec3Json(t.LocalPosition());
    const engine::Quat q = t.LocalRotation();
    // A pure yaw is written as degrees when that gives the very same bits.
    bool asYaw = false;
    if (q.x == 0.0f && q.z == 0.0f) {
      // A pure yaw has y = sin(a/2) and w = cos(a/2), so atan2 gives half the angle: y = w =
      // 0.7071 gives 45 degrees, doubled to 90.
      const float yaw = std::atan2(q.y, q.w) * 2.0f * engine::math::Rad2Deg;
      const engine::Quat back = engine::math::Euler(0.0f, yaw, 0.0f);
      ordered_json yawJson = Number(yaw);
      const float yawRead = static_cast<float>(yawJson.get<double>());
      const engine::Quat back2 = engine::math::Euler(0.0f, yawRead, 0.0f);
      // Tests both the computed yaw and the value its JSON number gives on reading. If rounding
      // makes either rebuild a different quaternion, all four components are written instead.
      if (back == q && back2 == q) {
        r["rotation"] = yawJson;
        asYaw = true;
      }
    }
    if (!asYaw)
      r["rotation"] = ordered_json{{"x", Number(q.x)}, {"y", Number(q.y)}, {"z", Number(q.z)}, {"w", Number(q.w)}};
    r["scale"] = Vec3Json(t.LocalScale());
    const std::string payload = item->Serialize();
    if (!payload.empty()) {
      try {
        // Parsed so that the settings are nested as JSON instead of an escaped string;
        // ordered_json keeps the item's key order.
        r["payload"] = ordered_json::parse(payload);
      } catch (const nlohmann::json::exception& e) {
        // The current item is not yet appended, so the size of the list is its 0-based index.
        throw Error(name, static_cast<long long>(items.size()), std::string("the item wrote invalid JSON: ") + e.what());
      }
    }
    items.push_back(std::move(r));
  }
  // One record per line, so a level reads and compares line by line.
  std::string text = "{\n";
  if (!stage.editorLevelType.empty())
    text += "  \"levelType\": " + ordered_json(stage.editorLevelType).dump() + ",\n";
  text += "  \"items\": [";
  // The separator goes before each record, so no comma follows the last; dump() without an indent
  // keeps a record on one line.
  for (size_t i = 0; i < items.size(); ++i) text += (i ? ",\n    " : "\n    ") + items[i].dump();
  text += items.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

}  // namespace Plexa
