/*
 * Fills an inspector view with rows for the selected item and turns changes to those rows back
 * into edits of the document. Show gives each editable row a path whose first part picks the sort
 * of edit and whose second is the item's index. Commit, Toggle, AddTo and RemoveFrom split that
 * path to find what to change, so both sides have to agree on its format. They read current values
 * from the document before editing, not from the rows. Paths hold indices, and nothing here calls
 * Show after an edit, so the caller has to refresh the rows once items or entries have shifted.
 */
#include "editor/ItemInspector.h"

#include <cmath>
#include <cstdlib>

#include "editor/EditorDocument.h"
#include "editor/GridSnap.h"
#include "editor/InspectorView.h"
#include "editor/ItemEdits.h"
#include "editor/ItemField.h"
#include "editor/PayloadValues.h"
#include "editor/TemplateIcons.h"

namespace Ombrel::Editor {
namespace {

using engine::Vec3;
using Kind = Plexa::PayloadField::Kind;

// Takes the text only when all of it is one finite number. strtod stops at the first character it
// cannot use, so "12a" leaves `end` on the "a" and fails, while "inf" and "nan" parse but fail
// isfinite. `out` is written even on failure.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == 0 && std::isfinite(out);
}

// The path of an inspector row: "<kind>|<top field or item index>|<rest>".
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t bar = path.find('|', start);
    // Without a further bar the length is huge and substr cuts it to the rest of the text. A path
    // that ends in a bar, such as "list|3|size|", gives an empty last part, which stands for the
    // field's whole value.
    parts.push_back(path.substr(start, bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

}  // namespace

ItemInspector::ItemInspector(EditorDocument& doc, InspectorView& view, const GridSnap& snap)
    : doc_(doc), view_(view), snap_(snap) {}

// Passes on refused results as well as successful ones; with no onReport set the result is
// dropped.
void ItemInspector::Report_(const EditResult& result, const char* what) const {
  if (onReport) onReport(result, what);
}

std::string ItemInspector::WithoutFileName(const EditorDocument& doc, const std::string& message) {
  const std::string prefix = doc.Name() + ": ";
  // Searching backwards from position 0 tests the start of the message only. A message without the
  // prefix comes back unchanged.
  return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

// The rows of the selected item: its id and placement, then its payload
// (a route's points, a camera's sweep steps and a laser's beams as lists of
// their own).
void ItemInspector::Show(const std::vector<size_t>& selection) {
  // Only a single item gets editable rows. Several get a note without a path, and an empty
  // selection hides the view.
  if (selection.size() != 1) {
    if (selection.empty()) {
      view_.Hide();
    } else {
      InspectorView::Field note;
      note.kind = InspectorView::Field::Kind::Heading;
      note.label = "Drag to move them; Delete removes them";
      view_.Show(std::to_string(selection.size()) + " items", nullptr, {note});
    }
    return;
  }
  using F = InspectorView::Field;
  const size_t i = selection[0];
  const EditorItem& item = doc_.At(i);
  const std::string at = std::to_string(i);
  std::vector<F> rows;
  // `path` is what Commit later receives for the row, and `step` is the amount Step adds or
  // subtracts at a time.
  auto num = [&](std::string path, std::string label, double value, float step, int indent = 0) {
    F f;
    f.kind = F::Kind::Number;
    f.path = std::move(path);
    f.label = std::move(label);
    f.value = PayloadValues::Text(value);
    f.step = step;
    f.indent = indent;
    rows.push_back(f);
  };
  auto heading = [&](std::string label, int indent = 0) {
    F f;
    f.kind = F::Kind::Heading;
    f.label = std::move(label);
    f.indent = indent;
    rows.push_back(f);
  };
  {
    F f;
    f.kind = F::Kind::Text;
    f.path = "id|" + at;
    f.label = "id";
    f.value = item.Id();
    rows.push_back(f);
  }
  num("pos|" + at + "|x", "x", item.Position().x, snap_.positionStep);
  num("pos|" + at + "|y", "y", item.Position().y, snap_.positionStep);
  num("pos|" + at + "|z", "z", item.Position().z, snap_.positionStep);
  // Rounded to a thousandth of a degree for display, so 44.99996 reads 45. The item keeps its
  // exact yaw until the row is committed.
  num("yaw|" + at, "turn", std::round(item.Yaw() * 1000) / 1000, snap_.rotationStep);
  num("scale|" + at + "|x", "scale x", item.Scale().x, 0.25f);
  num("scale|" + at + "|y", "scale y", item.Scale().y, 0.25f);
  num("scale|" + at + "|z", "scale z", item.Scale().z, 0.25f);

  const std::string& t = item.TemplateName();
  // Holds the template's settings where the source gives none, so those show up as rows too. It is
  // null when the item cannot be spawned; the special layouts below then fail their is_object
  // tests, the general branch finds no fields, and only id and placement remain.
  const Json payload = ItemEdits::EffectivePayload(doc_, i);
  // A list of its own: its head with "+", then per entry a heading with "x"
  // over the entry's rows; the rows' paths start with the entry's.
  auto list = [&](const char* kind, const char* key, const std::string& label) {
    F head;
    head.kind = F::Kind::List;
    head.path = std::string(kind) + "|" + at;
    const size_t n = payload.contains(key) && payload[key].is_array() ? payload[key].size() : 0;
    head.label = label + " (" + std::to_string(n) + ")";
    rows.push_back(head);
    return n;
  };
  auto entry = [&](const char* kind, size_t k, const std::string& label) {
    F h;
    h.kind = F::Kind::Heading;
    // Labels count from 1 and paths from 0: "point 1" of item 4 has the path "route|4|0".
    h.label = label + " " + std::to_string(k + 1);
    h.path = std::string(kind) + "|" + at + "|" + std::to_string(k);
    h.removable = true;
    h.indent = 1;
    rows.push_back(h);
    // The heading keeps three parts, enough for RemoveFrom. The returned base ends in a bar, so
    // adding "wait" makes "route|4|0|wait", the four parts Commit asks for.
    return h.path + "|";
  };
  if (t == "Waypoints" && payload.is_object()) {
    const size_t n = list("route", "points", "points");
    for (size_t k = 0; k < n; ++k) {
      const std::string base = entry("route", k, "point");
      const Vec3 p = PayloadValues::Point(payload["points"][k]);
      // Only x and z are offered for a point; Commit keeps the point's y as it was.
      num(base + "x", "x", p.x, snap_.positionStep, 2);
      num(base + "z", "z", p.z, snap_.positionStep, 2);
      // Waits and facings are lists beside "points", matched to it by the index k.
      num(base + "wait", "wait (s)", PayloadValues::Float(payload, "waitDuration", k), 0.5f, 2);
      num(base + "facing", "facing", PayloadValues::Float(payload, "rotationInDegree", k), snap_.rotationStep, 2);
    }
  } else if (t == "SurveillanceCamera" && payload.is_object()) {
    const size_t n = list("sweep", "degree", "sweep steps");
    for (size_t k = 0; k < n; ++k) {
      const std::string base = entry("sweep", k, "step");
      num(base + "degree", "angle", PayloadValues::Float(payload, "degree", k), snap_.rotationStep, 2);
      num(base + "turn", "turn (s)", PayloadValues::Float(payload, "turnDuration", k), 0.5f, 2);
      num(base + "wait", "wait (s)", PayloadValues::Float(payload, "waitDuration", k), 0.5f, 2);
    }
  } else if ((t == "Laser" || t == "LaserTriple") && payload.is_object() && payload.contains("startDelay")) {
    // The length of startDelay sets the number of beams; the other lists are read at the same
    // index.
    const size_t n = payload["startDelay"].size();
    // A plain heading instead of a list row: AddTo and RemoveFrom have no case for beams, so their
    // number is fixed here.
    heading("beams (" + std::to_string(n) + "): dark, lit, dark again");
    for (size_t k = 0; k < n; ++k) {
      heading("beam " + std::to_string(k + 1), 1);
      const std::string base = "beam|" + at + "|" + std::to_string(k) + "|";
      num(base + "startDelay", "start delay", PayloadValues::Float(payload, "startDelay", k), 0.25f, 2);
      num(base + "duration", "lit (s)", PayloadValues::Float(payload, "duration", k), 0.25f, 2);
      num(base + "interval", "dark (s)", PayloadValues::Float(payload, "interval", k), 0.25f, 2);
      F b;
      b.kind = F::Kind::Bool;
      b.path = base + "alwaysOn";
      b.label = "always lit";
      b.indent = 2;
      const Json& on = payload["turnOnLaser"];
      b.value = (on.is_array() && k < on.size() && on[k].is_boolean() && on[k].get<bool>()) ? "true" : "false";
      rows.push_back(b);
    }
  } else {
    // Every payload field as its kind asks, nested records and lists opened.
    const std::vector<ItemField> fields = ItemField::Of(doc_, i);
    // A struct rather than a lambda because Value calls itself for nested values. It adds rows
    // depth first, so they land in display order. `top` is the top-level field and `pointer` the
    // JSON pointer inside it: x of "size" on item 4 gets "field|4|size|/x", and the field itself
    // has an empty pointer.
    struct Walk {
      std::vector<F>& rows;
      const std::string& at;
      void Value(const std::string& top, const std::string& pointer, const std::string& label,
                 const Plexa::PayloadField& d, const Json& v, int indent) {
        F f;
        f.path = "field|" + at + "|" + top + "|" + pointer;
        f.label = label;
        f.indent = indent;
        switch (d.kind) {
          case Kind::Bool:
            f.kind = F::Kind::Bool;
            f.value = v.is_boolean() && v.get<bool>() ? "true" : "false";
            rows.push_back(f);
            break;
          case Kind::Int:
          case Kind::Float:
            f.kind = d.kind == Kind::Int ? F::Kind::Integer : F::Kind::Number;
            // A value that is not a number is shown as its JSON text, so a missing one reads
            // "null".
            f.value = v.is_number() ? PayloadValues::Text(v.get<double>()) : v.dump();
            f.step = d.kind == Kind::Int ? 1.0f : 0.25f;
            // The range is shown only when both ends lie within a million of zero; a wider one
            // gets no hint.
            if (d.kind == Kind::Int && d.min >= -1e6 && d.max <= 1e6) f.hint = PayloadValues::Text(d.min) + ".." + PayloadValues::Text(d.max);
            rows.push_back(f);
            break;
          case Kind::String:
            f.kind = F::Kind::Text;
            f.value = v.is_string() ? v.get<std::string>() : v.dump();
            rows.push_back(f);
            break;
          case Kind::Vec2:
          case Kind::Vec3:
          case Kind::Vec4:
          case Kind::Color: {
            f.kind = F::Kind::Heading;
            rows.push_back(f);
            static const char* kVec[] = {"x", "y", "z", "w"};
            static const char* kColor[] = {"r", "g", "b", "a"};
            const int n = d.kind == Kind::Vec2 ? 2 : d.kind == Kind::Vec3 ? 3 : 4;
            // The components are shown through a bare Float description of their own, which gives
            // them the usual 0.25 step.
            Plexa::PayloadField component;
            component.kind = Kind::Float;
            for (int c = 0; c < n; ++c) {
              const char* key = d.kind == Kind::Color ? kColor[c] : kVec[c];
              // A component the value lacks is shown as 0.
              Value(top, pointer + "/" + key, key, component, v.is_object() && v.contains(key) ? v[key] : Json(0),
                    indent + 1);
            }
            break;
          }
          case Kind::Record: {
            f.kind = F::Kind::Heading;
            rows.push_back(f);
            for (const auto& sub : d.fields)
              Value(top, pointer + "/" + sub.key, sub.key, sub, v.is_object() && v.contains(sub.key) ? v[sub.key] : Json(),
                    indent + 1);
            break;
          }
          case Kind::List: {
            f.kind = F::Kind::List;
            const size_t n = v.is_array() ? v.size() : 0;
            f.label = label + " (" + std::to_string(n) + ")";
            // "list" instead of "field" sends the row to AddTo, which appends at this pointer.
            f.path = "list|" + at + "|" + top + "|" + pointer;
            rows.push_back(f);
            // Without an element description there is no telling how to show the entries, so only
            // the count appears.
            for (size_t k = 0; k < n && !d.element.empty(); ++k) {
              // An index and not a reference, because rows added by the nested call may move the
              // vector's storage.
              const size_t before = rows.size();
              Value(top, pointer + "/" + std::to_string(k), "[" + std::to_string(k + 1) + "]", d.element[0], v[k],
                    indent + 1);
              // A kind without a case in the switch adds no row, which leaves nothing to mark as
              // removable.
              if (rows.size() > before) {
                rows[before].removable = true;
                // An element that opens with a heading, such as a vector or a record, carries the
                // remove button on that heading, so the "elem" path replaces its "field" path.
                rows[before].path = "elem|" + at + "|" + top + "|" + pointer + "/" + std::to_string(k);
                if (rows[before].kind != F::Kind::Heading) {
                  // A plain element keeps its value's path; the remove
                  // button is on a heading of its own.
                  F h;
                  h.kind = F::Kind::Heading;
                  h.label = "[" + std::to_string(k + 1) + "]";
                  // Taken while the row still has its "elem" path; the row goes back to a "field"
                  // path just below, so that Commit can still set it.
                  h.path = rows[before].path;
                  h.removable = true;
                  h.indent = indent + 1;
                  rows[before].path = "field|" + at + "|" + top + "|" + pointer + "/" + std::to_string(k);
                  rows[before].label = "value";
                  rows[before].indent = indent + 2;
                  // Inserted last, since this pushes the value's row on to before + 1 and
                  // rows[before] then names the new heading.
                  rows.insert(rows.begin() + static_cast<long>(before), h);
                }
              }
            }
            break;
          }
        }
      }
    } walk{rows, at};
    for (const ItemField& f : fields) walk.Value(f.Path(), "", f.Path(), f.Description(), f.Value(), 0);
  }
  view_.Show(t + (item.Id().empty() ? "" : "  \"" + item.Id() + "\""), TemplateIcons::For(t), std::move(rows));
}

// The row's path split at its bars, and the item it names; false when the
// path has fewer than `parts` parts or the item is gone.
bool ItemInspector::Target(const std::string& path, size_t parts, std::vector<std::string>& out, size_t& item) const {
  out = SplitPath(path);
  if (out.size() < parts) return false;
  // The second part is a decimal index as Show writes it; std::stoul throws on text that is no
  // number.
  item = static_cast<size_t>(std::stoul(out[1]));
  return item < doc_.Count();
}

// Sets the top-level payload field `key` of `item` to its value as `change`
// leaves it (false from `change`: nothing to set), through its typed Set.
EditResult ItemInspector::ChangeField(size_t item, const std::string& key,
                                      const std::function<bool(Json& value)>& change) const {
  // Of spawns the item afresh, so the change starts from the document's present value. The whole
  // top-level field is written back in one Set, however deep the changed entry lies.
  for (const ItemField& f : ItemField::Of(doc_, item)) {
    if (f.Path() != key) continue;
    Json value = f.Value();
    if (!change(value)) return {};
    return f.Set(doc_, value);
  }
  return {false, "the item has no field '" + key + "'", key};
}

namespace {
// The beam's present timing, so that an edit can change one part and send the rest back as it was.
// A missing, short or non-boolean turnOnLaser entry counts as not always lit.
ItemEdits::BeamTiming Beam(const Json& payload, size_t k) {
  const Json& on = payload.contains("turnOnLaser") ? payload["turnOnLaser"] : Json();
  return {PayloadValues::Float(payload, "startDelay", k), PayloadValues::Float(payload, "duration", k),
          PayloadValues::Float(payload, "interval", k),
          on.is_array() && k < on.size() && on[k].is_boolean() && on[k].get<bool>()};
}
}  // namespace

// Applies the text typed into a row and returns an empty string when the edit is done, else the
// reason to show. The first part of the path picks the edit; a path that fits no case returns an
// empty string without a report.
std::string ItemInspector::Commit(const std::string& path, const std::string& text) {
  std::vector<std::string> parts;
  size_t i = 0;
  if (!Target(path, 2, parts, i)) return "the item is gone";
  const EditorItem& item = doc_.At(i);
  EditResult r;
  double v = 0;
  // Numeric rows are checked here, before an edit is tried. An id is free text, and a "field" row
  // is read according to the value it replaces.
  if (parts[0] != "id" && parts[0] != "field" && !ParseNumber(text, v)) return "'" + text + "' is not a number";
  const float number = static_cast<float>(v);
  if (parts[0] == "id") {
    r = ItemEdits::SetId(doc_, i, text);
  } else if (parts[0] == "pos" && parts.size() == 3) {
    // SetPosition takes all three coordinates, so the other two come from the item; scale works
    // the same way.
    Vec3 p = item.Position();
    (parts[2] == "x" ? p.x : parts[2] == "y" ? p.y : p.z) = number;
    r = ItemEdits::SetPosition(doc_, i, p);
  } else if (parts[0] == "yaw") {
    r = ItemEdits::SetYaw(doc_, i, number);
  } else if (parts[0] == "scale" && parts.size() == 3) {
    Vec3 scale = item.Scale();
    (parts[2] == "x" ? scale.x : parts[2] == "y" ? scale.y : scale.z) = number;
    r = ItemEdits::SetScale(doc_, i, scale);
  } else if ((parts[0] == "route" || parts[0] == "sweep" || parts[0] == "beam") && parts.size() == 4) {
    const size_t k = static_cast<size_t>(std::stoul(parts[2]));
    // Sweep and beam edits replace a whole step or timing, so the parts not typed are read from
    // here. Committing "20" to "sweep|2|0|turn" sends the first step's old degree and wait along
    // with a turnDuration of 20.
    const Json payload = ItemEdits::EffectivePayload(doc_, i);
    const std::string& what = parts[3];
    if (parts[0] == "route" && (what == "x" || what == "z")) {
      Vec3 p = PayloadValues::Point(payload["points"][k]);
      (what == "x" ? p.x : p.z) = number;
      r = ItemEdits::SetRoutePoint(doc_, i, k, p);
    } else if (parts[0] == "route") {
      r = what == "wait" ? ItemEdits::SetRouteWait(doc_, i, k, number) : ItemEdits::SetRouteFacing(doc_, i, k, number);
    } else if (parts[0] == "sweep") {
      ItemEdits::SweepStep step{PayloadValues::Float(payload, "degree", k),
                                PayloadValues::Float(payload, "turnDuration", k),
                                PayloadValues::Float(payload, "waitDuration", k)};
      (what == "degree" ? step.degree : what == "turn" ? step.turnDuration : step.waitDuration) = number;
      r = ItemEdits::SetSweepStep(doc_, i, k, step);
    } else {
      ItemEdits::BeamTiming b = Beam(payload, k);
      (what == "startDelay" ? b.startDelay : what == "duration" ? b.duration : b.interval) = number;
      r = ItemEdits::SetBeamTiming(doc_, i, k, b);
    }
  } else if (parts[0] == "field" && parts.size() == 4) {
    // A value inside a top-level field: the field's whole value with the
    // one entry changed, as the entry's kind reads the text (anything else
    // is handed on as text and refused in the level tool's words).
    const std::string pointer = parts[3];
    r = ChangeField(i, parts[2], [&](Json& value) {
      // An empty pointer means the field is itself the value; otherwise the pointer reaches into
      // the copy, and the entry is changed in place.
      Json& target = pointer.empty() ? value : value[Json::json_pointer(pointer)];
      if (target.is_boolean()) {
        // Text other than these three turns the flag off.
        target = text == "true" || text == "1" || text == "on";
      } else if (!target.is_string() && ParseNumber(text, v)) {
        // An integer stays one when the new number is whole: "5" over 3 stores 5, while "5.5"
        // stores 5.5 and is left for the level tool to judge.
        target = (target.is_number_integer() && std::floor(v) == v) ? Json(static_cast<long long>(v)) : Json(v);
      } else {
        target = text;
      }
      return true;
    });
  } else {
    return "";
  }
  Report_(r, parts[0] == "id" ? "Id set" : "Changed");
  // The report gets the full message, while the returned text goes without the document's name in
  // front.
  return r ? "" : WithoutFileName(doc_, r.message);
}

// Flips a flag from its state in the document, not from the text in the row. Only "beam" and
// "field" paths do anything.
void ItemInspector::Toggle(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  if (!Target(path, 4, parts, i)) return;
  if (parts[0] == "beam") {
    const size_t k = static_cast<size_t>(std::stoul(parts[2]));
    ItemEdits::BeamTiming b = Beam(ItemEdits::EffectivePayload(doc_, i), k);
    b.alwaysOn = !b.alwaysOn;
    Report_(ItemEdits::SetBeamTiming(doc_, i, k, b), "Changed");
  } else if (parts[0] == "field") {
    const std::string pointer = parts[3];
    Report_(ChangeField(i, parts[2],
                        [&](Json& value) {
                          Json& target = pointer.empty() ? value : value[Json::json_pointer(pointer)];
                          // A value that is not a boolean counts as off, so the first toggle makes
                          // it true.
                          target = !(target.is_boolean() && target.get<bool>());
                          return true;
                        }),
            "Changed");
  }
}

// Nudges a number row by its own step and commits the result as if it had been typed. It starts
// from the text in the view: "1.5" with step 0.25 and direction -1 commits 1.25. A path the view
// does not hold is ignored.
void ItemInspector::Step(const std::string& path, int direction) {
  for (const InspectorView::Field& f : view_.Fields()) {
    if (f.path != path) continue;
    double v = 0;
    // Text that is not a number counts as 0, so stepping starts from there.
    if (!ParseNumber(f.value, v)) v = 0;
    const std::string error = Commit(path, PayloadValues::Text(v + direction * f.step));
    if (!error.empty()) Report_({false, error, ""}, "");
    return;
  }
}

// Appends one entry to the list a row names: a route point, a sweep step or an element of a
// payload list. The new entry is made from the last one where there is one, so it starts close to
// what is already there.
void ItemInspector::AddTo(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  if (!Target(path, 2, parts, i)) return;
  const Json payload = ItemEdits::EffectivePayload(doc_, i);
  if (parts[0] == "route") {
    const size_t n = payload.contains("points") ? payload["points"].size() : 0;
    // The first point where the route item stands, each next one a unit on.
    const Vec3 at = n ? PayloadValues::Point(payload["points"][n - 1]) + Vec3(1, 0, 0) : doc_.At(i).Position();
    // Index n appends. After a last point at (3, 0, 5) the new one stands at (4, 0, 5), with a
    // wait of one second and facing 0.
    Report_(ItemEdits::InsertRoutePoint(doc_, i, n, at, 1, 0), "Point added");
  } else if (parts[0] == "sweep") {
    // A new step turns back the other way.
    const size_t n = payload.contains("degree") ? payload["degree"].size() : 0;
    // After a step to 30 degrees the next turns to -30; the first one turns to 45. Each new step
    // turns in 2 seconds and holds for 1.
    const float degree = n ? -PayloadValues::Float(payload, "degree", n - 1) : 45.0f;
    Report_(ItemEdits::InsertSweepStep(doc_, i, n, {degree, 2, 1}), "Step added");
  } else if (parts[0] == "list" && parts.size() == 4) {
    const std::string pointer = parts[3];
    Report_(ChangeField(i, parts[2],
                        [&](Json& value) {
                          Json& list = pointer.empty() ? value : value[Json::json_pointer(pointer)];
                          if (!list.is_array()) return false;
                          // Repeating the last element gives the new one the right shape, nested
                          // records included. An empty list has nothing to repeat and starts with
                          // 0.
                          list.push_back(list.empty() ? Json(0) : list.back());
                          return true;
                        }),
            "Added");
  }
}

// Takes the path of a removable heading, so three parts are enough for a route point or a sweep
// step; a payload element needs a fourth, its pointer.
void ItemInspector::RemoveFrom(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  if (!Target(path, 3, parts, i)) return;
  if (parts[0] == "route") {
    Report_(ItemEdits::RemoveRoutePoint(doc_, i, std::stoul(parts[2])), "Point removed");
  } else if (parts[0] == "sweep") {
    Report_(ItemEdits::RemoveSweepStep(doc_, i, std::stoul(parts[2])), "Step removed");
  } else if (parts[0] == "elem" && parts.size() == 4) {
    const Json::json_pointer element(parts[3]);
    Report_(ChangeField(i, parts[2],
                        [&](Json& value) {
                          // The parent pointer names the list and the last part the index:
                          // "/2/points/0" erases entry 0 of "/2/points". For "/1" the parent is
                          // empty, so the list is the field's own value.
                          Json& list = value[element.parent_pointer()];
                          const size_t k = std::stoul(element.back());
                          // The index comes from the row but the list from the document, which may
                          // have become shorter since the rows were shown.
                          if (!list.is_array() || k >= list.size()) return false;
                          list.erase(k);
                          return true;
                        }),
            "Removed");
  }
}

}  // namespace Ombrel::Editor
