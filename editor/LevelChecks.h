#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorItem.h"

namespace Ombrel::Editor {

class EditorDocument;

// What is wrong with a level being edited, as a list the editor shows and
// selects from.
struct LevelProblem {
  enum class Kind {
    Refused,  // the level tool refuses it (the build would stop)
    Broken,   // it compiles but cannot be played as a level
  };
  Kind kind = Kind::Refused;
  long long item = -1;  // the item's index in the file; -1 for the level as a whole
  std::string id;       // that item's id ("" for none)
  std::string field;    // "payload.size", "position", "template"...; "" for the item as a whole
  std::string message;  // a refusal in the level tool's own words
};

// Refused: every item the level tool refuses (unknown keys and templates,
// malformed values, settings its template refuses; in its messages, through
// its own reading) and the level past its limits. Broken: an id two items
// have (only the later one is found by it), a second player, a guard or dog
// naming a route the level does not have; and for a level of type "main" no player spawn,
// no exit door, a chest or the door's doorway standing in a wall (its
// middle inside one, or half its footprint or more; grazing one is fine), a
// chest or the door the player cannot reach from his spawn on the
// navigation mesh the game builds (the engine's navigation with the main
// flow's settings). The whole level is spawned into a Runtime of its own
// (LevelBench) and run for one frame there; the current one is left alone.
class LevelChecks {
 public:
  static std::vector<LevelProblem> Run(const EditorDocument& doc);

  // Whether a source record is the player (a "Player" item). The game plays
  // one: every one after the first is Broken, and left out of the level the
  // checks and the editor's stage spawn.
  static bool IsPlayer(const Json& record);
  // The message for the `index`th record of `sourceName`, a second player
  // besides record `first`.
  static std::string SecondPlayer(std::string_view sourceName, size_t index, long long first);
};

}  // namespace Ombrel::Editor
