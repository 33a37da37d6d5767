/*
 * Shows a window of a long list by moving item rectangles between the scroll content and an
 * inactive holder. Add and Insert only record an item and park it; LateUpdate later works out the
 * window from the scroll position, parks what left it and places what is inside. Entry order in
 * children_ decides each item's position, so inserting or removing shifts the items after it on
 * the next LateUpdate.
 */
#include "framework/SeamlessList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiRect.h"
#include "framework/ScrollView.h"

namespace Mirel {

void SeamlessList::Awake() {
  if (!scrollRect) scrollRect = GetComponent<ScrollView>();
}

engine::UiRect* SeamlessList::Content() const {
  const ScrollView* s = scrollRect.Get();
  return s ? s->content.Get() : nullptr;
}

// Created on first use, and again if the holder has been destroyed meanwhile, so callers always
// get a live object.
engine::Object& SeamlessList::Purgatory() {
  if (engine::Object* p = purgatory_.Get()) return *p;
  engine::Runtime& rt = GetRuntime();
  engine::Object* p = rt.CreateObject(GameObject().Name() + " (hidden items)");
  p->SetActive(false);
  engine::UiRect& r = engine::UiRect::Of(*p);
  r.anchorMin = engine::Vec2(0, 0);
  r.anchorMax = engine::Vec2(1, 1);
  rt.KeepAcrossLoads(p);
  purgatory_ = p;
  return *p;
}

void SeamlessList::OnDestroy() {
  if (engine::Object* p = purgatory_.Get()) GetRuntime().Destroy(p);
}

void SeamlessList::Park(Entry& e) {
  // Cleared before the rectangle is checked, so an entry whose item is gone is no longer marked as
  // shown either.
  e.shown = false;
  engine::UiRect* r = e.rect.Get();
  if (!r) return;
  r->GameObject().SetActive(false);
  r->GetTransform().SetParent(&Purgatory().GetTransform(), false);
}

int SeamlessList::ContentHeight() const {
  const int n = Count();
  if (n == 0) return paddingTop + paddingBottom;
  // Spacing lies only between items: three of height 100 with spacing 10 and paddings of 5 make 5
  // + 300 + 20 + 5 = 330. The empty case above avoids counting minus one gap.
  return paddingTop + itemHeight * n + spacing * (n - 1) + paddingBottom;
}

int SeamlessList::FirstVisible() const {
  const ScrollView* s = scrollRect.Get();
  const int pitch = itemHeight + spacing;
  if (!s || pitch <= 0) return 0;
  // Scrolled to 250 with a pitch of 110, this gives item 2.
  return std::max(0, static_cast<int>(std::floor(s->ScrollPosition() / static_cast<float>(pitch))));
}

int SeamlessList::VisibleCount() const {
  const ScrollView* s = scrollRect.Get();
  if (!s) return 0;
  if (itemHeight <= 0) return Count();
  // A viewport of 450 with items of 100 gives 5. LateUpdate adds 2, so that items cut off at both
  // edges are covered.
  return static_cast<int>(std::ceil(s->ViewportHeight() / static_cast<float>(itemHeight)));
}

int SeamlessList::IndexOf(const engine::UiRect& item) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].rect.Get() == &item) return static_cast<int>(i);
  return -1;
}

bool SeamlessList::Contains(const engine::UiRect& item) const { return IndexOf(item) >= 0; }

bool SeamlessList::IsShown(const engine::UiRect& item) const {
  const engine::Object* parent = item.GameObject().Parent();
  return parent && parent != purgatory_.Get();
}

bool SeamlessList::Add(engine::UiRect& item) {
  if (Contains(item)) return IsShown(item);
  children_.push_back({&item, true});
  // Park clears the shown flag just set. Even when the result is true, the item appears only at
  // the next LateUpdate.
  Park(children_.back());
  const engine::UiRect* content = Content();
  const int k = content ? static_cast<int>(content->GetTransform().Children().size()) : 0;
  const int first = FirstVisible();
  return first <= k && k < first + VisibleCount() + 2;
}

