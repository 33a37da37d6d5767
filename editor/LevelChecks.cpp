#include "editor/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "actors/Dog.h"
#include "actors/Guard.h"
#include "actors/Player.h"
#include "editor/EditorDocument.h"
#include "editor/LevelBench.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "items/Chest.h"
#include "items/Door.h"
#include "items/Wall.h"
#include "stage/Item.h"
#include "stage/LevelLimits.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"

namespace Ombrel::Editor {

namespace {

using engine::Vec3;

// How far two boxes must reach into each other to overlap (world units):
// pieces that only touch do not.
constexpr float kOverlapTolerance = 0.05f;
constexpr float kWallShare = 0.5f;
// How far from a chest's or the door's box the player may stand to open or
// enter it (a little less than its trigger reaches), and how far off the
// mesh that may be.
constexpr float kReach = 0.45f;
constexpr float kMeshSearch = 0.3f;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Box {
  Vec3 min, max;
};

// The solid (not trigger) volumes of an item's object and its children,
// enabled or not: what its shape is, whatever state it starts in.
std::vector<Box> SolidBoxes(const Plexa::Item& item) {
  std::vector<engine::Collider*> colliders;
  item.GameObject().GetComponentsInChildren<engine::Collider>(colliders, true);
  std::vector<Box> out;
  for (const engine::Collider* c : colliders) {
    if (c->IsTrigger()) continue;
    Box b;
    c->WorldBounds(b.min, b.max);
    out.push_back(b);
  }
  return out;
}

// How much of `item`'s footprint (x-z) lies inside `wall`, 0 to 1, when
// their heights meet.
float ShareInside(const Box& item, const Box& wall) {
  if (std::min(item.max.y, wall.max.y) - std::max(item.min.y, wall.min.y) <= kOverlapTolerance) return 0;
  const float x = std::min(item.max.x, wall.max.x) - std::max(item.min.x, wall.min.x);
  const float z = std::min(item.max.z, wall.max.z) - std::max(item.min.z, wall.min.z);
  if (x <= kOverlapTolerance || z <= kOverlapTolerance) return 0;
  const float area = (item.max.x - item.min.x) * (item.max.z - item.min.z);
  return area > 0 ? x * z / area : 1;
}

// A piece stands in a wall when its middle is in one, or half its
// footprint or more is: a piece that only grazes a wall (as shipped
// chests in corners do) still works.
bool InWall(const Box& item, const Box& wall) {
  const Vec3 mid = (item.min + item.max) * 0.5f;
  const bool midInside = mid.x > wall.min.x && mid.x < wall.max.x && mid.z > wall.min.z && mid.z < wall.max.z &&
                         ShareInside(item, wall) > 0;
  return midInside || ShareInside(item, wall) >= kWallShare;
}

// The field a refusal is about, from the level tool's reason.
std::string FieldOf(const std::string& reason) {
  const auto quoted = [&](const std::string& before) -> std::string {
    const size_t at = reason.find(before);
    if (at == std::string::npos) return {};
    const size_t start = at + before.size();
    const size_t end = reason.find('\'', start);
    return end == std::string::npos ? std::string() : reason.substr(start, end - start);
  };
  if (const std::string key = quoted("payload key '"); !key.empty()) return "payload." + key;
  for (const char* field : {"position", "rotation", "scale", "template", "payload", "id"})
    if (reason.find(field) != std::string::npos) return field;
  return {};
}

// The navigation settings the game builds a level's mesh with: those of the
// main flow's surface.
engine::NavBuildSettings GameNavSettings(engine::Runtime& rt) {
  engine::NavBuildSettings settings;
  const engine::Template* flow = rt.Templates().Find("Flows/main");
  if (!flow) return settings;
  engine::Object* holder = rt.CreateObject("FlowSettings");
  holder->SetActive(false);  // built, never woken
  flow->build(*holder);
  if (const auto* surface = holder->GetComponent<engine::NavSurface>()) settings = surface->settings;
  rt.DestroyImmediate(holder);
  return settings;
}

void Broken(std::vector<LevelProblem>& out, const EditorDocument& doc, long long item, std::string field,
            std::string message) {
  LevelProblem p;
  p.kind = LevelProblem::Kind::Broken;
  p.item = item;
  if (item >= 0) p.id = doc.At(static_cast<size_t>(item)).Id();
  p.field = std::move(field);
  p.message = doc.Name() + (item >= 0 ? ": record " + std::to_string(item) : std::string()) + ": " + message;
  out.push_back(std::move(p));
}

}  // namespace

bool LevelChecks::IsPlayer(const Json& record) {
  const auto t = record.find("template");
  return t != record.end() && t->is_string() && t->get<std::string>() == "Player";
}

std::string LevelChecks::SecondPlayer(std::string_view sourceName, size_t index, long long first) {
  return std::string(sourceName) + ": record " + std::to_string(index) + ": a second player; the level plays record " +
         std::to_string(first) + "'s alone";
}

std::vector<LevelProblem> LevelChecks::Run(const EditorDocument& doc) {
  std::vector<LevelProblem> out;
  LevelBench bench;

  // What the level tool refuses, item by item.
  std::vector<size_t> kept;  // the items it takes
  long long firstPlayer = -1;
  for (size_t i = 0; i < doc.Count(); ++i) {
    const bool isPlayer = IsPlayer(doc.At(i).Record());
    if (isPlayer && firstPlayer >= 0) {
      out.push_back({LevelProblem::Kind::Broken, static_cast<long long>(i), doc.At(i).Id(), "template",
                     SecondPlayer(doc.Name(), i, firstPlayer)});
      continue;
    }
    try {
      bench.Spawn(doc.At(i).Record(), doc.Name(), static_cast<long long>(i));
      kept.push_back(i);
      if (isPlayer) firstPlayer = static_cast<long long>(i);
    } catch (const Plexa::LevelSource::Error& e) {
      LevelProblem p;
      p.item = static_cast<long long>(i);
      p.id = doc.At(i).Id();
      p.field = FieldOf(e.Reason());
      p.message = e.what();
      out.push_back(std::move(p));
    }
  }
  try {
    Plexa::LevelLimits::CheckItemCount(doc.Count());
  } catch (const std::exception& e) {
    out.push_back({LevelProblem::Kind::Refused, -1, "", "", Plexa::LevelSource::Error(doc.Name(), -1, e.what()).what()});
  }

  // Ids found twice: only the later item is found by it.
  std::map<std::string, size_t> firstOf;
  for (size_t i = 0; i < doc.Count(); ++i) {
    const std::string& id = doc.At(i).Id();
    if (id.empty()) continue;
    if (const auto it = firstOf.find(id); it != firstOf.end())
      Broken(out, doc, static_cast<long long>(i), "id",
             "the id '" + id + "' is record " + std::to_string(it->second) + "'s too; only this one is found by it");
    else
      firstOf.emplace(id, i);
  }

  if (!doc.LevelType().empty() && doc.LevelType() != "main") return out;

  // The level as the game builds it, of the items the tool takes.
  Json source = Json::object();
  source["items"] = Json::array();
  for (size_t i : kept) source["items"].push_back(doc.At(i).Record());
  Plexa::Stage* stage = nullptr;
  try {
    stage = &bench.Load(bench.Compile(source.dump(), doc.Name()));
    // One frame, as the game runs before it builds the navigation: items
    // that shape themselves when they start (the floor) have done so.
    bench.Rt().Step(kFrameSeconds);
  } catch (const std::exception& e) {
    out.push_back({LevelProblem::Kind::Refused, -1, "", "", e.what()});
    return out;
  }
  const Actors::Player* player = nullptr;
  size_t playerIndex = 0;
  const Items::Door* door = nullptr;
  size_t doorIndex = 0;
  std::vector<std::pair<size_t, const Items::Chest*>> chests;
  std::vector<Box> walls;
  size_t k = 0;
  for (engine::Transform* child : stage->GetTransform().Children()) {
    const Plexa::Item* item = child->GameObject().GetComponent<Plexa::Item>();
    if (!item || k >= kept.size()) continue;
    const size_t index = kept[k++];
    if (!player)
      if (const auto* p = child->GameObject().GetComponent<Actors::Player>()) player = p, playerIndex = index;
    if (const auto* d = dynamic_cast<const Items::Door*>(item)) door = d, doorIndex = index;  // the last one is the exit
    if (const auto* c = dynamic_cast<const Items::Chest*>(item)) chests.emplace_back(index, c);
    // A guard or dog naming a route the level does not have stands still.
    const auto* guard = dynamic_cast<const Actors::Guard*>(item);
    const auto* dog = dynamic_cast<const Actors::Dog*>(item);
    const std::string route = guard ? guard->data.waypointId : dog ? dog->waypointID : std::string();
    if (!route.empty() && !(guard ? guard->Route() : dog->Route()))
      Broken(out, doc, static_cast<long long>(index), guard ? "payload.waypointId" : "",
             "the route '" + route + "' it patrols is not in the level");
    if (dynamic_cast<const Items::Wall*>(item)) {
      const auto boxes = SolidBoxes(*item);
      walls.insert(walls.end(), boxes.begin(), boxes.end());
    }
  }
  if (!player) Broken(out, doc, -1, "", "the level has no player spawn (a \"Player\" item)");
  if (!door) Broken(out, doc, -1, "", "the level has no exit door (a \"Door\" item)");

  const auto inWall = [&](const Plexa::Item& item) {
    for (const Box& b : SolidBoxes(item))
      for (const Box& w : walls)
        if (InWall(b, w)) return true;
    return false;
  };
  for (const auto& [index, chest] : chests)
    if (inWall(*chest)) Broken(out, doc, static_cast<long long>(index), "position", "the chest overlaps a wall");
  if (door && inWall(*door))
    Broken(out, doc, static_cast<long long>(doorIndex), "position", "the door's doorway overlaps a wall");

  // Every chest within the player's reach on the navigation mesh the game
  // builds for the level.
  if (!player) return out;
  engine::Runtime& rt = bench.Rt();
  engine::Object* navObject = rt.CreateObject("Navigation");
  auto* surface = navObject->AddComponent<engine::NavSurface>();
  surface->settings = GameNavSettings(rt);
  if (!surface->BuildNavMesh()) {
    Broken(out, doc, -1, "", "the level has no floor to walk on");
    return out;
  }
  const engine::NavWorld& nav = rt.GetSystem<engine::NavWorld>();
  Vec3 start;
  const Vec3 spawn = player->GetTransform().Position();
  if (!nav.SamplePosition(spawn, Vec3(1, 2, 1), start)) {
    Broken(out, doc, static_cast<long long>(playerIndex), "position", "the player's spawn is not on the floor");
    return out;
  }
  // Within reach: standing on the mesh just off one side of the item's box,
  // on a way from the spawn.
  const auto reaches = [&](const Plexa::Item& item) {
    for (const Box& b : SolidBoxes(item)) {
      const Vec3 c = (b.min + b.max) * 0.5f;
      const Vec3 half = (b.max - b.min) * 0.5f;
      const Vec3 sides[4] = {{c.x - half.x - kReach, c.y, c.z}, {c.x + half.x + kReach, c.y, c.z},
                             {c.x, c.y, c.z - half.z - kReach}, {c.x, c.y, c.z + half.z + kReach}};
      for (const Vec3& s : sides) {
        Vec3 at;
        float length = 0;
        // The nearest point of a polygon near `s`: it may lie farther off.
        if (nav.SamplePosition(s, Vec3(kMeshSearch, 2, kMeshSearch), at) && std::fabs(at.x - s.x) <= kMeshSearch &&
            std::fabs(at.z - s.z) <= kMeshSearch && nav.PathLength(start, at, length))
          return true;
      }
    }
    return false;
  };
  for (const auto& [index, chest] : chests)
    if (!reaches(*chest))
      Broken(out, doc, static_cast<long long>(index), "position",
             "the player cannot reach the chest (no way to it on the navigation mesh)");
  if (door && !reaches(*door))
    Broken(out, doc, static_cast<long long>(doorIndex), "position",
           "the player cannot reach the exit door (no way to it on the navigation mesh)");
  return out;
}

}  // namespace Ombrel::Editor
