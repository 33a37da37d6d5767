/*
 * Hands out and takes back pooled copies of templates, one pool per id, all owned by the scene's
 * spawner. Awake builds the pools from spawnInfo and fills them, so it has to run before Spawn can
 * find an id. Spawn takes an object from its pool and records it in activeObjects_ and
 * activeObjectDict_; UnSpawn looks that record up to learn which pool the object goes back to.
 * OnDestroy disposes the pools and destroys what is still out.
 */
#include "framework/Spawner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace Mirel {

using engine::Object;
using engine::Ref;
using engine::Scene;

// The pool's callbacks outlive this call, so they hold the spawner's object by weak reference and
// check it on use. A null template is accepted here and throws only when the pool first has to
// make an object: during Awake with a capacity above 0, otherwise at the first Spawn.
Spawner::ObjectPool& Spawner::AddPool(const std::string& id, const engine::Template* itemTemplate) {
  if (id.empty()) throw std::invalid_argument("ID is required for Spawn Info.");
  if (poolDict_.count(id)) throw std::logic_error("An item with the same key has already been added. Key: " + id);
  engine::Runtime* rt = &GetRuntime();
  Ref<Object> self(&GameObject());
  auto pool = std::make_unique<ObjectPool>(
      [rt, self, itemTemplate]() -> Ref<Object> {
        if (!itemTemplate) throw std::invalid_argument("Spawn Info has no template.");
        Object* o = rt->Instantiate(*itemTemplate);
        if (Object* owner = self.Get(); owner && owner->GetScene()) rt->MoveObjectToScene(o, owner->GetScene());
        return Ref<Object>(o);
      },
      [](Ref<Object> o) {
        if (Object* p = o.Get()) p->SetActive(true);
      },
      [](Ref<Object> o) {
        if (Object* p = o.Get()) p->SetActive(false);
      },
      [rt](Ref<Object> o) {
        if (Object* p = o.Get()) rt->Destroy(p);
      });
  ObjectPool& ref = *pool;
  poolDict_.emplace(id, std::move(pool));
  return ref;
}

void Spawner::Awake() {
  RegisterSceneSingleton();
  poolDict_.clear();
  int total = 0;
  std::vector<Ref<Object>> got;
  for (const SpawnInfo& info : spawnInfo) {
    ObjectPool& pool = AddPool(info.id, info.itemTemplate);
    got.clear();
    // All objects are taken before any is given back. Recycling each one straight away would let
    // the next Get return the same object, so a capacity of 3 would make one object instead of
    // three.
    for (int i = 0; i < info.capacity; ++i) got.push_back(pool.Get());
    for (const Ref<Object>& o : got) pool.Recycle(o);
    total += std::max(info.capacity, 0);
  }
  activeObjects_.clear();
  activeObjects_.reserve(static_cast<size_t>(total));
  activeObjectDict_.clear();
  activeObjectDict_.reserve(static_cast<size_t>(total));
}

void Spawner::Prewarm(std::span<const PoolSize> sizes) {
  struct Taken {
    ObjectPool* pool;
    std::vector<Ref<Object>> idle;  // popped, top first
    std::vector<Ref<Object>> made;  // in the order made
  };
  std::vector<Taken> taken;
  taken.reserve(poolDict_.size());
  size_t total = 0;
  for (auto& [id, pool] : poolDict_) {
    Taken t{pool.get(), {}, {}};
    const size_t idle = pool->Bin().size();
    t.idle.reserve(idle);
    // Takes exactly as many as are idle, so this loop empties the bin without making anything new.
    for (size_t i = 0; i < idle; ++i) t.idle.push_back(pool->Get());
    // The clamp comes before the comparison because a count of -1 cast to size_t would be huge and
    // the loop would not end. Objects already out count as made: with 5 made, 2 of them idle, and
    // a count of 8, three more are made. If an id is listed twice, the larger count wins.
    for (const PoolSize& s : sizes)
      if (s.id == id)
        while (pool->Made() < static_cast<size_t>(std::max(s.count, 0))) t.made.push_back(pool->Get());
    total += pool->Made();
    taken.push_back(std::move(t));
  }
  for (Taken& t : taken) {
    // The idle objects were popped top first, so they go back in reverse: C, B, A returns as A, B,
    // C, with C on top again.
    for (auto it = t.idle.rbegin(); it != t.idle.rend(); ++it) t.pool->Recycle(*it);
    for (const Ref<Object>& o : t.made) t.pool->Recycle(o);
  }
  if (activeObjects_.capacity() < total) activeObjects_.reserve(total);
  if (activeObjectDict_.capacity() < total) activeObjectDict_.reserve(total);
}