bool SeamlessList::Insert(int index, engine::UiRect& item) {
  // Checked before the range, so an item already listed never throws, whatever the index.
  if (Contains(item)) return IsShown(item);
  if (index < 0 || index > Count())
    throw std::out_of_range("Cannot insert at " + std::to_string(index) + " in a list of " + std::to_string(Count()));
  children_.insert(children_.begin() + index, Entry{&item, true});
  Park(children_[index]);
  const int first = FirstVisible();
  return first <= index && index < first + VisibleCount() + 2;
}

bool SeamlessList::Remove(engine::UiRect& item) {
  const int i = IndexOf(item);
  if (i < 0) return false;
  // Parent and active state are left alone. An item that was parked is still inactive under the
  // holder and would be destroyed with it, so the caller must move it out to keep it.
  children_.erase(children_.begin() + i);
  return true;
}

engine::UiRect* SeamlessList::Get(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("No item " + std::to_string(index) + " in the list");
  return children_[index].rect.Get();
}

void SeamlessList::Clear() { children_.clear(); }

void SeamlessList::SnapOnItem(const engine::UiRect& item) {
  ScrollView* s = scrollRect.Get();
  const int i = IndexOf(item);
  if (!s || i < 0) return;
  const float top = static_cast<float>(paddingTop + i * (itemHeight + spacing));
  SizeContent();  // the list may have grown since the last frame
  // For an item with its top at 1000, a height of 100 and a viewport of 400, this asks for 1000 +
  // 50 - 200 = 850; near the ends the scroll view clamps it.
  s->SetScrollPosition(top + itemHeight * 0.5f - s->ViewportHeight() * 0.5f);
}

void SeamlessList::DropDestroyed() {
  std::erase_if(children_, [](const Entry& e) { return !e.rect; });
}

void SeamlessList::SizeContent() {
  engine::UiRect* content = Content();
  if (!content) return;
  content->anchorMin = engine::Vec2(0, 1);
  content->anchorMax = engine::Vec2(1, 1);
  content->pivot = engine::Vec2(0.5f, 1);
  content->sizeDelta = engine::Vec2(0, static_cast<float>(ContentHeight()));
}

void SeamlessList::LateUpdate() {
  // Must come first: the placing loop dereferences each rect unchecked, and dead entries would
  // still take up space.
  DropDestroyed();
  engine::UiRect* content = Content();
  if (!content) return;
  const float height = static_cast<float>(ContentHeight());
  SizeContent();
  scrollRect->SetScrollPosition(scrollRect->ScrollPosition());  // stays within the new height

  const int n = Count();
  const int first = FirstVisible();
  const int last = std::min(first + VisibleCount() + 2, n);
  for (int i = 0; i < n; ++i)
    if (children_[i].shown && (i < first || i >= last)) Park(children_[i]);
  engine::Transform& contentTransform = content->GetTransform();
  for (int i = first; i < last; ++i) {
    Entry& e = children_[i];
    engine::UiRect& r = *e.rect;
    // Reparenting is skipped for items already in the content, while position and size are
    // rewritten each time because index or settings may have changed.
    if (r.GameObject().Parent() != &content->GameObject()) r.GetTransform().SetParent(&contentTransform, false);
    r.anchorMin = engine::Vec2(0, 1);
    r.anchorMax = engine::Vec2(1, 1);
    r.pivot = engine::Vec2(0.5f, 1);
    r.sizeDelta = engine::Vec2(0, static_cast<float>(itemHeight));
    // Negative because y points up: item 3 with height 100, spacing 10 and paddingTop 5 sits at
    // -335.
    r.anchoredPosition = engine::Vec2(0, -static_cast<float>(paddingTop + i * (itemHeight + spacing)));
    r.GameObject().SetActive(true);
    e.shown = true;
  }
  if (engine::UiRect* f = footer.Get()) {
    f->anchorMin = engine::Vec2(0, 1);
    f->anchorMax = engine::Vec2(1, 1);
    f->pivot = engine::Vec2(0.5f, 1);
    f->anchoredPosition = engine::Vec2(0, -height);
    // Items that entered the content above may have been added after the footer, so it is moved to
    // the end again.
    f->GetTransform().SetAsLastSibling();
  }
}

}  // namespace Mirel
