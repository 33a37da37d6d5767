#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class UiRect;
}  // namespace engine

namespace Mirel {

class ScrollView;

// A long vertical list that keeps only the items in view in its scroll
// view's content; the others wait, inactive, in a hidden holder of its own
// (kept across scene loads, destroyed with the list, and the waiting items
// with it). Item i's top sits `paddingTop` + i × (`itemHeight` + `spacing`)
// below the content's top, and each shown item is `itemHeight` high and as
// wide as the content. After each frame's updates the content's height and
// the footer's place (below the last item, as the content's last child) are
// set, and the visible window is shown: from item floor(scroll / (itemHeight
// + spacing)) on, ceil(viewport / itemHeight) + 2 items. Items destroyed by
// others drop out of the list by themselves. Allocates nothing per frame.
class SeamlessList : public engine::Component {
 public:
  engine::Ref<ScrollView> scrollRect;
  // Canvas units. An itemHeight of 0 or less shows every item at once.
  int paddingTop = 0, paddingBottom = 0, spacing = 0, itemHeight = 100;
  engine::Ref<engine::UiRect> footer;

  // Appends a new item (parked until it is in view); true when the number of
  // children the content has now falls in the visible window. An item in the
  // list already stays where it is; true when it is shown.
  bool Add(engine::UiRect& item);
  // The same at a position (0 to Count()); for a new item, true when `index`
  // falls in the visible window. Beyond Count() throws std::out_of_range.
  bool Insert(int index, engine::UiRect& item);
  // Takes the item out of the list (it stays where it is, the caller's
  // again); whether it was there.
  bool Remove(engine::UiRect& item);
  engine::UiRect* Get(int index) const;
  bool Contains(const engine::UiRect& item) const;
  int Count() const { return static_cast<int>(children_.size()); }
  void Clear();
  // Scrolls so the item's middle is as near the viewport's middle as the
  // content allows.
  void SnapOnItem(const engine::UiRect& item);

  int ContentHeight() const;
  // The visible window as of now: its first index and its length before
  // the end of the list is taken into account.
  int FirstVisible() const;
  int VisibleCount() const;
  bool IsShown(const engine::UiRect& item) const;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Entry {
    engine::Ref<engine::UiRect> rect;
    bool shown = false;
  };
  engine::Object& Purgatory();
  void Park(Entry& e);
  void DropDestroyed();
  int IndexOf(const engine::UiRect& item) const;
  engine::UiRect* Content() const;
  void SizeContent();

  std::vector<Entry> children_;
  engine::Ref<engine::Object> purgatory_;
};

}  // namespace Mirel
