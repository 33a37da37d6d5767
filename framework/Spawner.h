#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "framework/Pool.h"
#include "framework/SceneSingleton.h"

namespace Mirel {

// The scene's owner of pooled objects: one pool of template copies per id,
// prewarmed at creation; Spawn hands an object out by id and UnSpawn takes it
// back. Everything it made is destroyed with it.
class Spawner : public SceneSingleton<Spawner> {
 public:
  struct SpawnInfo {
    std::string id;
    const engine::Template* itemTemplate = nullptr;
    int capacity = 0;  // objects made when the pool is set up; 0 or less makes them on demand
  };
  // Pooled objects are held by weak reference, so one that something else
  // destroyed (its scene unloaded under it) is skipped rather than touched.
  using ObjectPool = Pool<engine::Ref<engine::Object>>;

  // Set on the scene object before it wakes.
  std::vector<SpawnInfo> spawnInfo;

  // Creates and registers the pool of one id. Throws std::invalid_argument
  // for an empty id and std::logic_error for an id that has a pool already.
  ObjectPool& AddPool(const std::string& id, const engine::Template* itemTemplate);
  // An object of that id's pool, active, or null when there is no such pool.
  engine::Object* Spawn(std::string_view id);
  // Gives a spawned object back; anything else is ignored.
  void UnSpawn(engine::Object* go);

  struct PoolSize {
    std::string_view id;
    int count = 0;
  };
  // Grows each named pool until it has made `count` objects (ids without a
  // pool, and pools that have made as many, are left as they are), then
  // takes every idle object of every pool out at once and gives them back,
  // as the start does for one pool: what they hold while out together (their
  // routines, their places in the engine's lists) is made now, not in the
  // first fight. Idle objects keep their order in their bins; new ones go on
  // top, the last made on top. Meant for when a level has been built.
  void Prewarm(std::span<const PoolSize> sizes);

  // Read access for tests and tools.
  const ObjectPool* FindPool(std::string_view id) const;
  const std::vector<engine::Ref<engine::Object>>& ActiveObjects() const { return activeObjects_; }
  bool IsOut(const engine::Object* go) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  std::map<std::string, std::unique_ptr<ObjectPool>, std::less<>> poolDict_;
  // What is out, by object: the pool it came from. Kept as a flat list made
  // once with room for the prewarmed total, so spawning allocates nothing
  // while no pool grows.
  struct ActiveEntry {
    const engine::Object* key = nullptr;
    const std::string* id = nullptr;  // the pool's key in poolDict
    ObjectPool* pool = nullptr;
    engine::Ref<engine::Object> object;  // tells a live key from a reused address
  };
  ActiveEntry* FindActive(const engine::Object* go);
  const ActiveEntry* FindActive(const engine::Object* go) const;
  void RemoveActive(ActiveEntry* e);
  std::vector<engine::Ref<engine::Object>> activeObjects_;
  std::vector<ActiveEntry> activeObjectDict_;
};

}  // namespace Mirel
