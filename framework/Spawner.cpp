#include "framework/Spawner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace Mirel {

using engine::Object;
using engine::Ref;
using engine::Scene;

Spawner::ObjectPool& Spawner::AddPool(const std::string& id, const engine::Template* itemTemplate) {
  if (id.empty()) throw std::invalid_argument("ID is required for Spawn Info.");
  if (poolDict.count(id)) throw std::logic_error("An item with the same key has already been added. Key: " + id);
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
  poolDict.emplace(id, std::move(pool));
  return ref;
}

void Spawner::Awake() {
  RegisterSceneSingleton();
  poolDict.clear();
  int total = 0;
  std::vector<Ref<Object>> got;
  for (const SpawnInfo& info : spawnInfo) {
    ObjectPool& pool = AddPool(info.id, info.itemTemplate);
    got.clear();
    for (int i = 0; i < info.capacity; ++i) got.push_back(pool.Get());
    for (const Ref<Object>& o : got) pool.Recycle(o);
    total += std::max(info.capacity, 0);
  }
  activeObjects.clear();
  activeObjects.reserve(static_cast<size_t>(total));
  activeObjectDict.clear();
  activeObjectDict.reserve(static_cast<size_t>(total));
}

Object* Spawner::Spawn(std::string_view id) {
  auto it = poolDict.find(id);
  if (it == poolDict.end()) return nullptr;
  Ref<Object> ref = it->second->Get();
  // An idle object that something else destroyed is dropped for a new one.
  while (!ref) ref = it->second->Get();
  Object* o = ref.Get();
  activeObjects.push_back(ref);
  activeObjectDict[o] = ActiveEntry{it->first, ref};
  return o;
}

bool Spawner::IsOut(const Object* go) const {
  auto it = activeObjectDict.find(go);
  return it != activeObjectDict.end() && it->second.object.Get() == go;
}

void Spawner::UnSpawn(Object* go) {
  if (!go) return;
  auto it = activeObjectDict.find(go);
  if (it == activeObjectDict.end()) return;
  if (it->second.object.Get() != go) {
    // The recorded object died and this is another one at its address.
    activeObjectDict.erase(it);
    return;
  }
  const std::string id = it->second.id;
  go->GetTransform().SetParent(nullptr);
  if (Scene* own = GameObject().GetScene()) GetRuntime().MoveObjectToScene(go, own);
  activeObjects.erase(std::find_if(activeObjects.begin(), activeObjects.end(),
                                   [go](const Ref<Object>& r) { return r.Get() == go; }));
  activeObjectDict.erase(it);
  auto pit = poolDict.find(id);
  if (pit != poolDict.end()) pit->second->Recycle(Ref<Object>(go));
}

const Spawner::ObjectPool* Spawner::FindPool(std::string_view id) const {
  auto it = poolDict.find(id);
  return it == poolDict.end() ? nullptr : it->second.get();
}

void Spawner::OnDestroy() {
  SceneSingleton<Spawner>::OnDestroy();
  for (auto& [id, pool] : poolDict) pool->Dispose();
  poolDict.clear();
  activeObjectDict.clear();
  while (!activeObjects.empty()) {
    Ref<Object> first = activeObjects.front();
    activeObjects.erase(activeObjects.begin());
    if (Object* o = first.Get()) GetRuntime().Destroy(o);
  }
}

}  // namespace Mirel
