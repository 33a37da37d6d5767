#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorItem.h"
#include "engine/core/Math.h"

namespace Ombrel::Editor {

class EditorDocument;

// What an edit came to: done, or refused with the level tool's own message
// (as the level tool would print it for the saved file: "<name>: record
// <index>: <reason>") and the field it is about ("position", "id",
// "payload.size"...). A refused edit changes nothing.
struct EditResult {
  bool ok = true;
  std::string message;
  std::string field;
  explicit operator bool() const { return ok; }
};

// One step per call; refused without a change when the item the step makes
// is one the level tool would refuse (checked by spawning it through its
// template, LevelBench), or an index is out of range. Positions are world
// units relative to the stage, angles degrees about +y (0 faces +z, 90
// faces +x). Snapping is the caller's (GridSnap).
class ItemEdits {
 public:
  // A new item at the end of the file; `inserted` gets its index.
  static EditResult Place(EditorDocument& doc, std::string_view templateName, const engine::Vec3& position,
                          float yaw = 0, size_t* inserted = nullptr);
  // The items moved by `delta` (a route's points move with their item).
  static EditResult Move(EditorDocument& doc, const std::vector<size_t>& items, const engine::Vec3& delta);
  static EditResult SetPosition(EditorDocument& doc, size_t item, const engine::Vec3& position);
  static EditResult SetYaw(EditorDocument& doc, size_t item, float yaw);
  static EditResult SetScale(EditorDocument& doc, size_t item, const engine::Vec3& scale);
  // Removes the items (any order, duplicates ignored).
  static EditResult Delete(EditorDocument& doc, const std::vector<size_t>& items);
  // Appends copies of `items` (from a copy: EditorDocument::At) moved by
  // `offset`, ids made unique (a taken id gets "_2", "_3"...; references
  // between the pasted items follow); `inserted` gets their indices.
  static EditResult Paste(EditorDocument& doc, const std::vector<EditorItem>& items, const engine::Vec3& offset,
                          std::vector<size_t>* inserted = nullptr);
  // An empty id removes it. Refused when another item has it.
  static EditResult SetId(EditorDocument& doc, size_t item, std::string_view id);
  // The payload value under `path` ("size", "interactableData.interactCount",
  // "points[2]") set to `value` (JSON); ItemField is the typed way in.
  static EditResult SetPayloadValue(EditorDocument& doc, size_t item, std::string_view path, const Json& value);

  // A patrol route ("Waypoints"): point k, its wait (seconds) and facing.
  static EditResult SetRoutePoint(EditorDocument& doc, size_t item, size_t k, const engine::Vec3& point);
  static EditResult SetRouteWait(EditorDocument& doc, size_t item, size_t k, float seconds);
  static EditResult SetRouteFacing(EditorDocument& doc, size_t item, size_t k, float yaw);
  // A new point before point k (k = the count appends).
  static EditResult InsertRoutePoint(EditorDocument& doc, size_t item, size_t k, const engine::Vec3& point,
                                     float wait = 0, float facing = 0);
  static EditResult RemoveRoutePoint(EditorDocument& doc, size_t item, size_t k);

  // A laser's beam b: dark `startDelay` seconds, lit `duration`, dark
  // `interval`, over and over, or always lit.
  struct BeamTiming {
    float startDelay = 0, duration = 0, interval = 0;
    bool alwaysOn = false;
  };
  static EditResult SetBeamTiming(EditorDocument& doc, size_t item, size_t beam, const BeamTiming& timing);

  // A camera's sweep step k: turn to `degree` in `turnDuration` seconds,
  // hold it `waitDuration`.
  struct SweepStep {
    float degree = 0, turnDuration = 0, waitDuration = 0;
  };
  static EditResult SetSweepStep(EditorDocument& doc, size_t item, size_t k, const SweepStep& step);
  static EditResult InsertSweepStep(EditorDocument& doc, size_t item, size_t k, const SweepStep& step);
  static EditResult RemoveSweepStep(EditorDocument& doc, size_t item, size_t k);

  // What the item's payload holds once read as its template reads it (its
  // template's settings for every key not given), as JSON; null when the
  // item cannot be spawned.
  static Json EffectivePayload(const EditorDocument& doc, size_t item);
};

}  // namespace Ombrel::Editor