Spawner::ActiveEntry* Spawner::FindActive(const Object* go) {
  return const_cast<ActiveEntry*>(static_cast<const Spawner*>(this)->FindActive(go));
}

// Matches by address alone, so a hit may belong to a dead object whose address was reused. Callers
// compare the entry's weak reference before relying on it.
const Spawner::ActiveEntry* Spawner::FindActive(const Object* go) const {
  for (const ActiveEntry& e : activeObjectDict_)
    if (e.key == go) return &e;
  return nullptr;
}

// Fills the gap with the last entry, so order is not kept and pointers to entries must not be used
// afterwards.
void Spawner::RemoveActive(ActiveEntry* e) {
  *e = std::move(activeObjectDict_.back());
  activeObjectDict_.pop_back();
}

Object* Spawner::Spawn(std::string_view id) {
  auto it = poolDict_.find(id);
  if (it == poolDict_.end()) return nullptr;
  Ref<Object> ref = it->second->Get();
  // An idle object that something else destroyed is dropped for a new one.
  while (!ref) ref = it->second->Get();
  Object* o = ref.Get();
  if (ActiveEntry* stale = FindActive(o)) RemoveActive(stale);  // a dead object's address, reused
  activeObjects_.push_back(ref);
  activeObjectDict_.push_back(ActiveEntry{o, &it->first, it->second.get(), ref});
  return o;
}

bool Spawner::IsOut(const Object* go) const {
  const ActiveEntry* e = FindActive(go);
  return e && e->object.Get() == go;
}

void Spawner::UnSpawn(Object* go) {
  if (!go) return;
  ActiveEntry* e = FindActive(go);
  if (!e) return;
  if (e->object.Get() != go) {
    // The recorded object died and this is another one at its address.
    RemoveActive(e);
    return;
  }
  // Read now, because RemoveActive overwrites the entry.
  ObjectPool* pool = e->pool;
  go->GetTransform().SetParent(nullptr);
  if (Scene* own = GameObject().GetScene()) GetRuntime().MoveObjectToScene(go, own);
  activeObjects_.erase(std::find_if(activeObjects_.begin(), activeObjects_.end(),
                                   [go](const Ref<Object>& r) { return r.Get() == go; }));
  RemoveActive(FindActive(go));
  pool->Recycle(Ref<Object>(go));
}

const Spawner::ObjectPool* Spawner::FindPool(std::string_view id) const {
  auto it = poolDict_.find(id);
  return it == poolDict_.end() ? nullptr : it->second.get();
}

void Spawner::OnDestroy() {
  SceneSingleton<Spawner>::OnDestroy();
  for (auto& [id, pool] : poolDict_) pool->Dispose();
  // Emptied before the remaining objects are destroyed, so an UnSpawn called during their
  // destruction finds no entry and returns without reaching a pool that is gone.
  activeObjectDict_.clear();
  poolDict_.clear();
  while (!activeObjects_.empty()) {
    Ref<Object> first = activeObjects_.front();
    activeObjects_.erase(activeObjects_.begin());
    if (Object* o = first.Get()) GetRuntime().Destroy(o);
  }
}

}  // namespace Mirel
