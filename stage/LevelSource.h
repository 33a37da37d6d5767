#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Stage.h"

namespace Plexa {

// The human-readable form of a level, for the level tools: a JSON object
//   { "levelType": "main",                         (optional)
//     "items": [ { "template": "Ground",           (required)
//                  "id": "",                       (optional)
//                  "position": [x, y, z],          (or {"x","y","z"}; 0)
//                  "rotation": 90,                 (a yaw in degrees, or a
//                                                   quaternion {"x","y","z","w"}
//                                                   or [x, y, z, w]; none)
//                  "scale": [x, y, z],             (or {"x","y","z"}; 1)
//                  "payload": { ... } } ] }        (the item's settings)
// A number may also be "Infinity", "-Infinity" or "NaN" (stage/FloatText.h),
// so a dumped level compiles back to the same bytes whatever its floats hold.
// Arrays and objects nest at most PayloadReader::MaxDepth levels in a payload.
// Both directions go through a real stage and the real item templates, so a
// compiled file is exactly what the game's stage reads back.
class LevelSource {
 public:
  // A refused source: the source name, the 0-based item index (-1 when the
  // fault is not in one item) and the reason.
  class Error : public std::runtime_error {
   public:
    Error(const std::string& source, long long record, const std::string& reason);
    long long Record() const { return record_; }
    // The reason alone, without the source and the record.
    const std::string& Reason() const { return reason_; }

   private:
    long long record_;
    std::string reason_;
  };

  // Spawns every item of `sourceText` into `stage` (which must hold no items)
  // and returns the stage's level file. Unknown keys, a payload key that the
  // item's settings do not have, and any spawn failure are refused.
  static std::vector<uint8_t> Compile(std::string_view sourceText, std::string_view sourceName, Stage& stage,
                                      const Stage::InstantiateFunc& instantiate);
  // Reads a level file into `stage` (which must hold no items) and writes
  // the items back as source text. Throws Error (the level's reason inside).
  // A float as a source writes it: the JSON text of the shortest number
  // that reads back to it (a whole number without a point, -0.0 with one),
  // or the quoted string form JSON has no number for ("Infinity"...).
  static std::string NumberText(float value);
  static std::string Dump(const std::vector<uint8_t>& bytes, std::string_view sourceName, Stage& stage,
                          const Stage::InstantiateFunc& instantiate);
};

}  // namespace Plexa
