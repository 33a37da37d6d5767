#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/EditorItem.h"
#include "engine/core/Event.h"

namespace Ombrel::Editor {

// The level source being edited: its level type and its items in file
// order. Every change goes through Apply as one undoable step (EditHistory),
// so the same edits undone give back the very same items, and the text
// written (Text) is then the text read, byte for byte.
//
// The text is the level tool's source format in one layout: the level type,
// then one item per line, each item's keys in the order template, id,
// position, rotation, scale, payload, written "{"key": value, ...}". Every
// shipped level source is in that layout, so opening and saving one gives
// back its bytes; a source in another layout is rewritten into it once.
//
// Reading a source spawns each item through its template (as the level
// tool does) in a LevelBench, to learn its placement as the game reads it;
// no Runtime needs to be running, and the current one is left alone.
class EditorDocument {
 public:
  // A file that cannot be read or is no level source at all (not JSON, not
  // an object, no "items" array, an item that is not an object or has no
  // template name). Items the level tool would refuse for their content
  // (unknown keys, bad values) are kept and listed by LevelChecks.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The source at `path`; the starter level (Starter) when there is no file
  // there, then dirty, so that saving writes it. Throws Error.
  static std::unique_ptr<EditorDocument> Open(const std::filesystem::path& path);
  // A source given as text; `name` names it in messages. Throws Error.
  static std::unique_ptr<EditorDocument> FromText(std::string_view text, std::string_view name);
  // A new level of type "main": a floor with walls around it, the player's
  // spawn, one chest and the exit door; it compiles and can be won.
  static std::unique_ptr<EditorDocument> Starter(std::string_view name);

  EditorDocument(const EditorDocument&) = delete;
  EditorDocument& operator=(const EditorDocument&) = delete;

  // The file it was opened from or last saved to; empty for none.
  const std::filesystem::path& Path() const { return path_; }
  // How messages name the source (the file's name as given).
  const std::string& Name() const { return name_; }
  // The source's "levelType"; "" when it gives none.
  const std::string& LevelType() const { return levelType_; }

  const std::vector<EditorItem>& Items() const { return items_; }
  size_t Count() const { return items_.size(); }
  const EditorItem& At(size_t index) const { return items_.at(index); }
  // The index of the first item with `id`, or -1 (also for "").
  long long IndexOf(std::string_view id) const;

  // The source text (see above).
  std::string Text() const;
  // Writes Text to `path` (through a temporary file renamed over it) and,
  // when it worked, makes `path` the document's and marks it clean. False
  // with the reason in `error` otherwise; nothing changes then.
  bool Save(const std::filesystem::path& path, std::string* error = nullptr);
  bool Save(std::string* error = nullptr) { return Save(path_, error); }
  // Changed since it was opened or saved: false again when the edits since
  // are undone.
  bool IsDirty() const;

  // Carries out `change` as one step (or a part of the open group) and
  // raises onChanged. The caller has checked the items it makes (ItemEdits
  // does); a change whose indices do not fit throws std::out_of_range and
  // changes nothing.
  void Apply(ItemChange change);
  // Everything applied between BeginGroup and EndGroup is one step (a drag's
  // many moves). Groups nest; the outermost one ends the step.
  void BeginGroup(std::string_view label);
  void EndGroup();
  // One step back or forward; false when there is none or a group is open.
  // Raise onChanged.
  bool Undo();
  bool Redo();
  const EditHistory& History() const { return history_; }

  // After every change of the items (Apply, Undo, Redo) and after Save.
  engine::Event<> onChanged;

 private:
  EditorDocument() = default;
  std::filesystem::path path_;
  std::string name_;
  std::string levelType_ = "main";
  std::vector<EditorItem> items_;
  EditHistory history_;
  bool startedDirty_ = false;  // a starter level not yet written
  size_t savedStamp_ = 0;      // the history's step at the last save
};

}  // namespace Ombrel::Editor
