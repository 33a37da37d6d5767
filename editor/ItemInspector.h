#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorItem.h"

namespace Ombrel::Editor {

class EditorDocument;
class InspectorView;
struct EditResult;
struct GridSnap;

// Binds the inspector panel to the document: the rows of the selected item
// (its id and placement, then every field of its payload; a route's points,
// a camera's sweep steps and a laser's beams as lists of their own) and what
// their controls ask, each one undoable edit (ItemEdits, ItemField). A row's
// path names what it edits: "<kind>|<item>|<field or list entry>|<rest>".
class ItemInspector {
 public:
  ItemInspector(EditorDocument& doc, InspectorView& view, const GridSnap& snap);

  // How every edit came out (what it did, or its refusal).
  std::function<void(const EditResult&, const char* done)> onReport;

  // The rows of the one selected item; a note for several; hidden for none.
  void Show(const std::vector<size_t>& selection);
  // A typed value: the refusal's reason (the level tool's, without the
  // file's name), or empty when it was taken.
  std::string Commit(const std::string& path, const std::string& text);
  void Toggle(const std::string& path);
  void Step(const std::string& path, int direction);
  void AddTo(const std::string& path);
  void RemoveFrom(const std::string& path);

  // A level tool's message without the name of the document's file, which it
  // begins with ("<file>: record 3: ...").
  static std::string WithoutFileName(const EditorDocument& doc, const std::string& message);

 private:
  void Report_(const EditResult& result, const char* what) const;
  bool Target(const std::string& path, size_t parts, std::vector<std::string>& out, size_t& item) const;
  EditResult ChangeField(size_t item, const std::string& key, const std::function<bool(Json& value)>& change) const;
  EditorDocument& doc_;
  InspectorView& view_;
  const GridSnap& snap_;
};

}  // namespace Ombrel::Editor
