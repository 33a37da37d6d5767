#pragma once
#include <string>
#include <vector>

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
// its own reading) and the level past its limits. Broken (for a level of
// type "main"): no player spawn, no exit door, a chest or the door's
// doorway overlapping a wall, a chest the player's navigation mesh (built
// by the engine's navigation as the game builds it) does not reach from the
// spawn. The whole level is spawned into a Runtime of its own (LevelBench);
// the current one is left alone.
class LevelChecks {
 public:
  static std::vector<LevelProblem> Run(const EditorDocument& doc);
};

}  // namespace Ombrel::Editor
