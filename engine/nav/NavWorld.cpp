/*
 * Makes a Detour mesh from triangles with Recast, or from matching made-ahead bytes, and runs path
 * queries and a crowd of agents on it. Build replaces mesh, query and crowd together, then ties
 * obstacles to their polygons and places the registered agents again; Clear undoes that but keeps
 * both registered. Obstacles act only through polygon flags, which the query filter and the
 * crowd's copy of it read, so switching one needs no rebuild. Once per frame Update feeds
 * positions and parameters to the crowd, advances it and writes the results back to the objects.
 * An index_ or cut_ of -1 means not in the current mesh.
 */
#include "engine/nav/NavWorld.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"

namespace engine {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr unsigned short kBlockedFlag = 2;  // a closed obstacle's polygon
constexpr int kMaxPathPolys = 256;
// Search nodes the query may use at once; a search that runs out of them ends with a partial path.
constexpr int kMaxNodes = 2048;
// Half extents of the box searched for a polygon: a point matches mesh up to 2 units away sideways
// and 4 up or down.
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

// Frees Recast's intermediate data on every way out of a build.
struct RecastData {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // A build that stops early leaves later members null, which Recast's free functions accept.
  ~RecastData() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Made-ahead data: "NAV1", the 64-bit key of the input (low byte first),
// then the mesh's data as Detour makes it.
constexpr char kBakedMagic[4] = {'N', 'A', 'V', '1'};
// 4 bytes of magic and 8 of key; the mesh data starts right after.
constexpr size_t kBakedHeader = 12;

// FNV-1a over everything a build reads.
struct InputHash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the bytes as they lie in memory, so a key depends on byte order and on the width of
  // size_t, and T must have no padding.
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

// Returns 0 for data that is too short or starts with other bytes. InputKey never returns 0, so
// such data matches no input. The low byte comes first: key bytes 1, 2 and then zeros read as 513.
uint64_t BakedKey(const std::vector<unsigned char>& baked) {
  if (baked.size() < kBakedHeader || std::memcmp(baked.data(), kBakedMagic, 4) != 0) return 0;
  uint64_t key = 0;
  for (int i = 0; i < 8; ++i) key |= uint64_t(baked[4 + size_t(i)]) << (8 * i);
  return key;
}

// Covers the states between a request and its result. A failed target is not pending, and neither
// is an agent without one.
bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// Two parallel lists indexed by an obstacle's cut_: who owns the cut, and which polygons it
// became. The mesh area of cut i is i + 1. An owner is null once its obstacle has been removed
// while the mesh lives on.
struct NavWorld::Cuts {
  std::vector<NavObstacle*> owners;
  std::vector<std::vector<dtPolyRef>> polys;
};

// Work buffers shared by PathLength and AgentRemainingDistance. Both are const yet write here, so
// they must not run at the same time on different threads.
struct NavWorld::Scratch {
  dtPolyRef path[kMaxPathPolys];
  float straight[kMaxPathPolys * 3];
  dtPolyRef straightRefs[kMaxPathPolys];
  unsigned char straightFlags[kMaxPathPolys];
};

NavWorld::NavWorld(Runtime& rt)
    : rt_(rt), filter_(std::make_unique<dtQueryFilter>()), cuts_(std::make_unique<Cuts>()), scratch_(std::make_unique<Scratch>()) {
  // A polygon passes when it has an included flag and no excluded one. A closed obstacle's polygon
  // carries both (1 | 2 = 3) and is refused.
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(kBlockedFlag);
  agents_.reserve(kMaxAgents);
  hook_ = rt_.AddPhaseHook(FramePhase::AfterUpdate, FramePriority::NavAgents, [this] { Update(Time::DeltaTime()); });
}

// Components may outlive the world, so their back pointers are nulled. Obstacles are let go after
// Clear, which still resets their cut_.
NavWorld::~NavWorld() {
  for (NavAgent* a : agents_) {
    a->world_ = nullptr;
    a->index_ = -1;
  }
  agents_.clear();
  Clear();
  for (NavObstacle* o : obstacles_) o->world_ = nullptr;
  obstacles_.clear();
}

// Drops the mesh and what depends on it. Agents and obstacles stay registered, and agents keep
// their destinations, so the next Build can take them up again.
void NavWorld::Clear() {
  for (NavAgent* a : agents_) a->index_ = -1;
  for (NavObstacle* o : cuts_->owners)
    if (o) o->cut_ = -1;
  cuts_->owners.clear();
  cuts_->polys.clear();
  baked_.clear();
  // Users go before what they use: the crowd and the query both point into the mesh, so it is
  // freed last.
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  // Null pointers are how the other methods tell that there is no mesh.
  crowd_ = nullptr;
  query_ = nullptr;
  mesh_ = nullptr;
}

// Identifies a build's input, to decide whether made-ahead data fits. Whether an obstacle is open
// or closed is not part of it, since that is applied to the finished mesh.
uint64_t NavWorld::InputKey(const std::vector<float>& verts, const std::vector<int>& tris,
                            const std::vector<unsigned char>& walkable, const NavBuildSettings& s,
                            const std::vector<const Cut*>& kept) {
  InputHash h;
  // Each list is preceded by its length, so values moving from the end of one list to the start of
  // the next change the key.
  h.Value(verts.size());
  h.Bytes(verts.data(), verts.size() * sizeof(float));
  h.Value(tris.size());
  h.Bytes(tris.data(), tris.size() * sizeof(int));
  h.Value(walkable.size());
  h.Bytes(walkable.data(), walkable.size());
  // Settings are hashed field by field; a field added to NavBuildSettings that affects the mesh
  // must be added here, or old data would still match.
  for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                  s.minRegionArea})
    h.Value(f);
  h.Value(kept.size());
  for (const Cut* c : kept) {
    h.Value(c->corners.size());
    h.Bytes(c->corners.data(), c->corners.size() * sizeof(Vec2));
    h.Value(c->minY);
    h.Value(c->maxY);
  }
  return h.h == 0 ? 1 : h.h;  // 0 is no key
}

// Runs the Recast steps from triangles to Detour tile data. On true, `*data` is a buffer from
// Detour's allocator that the caller owns; on false, the step that failed has been logged.
bool NavWorld::RunRecast(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts,
                         const std::vector<int>& tris, const std::vector<unsigned char>& walkable,
                         const NavBuildSettings& s, const std::vector<const Cut*>& kept, unsigned char** data,
                         int* dataSize) {
  const int nv = int(verts.size() / 3), nt = int(tris.size() / 3);
  RecastData d;
  std::vector<unsigned char> areas(size_t(nt), RC_NULL_AREA);
  d.solid = rcAllocHeightfield();
  if (!d.solid || !rcCreateHeightfield(&ctx, *d.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Log::Error("Navigation mesh build failed: heightfield");
    return false;
  }
  // This only marks triangles within the slope limit and leaves the others as they were, which is
  // why the areas start out null.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
  // Must follow the slope marking, which would turn these back into floor. The triangles are still
  // rasterized, so they block without being walkable.
  for (int i = 0; i < nt; ++i)
    if (i < int(walkable.size()) && !walkable[size_t(i)]) areas[size_t(i)] = RC_NULL_AREA;
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *d.solid, cfg.walkableClimb)) {
    Log::Error("Navigation mesh build failed: rasterization");
    return false;
  }
  // The order matters: this filter can make low steps walkable again, and the next two then take
  // away ledges and places without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *d.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *d.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *d.solid);

  d.chf = rcAllocCompactHeightfield();
  // Eroding by the agent's radius lets paths treat the agent as a point: its centre may follow the
  // mesh border without its body entering a wall.
  if (!d.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *d.solid, *d.chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *d.chf)) {
    Log::Error("Navigation mesh build failed: regions");
    return false;
  }
  // Each cut is an area of its own (1, 2, ...): regions, and so polygons,
  // never reach across its border.
  std::vector<float> corners;
  // Marking skips spans that are not walkable, so a cut only relabels floor that survived the
  // erosion. Where two cuts overlap, the later one takes the floor. With at most 62 cuts the ids
  // stay below RC_WALKABLE_AREA, which is 63.
  for (size_t i = 0; i < kept.size(); ++i) {
    corners.clear();
    // The outline lies in the ground plane, so its y is the world's z; the height range is passed
    // separately.
    for (const Vec2& c : kept[i]->corners) corners.insert(corners.end(), {c.x, 0.0f, c.y});
    rcMarkConvexPolyArea(&ctx, corners.data(), int(kept[i]->corners.size()), kept[i]->minY, kept[i]->maxY,
                         static_cast<unsigned char>(i + 1), *d.chf);
  }
  // The regions grow from the distance field, so it has to be built first. The border size is 0
  // because the whole level is a single tile.
  if (!rcBuildDistanceField(&ctx, *d.chf) || !rcBuildRegions(&ctx, *d.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Log::Error("Navigation mesh build failed: regions");
    return false;
  }
  d.cset = rcAllocContourSet();
  if (!d.cset || !rcBuildContours(&ctx, *d.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *d.cset)) {
    Log::Error("Navigation mesh build failed: contours");
    return false;
  }
  d.pmesh = rcAllocPolyMesh();
  if (!d.pmesh || !rcBuildPolyMesh(&ctx, *d.cset, cfg.maxVertsPerPoly, *d.pmesh)) {
    Log::Error("Navigation mesh build failed: polygons");
    return false;
  }
  d.dmesh = rcAllocPolyMeshDetail();
  if (!d.dmesh || !rcBuildPolyMeshDetail(&ctx, *d.pmesh, *d.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *d.dmesh)) {
    Log::Error("Navigation mesh build failed: detail mesh");
    return false;
  }
  // Recast does not treat an empty result as an error, so it is caught here.
  if (d.pmesh->npolys == 0) {
    Log::Error("Navigation mesh build failed: nothing walkable");
    return false;
  }
  // Walkable polygons must carry a flag the query filter includes; those of
  // the cuts are set by their obstacles below.
  for (int i = 0; i < d.pmesh->npolys; ++i) {
    const unsigned char area = d.pmesh->areas[i];
    // Cut polygons start out open, which keeps the obstacles' current state out of the mesh data.
    d.pmesh->flags[i] = area == RC_WALKABLE_AREA || (area >= 1 && area <= kept.size()) ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = d.pmesh->verts;
  params.vertCount = d.pmesh->nverts;
  params.polys = d.pmesh->polys;
  params.polyAreas = d.pmesh->areas;
  params.polyFlags = d.pmesh->flags;
  params.polyCount = d.pmesh->npolys;
  params.nvp = d.pmesh->nvp;
  params.detailMeshes = d.dmesh->meshes;
  params.detailVerts = d.dmesh->verts;
  params.detailVertsCount = d.dmesh->nverts;
  params.detailTris = d.dmesh->tris;
  params.detailTriCount = d.dmesh->ntris;
  // Detour takes these in world units, unlike the cell counts in `cfg`.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, d.pmesh->bmin);
  rcVcopy(params.bmax, d.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, data, dataSize)) {
    Log::Error("Navigation mesh build failed: mesh data");
    return false;
  }
  return true;
}

// Returns the number of polygons, or -1 when no mesh could be made. The old mesh is dropped first,
// so after a failure there is none and the agents are off the mesh until a later build succeeds.
int NavWorld::Build(const std::vector<float>& verts, const std::vector<int>& tris,
                    const std::vector<unsigned char>& walkable, const NavBuildSettings& s, const std::vector<Cut>& cuts,
                    const std::vector<unsigned char>* baked) {
  Clear();
  const int nv = int(verts.size() / 3), nt = int(tris.size() / 3);
  if (nv == 0 || nt == 0) {
    // A level with no floor (an empty level) has nothing to walk on.
    Log::Warning("Navigation mesh not built: no walkable geometry");
    return -1;
  }
  // False turns off Recast's own logging and timers.
  rcContext ctx(false);
  rcConfig cfg{};
  // With the default radius of 0.5, cells are about 0.167 across and 0.083 high.
  cfg.cs = s.cellSize > 0 ? s.cellSize : std::max(0.1f, s.agentRadius / 3.0f);
  cfg.ch = s.cellHeight > 0 ? s.cellHeight : cfg.cs * 0.5f;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the mesh never promises more room than
  // the agent has. The defaults give 24 cells of height, 4 of climb (0.4 / 0.083 = 4.8) and 3 of
  // radius. Recast needs a height of at least 3.
  cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Square units become cells: with cells 0.5 across, 2.0 is 8 cells, and the merge size below is
  // 80.
  cfg.minRegionArea = std::max(1, int(s.minRegionArea / (cfg.cs * cfg.cs)));
  cfg.mergeRegionArea = int(20.0f / (cfg.cs * cfg.cs));
  // Detour polygons hold at most 6 vertices.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  cfg.bmin[1] -= cfg.ch;
  // Leaves headroom for an agent standing on the highest floor.
  cfg.bmax[1] += s.agentHeight;
  // A level far larger than any walkable floor (or with coordinates that are
  // no numbers) would ask for a heightfield of absurd size: refuse it.
  for (float v : verts)
    if (!std::isfinite(v)) {
      Log::Warning("Navigation mesh not built: the geometry has coordinates that are not finite");
      return -1;
    }
  // Counted in double and checked before rcCalcGridSize turns the sizes into ints, which a huge
  // extent would overflow.
  const double cellsX = std::ceil((double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
  const double cellsZ = std::ceil((double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
  const double cellsY = std::ceil((double(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch);
  if (cellsX > kMaxGridSide || cellsZ > kMaxGridSide || cellsY > kMaxGridHeight) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "Navigation mesh not built: the geometry spans %.0f x %.0f x %.0f cells, more than %d across or %d up",
                  cellsX, cellsZ, cellsY, kMaxGridSide, kMaxGridHeight);
    Log::Warning(line);
    return -1;
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width < 1 || cfg.height < 1) {  // geometry thinner than a cell: nothing to stand on
    Log::Warning("Navigation mesh not built: no walkable geometry");
    return -1;
  }

  // The cuts the mesh takes, each with its obstacle.
  std::vector<NavObstacle*> owners;
  // Points into `cuts`, so it is only good during this call. A cut's position here is its
  // obstacle's cut_ and, plus one, its area in the mesh.
  std::vector<const Cut*> kept;
  for (const Cut& cut : cuts) {
    if (int(owners.size()) == kMaxCuts) {
      Log::Warning("Navigation obstacle '" + (cut.obstacle ? cut.obstacle->GameObject().Name() : std::string()) +
                   "' left out: a mesh takes at most 62");
      continue;
    }
    owners.push_back(cut.obstacle);
    kept.push_back(&cut);
  }
  // Made ahead from the very same input: Recast would make the same bytes.
  const uint64_t key = InputKey(verts, tris, walkable, s, kept);
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (baked && BakedKey(*baked) == key && baked->size() > kBakedHeader) {
    dataSize = int(baked->size() - kBakedHeader);
    // The mesh will free this buffer itself (DT_TILE_FREE_DATA), so it must come from Detour's
    // allocator and be a copy, as `baked` belongs to the caller.
    data = static_cast<unsigned char*>(dtAlloc(size_t(dataSize), DT_ALLOC_PERM));
    if (!data) return -1;
    std::memcpy(data, baked->data() + kBakedHeader, size_t(dataSize));
  } else if (!RunRecast(ctx, cfg, verts, tris, walkable, s, kept, &data, &dataSize)) {
    return -1;
  }
  // Copied before the mesh takes the data, because Detour links polygons and changes flags in that
  // same buffer. Later the bytes would no longer be those that were made.
  baked_.resize(kBakedHeader + size_t(dataSize));
  std::memcpy(baked_.data(), kBakedMagic, 4);
  for (int i = 0; i < 8; ++i) baked_[4 + size_t(i)] = static_cast<unsigned char>(key >> (8 * i));
  std::memcpy(baked_.data() + kBakedHeader, data, size_t(dataSize));
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    if (!mesh_) dtFree(data);
    Clear();
    Log::Error("Navigation mesh build failed: mesh init");
    return -1;
  }
  query_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxNodes)) || !crowd_ ||
      !crowd_->init(kMaxAgents, std::max(s.agentRadius, 0.1f) * 2.0f, mesh_)) {
    Clear();
    Log::Error("Navigation mesh build failed: query");
    return -1;
  }
  *crowd_->getEditableFilter(0) = *filter_;
  settings_ = s;
  // Counts successful builds only; a surface compares it to tell whether the current mesh is its
  // own.
  ++buildId_;
  cuts_->owners = owners;
  cuts_->polys.assign(owners.size(), {});
  // Collects each cut's polygons by area. A cut can become several polygons, or none when no
  // walkable floor lay under it. Ordinary floor has area 63, above any cut's id, and is passed
  // over.
  for (int ti = 0; ti < mesh_->getMaxTiles(); ++ti) {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(ti);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh_->getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const unsigned char area = tile->polys[i].getArea();
      if (area >= 1 && area <= owners.size()) cuts_->polys[area - 1u].push_back(base | dtPolyRef(i));
    }
  }
  // Obstacles are applied before agents are placed, so that no agent is put onto a closed one.
  for (size_t i = 0; i < owners.size(); ++i)
    if (owners[i]) {
      owners[i]->cut_ = int(i);
      ApplyObstacle(*owners[i]);
    }
  for (NavAgent* a : agents_) Place(*a);
  int polys = 0;
  for (int ti = 0; ti < mesh_->getMaxTiles(); ++ti)
    if (const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(ti); tile && tile->header)
      polys += tile->header->polyCount;
  return polys;
}

// Finds the nearest open mesh point within the box around `p`; `out` is untouched on false. Detour
// reports success with a zero reference when the box holds no polygon, hence both tests.
bool NavWorld::SamplePosition(const Vec3& p, const Vec3& halfExtents, Vec3& out) const {
  if (!query_) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  if (dtStatusFailed(query_->findNearestPoly(&p.x, ext, filter_.get(), &ref, nearest)) || !ref) return false;
  out = Vec3(nearest[0], nearest[1], nearest[2]);
  return true;
}

bool NavWorld::PathLength(const Vec3& from, const Vec3& to, float& length) const {
  if (!query_) return false;
  dtPolyRef a = 0, b = 0;
  float pa[3], pb[3];
  query_->findNearestPoly(&from.x, kPlaceExtents, filter_.get(), &a, pa);
  query_->findNearestPoly(&to.x, kPlaceExtents, filter_.get(), &b, pb);
  if (!a || !b) return false;
  Scratch& s = *scratch_;
  int npath = 0;
  const dtStatus st = query_->findPath(a, b, pa, pb, filter_.get(), s.path, &npath, kMaxPathPolys);
  // When the target cannot be reached, findPath still succeeds with a path to the polygon closest
  // to it. Only a path that ends in the target's own polygon counts.
  if (dtStatusFailed(st) || npath == 0 || s.path[npath - 1] != b) return false;
  int n = 0;
  query_->findStraightPath(pa, pb, s.path, npath, s.straight, s.straightFlags, s.straightRefs, &n, kMaxPathPolys);
  length = 0;
  // Sums the legs between the corners of the straightened path: (0,0,0), (3,0,0), (3,0,4) gives 3
  // + 4 = 7.
  for (int i = 1; i < n; ++i) length += dtVdist(&s.straight[(i - 1) * 3], &s.straight[i * 3]);
  return true;
}

void NavWorld::DebugTriangles(std::vector<Vec3>& out) const {
  if (!mesh_) return;
  const dtNavMesh& m = *mesh_;
  for (int ti = 0; ti < m.getMaxTiles(); ++ti) {
    const dtMeshTile* tile = m.getTile(ti);
    if (!tile || !tile->header) continue;
    for (int pi = 0; pi < tile->header->polyCount; ++pi) {
      const dtPoly& p = tile->polys[pi];
      // Off-mesh links have no surface, and no detail triangles to draw.
      if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const dtPolyDetail& pd = tile->detailMeshes[pi];
      for (int j = 0; j < pd.triCount; ++j) {
        // A detail triangle takes 4 bytes: three vertex indices and one of edge flags.
        const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
        // Indices below the polygon's vertex count mean its own corners, the rest its extra detail
        // vertices. With 4 corners, index 5 is the detail vertex at vertBase + 1.
        for (int k = 0; k < 3; ++k) {
          const float* v = t[k] < p.vertCount ? &tile->verts[p.verts[t[k]] * 3]
                                              : &tile->detailVerts[(pd.vertBase + t[k] - p.vertCount) * 3];
          out.emplace_back(v[0], v[1], v[2]);
        }
      }
    }
  }
}

// --------------------------------------------------------------- obstacles

void NavWorld::AddObstacle(NavObstacle& o) {
  if (o.world_ == this) return;
  // The obstacle gets no cut here: cut_ stays -1 until the next Build, and ApplyObstacle does
  // nothing until then.
  o.world_ = this;
  obstacles_.push_back(&o);
}

void NavWorld::RemoveObstacle(NavObstacle& o) {
  if (o.world_ != this) return;
  // A cut implies a mesh, since Clear resets cut_ together with it.
  if (o.cut_ >= 0) {
    // Its way stays open.
    for (dtPolyRef ref : cuts_->polys[size_t(o.cut_)]) mesh_->setPolyFlags(ref, kWalkFlag);
    // The slot is emptied rather than erased, as the other obstacles' cut_ values index this list.
    cuts_->owners[size_t(o.cut_)] = nullptr;
    o.cut_ = -1;
  }
  obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &o), obstacles_.end());
  o.world_ = nullptr;
}

// Switches a cut by rewriting its polygons' flags. Queries see the change the next time they run,
// and the crowd when it next checks its agents' paths.
void NavWorld::ApplyObstacle(NavObstacle& o) {
  if (o.world_ != this || o.cut_ < 0 || !mesh_) return;
  const unsigned short flags = o.Blocks() ? kWalkFlag | kBlockedFlag : kWalkFlag;
  for (dtPolyRef ref : cuts_->polys[size_t(o.cut_)]) mesh_->setPolyFlags(ref, flags);
}

// ------------------------------------------------------------------ agents

void NavWorld::AddAgent(NavAgent& a) {
  if (a.world_ == this) return;
  a.world_ = this;
  a.index_ = -1;
  agents_.push_back(&a);
  // Without a mesh the agent just waits in the list, and Build places it.
  if (crowd_) Place(a);
}

void NavWorld::RemoveAgent(NavAgent& a) {
  if (a.world_ != this) return;
  if (crowd_ && a.index_ >= 0) crowd_->removeAgent(a.index_);
  a.index_ = -1;
  a.world_ = nullptr;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

// Starts from the crowd's current parameters, so the ranges and flags chosen in Place are kept.
// Stopping works through a top speed of zero: the agent brakes within its acceleration but keeps
// its path, and walks on once the speed returns.
void NavWorld::ApplyParams(NavAgent& a, bool arrived) {
  if (!crowd_ || a.index_ < 0) return;
  dtCrowdAgentParams p = crowd_->getAgent(a.index_)->params;
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = (a.isStopped_ || arrived) ? 0.0f : std::max(a.speed, 0.0f);
  crowd_->updateAgentParameters(a.index_, &p);
}

// Enters the agent into the crowd at the mesh point nearest its object. If that fails, index_
// stays -1 and Update passes the agent over; it does not try again by itself.
void NavWorld::Place(NavAgent& a) {
  if (!crowd_ || a.index_ >= 0) return;
  const Vec3 pos = a.GetTransform().Position();
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
  // ahead for shortcuts.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  p.separationWeight = 1.0f;
  p.obstacleAvoidanceType = 0;
  // Filter 0 is the copy of `filter_` that Build gave the crowd, so agents avoid closed obstacles
  // as queries do.
  p.queryFilterType = 0;
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&pos.x, kPlaceExtents, filter_.get(), &ref, nearest);
  if (!ref) {
    Log::Warning("Failed to place agent '" + a.GameObject().Name() + "': not close enough to the navigation mesh");
    return;
  }
  // Gives -1 when the crowd's kMaxAgents places are taken.
  a.index_ = crowd_->addAgent(nearest, &p);
  if (a.index_ < 0) {
    Log::Warning("Failed to place agent '" + a.GameObject().Name() + "': too many agents");
    return;
  }
  a.writtenPosition_ = pos;
  // The crowd's position was snapped to the mesh and may differ from the object's. With this
  // false, the first Update does not mistake that gap for an outside move.
  a.positionWritten_ = false;
  // Takes up a destination set before the agent was on a mesh, or kept across a rebuild or warp.
  if (a.hasDestination_) RequestDestination(a, a.destination_);
}

bool NavWorld::RequestDestination(NavAgent& a, const Vec3& target) {
  if (!crowd_ || a.index_ < 0) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&target.x, kPlaceExtents, filter_.get(), &ref, nearest);
  if (!ref) return false;
  // "Small" is less than the radius, but at least 0.25: a radius of 0.5 allows 0.5, a radius of
  // 0.1 still 0.25. This spares a target that moves a little each frame a new search each time.
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
  // A small move of a valid target keeps the path (no new search).
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0 &&
      dtVdist(ag->targetPos, nearest) < std::max(a.radius, 0.25f)) {
    if (ag->corridor.moveTargetPosition(nearest, query_, filter_.get())) {
      // The target slides along the mesh and can end short of the wanted point, so the place it
      // reached is read back.
      dtVcopy(ag->targetPos, ag->corridor.getTarget());
      ag->targetRef = ag->corridor.getLastPoly();
      return true;
    }
  }
  // Only queues the search. The crowd works on it in its next updates, and the path counts as
  // pending meanwhile.
  return crowd_->requestMoveTarget(a.index_, ref, nearest);
}

void NavWorld::ResetDestination(NavAgent& a) {
  if (crowd_ && a.index_ >= 0) crowd_->resetMoveTarget(a.index_);
}

Vec3 NavWorld::AgentVelocity(const NavAgent& a) const {
  if (!crowd_ || a.index_ < 0) return Vec3(0);
  const float* v = crowd_->getAgent(a.index_)->vel;
  return Vec3(v[0], v[1], v[2]);
}

void NavWorld::SetAgentVelocity(NavAgent& a, const Vec3& v) {
  if (!crowd_ || a.index_ < 0) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
  // The current velocity only: steering goes on from it within the
  // agent's acceleration.
  dtVcopy(ag->vel, &v.x);
  dtVcopy(ag->nvel, &v.x);
}

Vec3 NavWorld::AgentDesiredVelocity(const NavAgent& a) const {
  if (!crowd_ || a.index_ < 0) return Vec3(0);
  const float* v = crowd_->getAgent(a.index_)->dvel;
  return Vec3(v[0], v[1], v[2]);
}

// Off the mesh, the object's own position stands in.
Vec3 NavWorld::AgentPosition(const NavAgent& a) const {
  if (!crowd_ || a.index_ < 0) return a.GetTransform().Position();
  const float* p = crowd_->getAgent(a.index_)->npos;
  return Vec3(p[0], p[1], p[2]);
}

void NavWorld::SetAgentPosition(NavAgent& a, const Vec3& p) {
  if (!crowd_ || a.index_ < 0) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
  // Along the mesh surface from where the agent is, so it never leaves it.
  ag->corridor.movePosition(&p.x, query_, filter_.get());
  // The crowd moves the agent from npos, which must agree with the start of its corridor. That may
  // lie short of `p` where the mesh ends.
  dtVcopy(ag->npos, ag->corridor.getPos());
}

// Takes the agent out of the crowd and places it anew, which drops its path and velocity; Place
// then asks for the kept destination again. With no mesh near `p` the object does not move and the
// agent is left off the mesh.
bool NavWorld::WarpAgent(NavAgent& a, const Vec3& p) {
  if (!crowd_) return false;
  if (a.index_ >= 0) crowd_->removeAgent(a.index_);
  a.index_ = -1;
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&p.x, kPlaceExtents, filter_.get(), &ref, nearest);
  if (!ref) return false;
  const Vec3 old = a.GetTransform().Position();
  // Place reads the object's position, so the object is moved there first and put back below when
  // the agent does not drive it.
  a.GetTransform().SetPosition(Vec3(nearest[0], nearest[1], nearest[2]));
  Place(a);
  if (!a.updatePosition) a.GetTransform().SetPosition(old);
  return a.index_ >= 0;
}

bool NavWorld::AgentPathPending(const NavAgent& a) const {
  if (!crowd_ || a.index_ < 0) return false;
  return Pending(crowd_->getAgent(a.index_)->targetState);
}

bool NavWorld::AgentHasPath(const NavAgent& a) const {
  if (!crowd_ || a.index_ < 0) return false;
  return crowd_->getAgent(a.index_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Zero when there is nowhere to go, infinity while the path is pending or has failed, otherwise
// the length along the corners of the agent's corridor. An agent off the mesh reports infinity if
// it holds a destination.
float NavWorld::AgentRemainingDistance(const NavAgent& a) const {
  if (!crowd_ || a.index_ < 0) return a.hasDestination_ ? NavAgent::kUnknownDistance : 0.0f;
  const dtCrowdAgent* ag = crowd_->getAgent(a.index_);
  if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) return 0.0f;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavAgent::kUnknownDistance;
  Scratch& s = *scratch_;
  int n = 0;
  query_->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                           s.straight, s.straightFlags, s.straightRefs, &n, kMaxPathPolys);
  // With no corners to add up, the straight line to the target is used.
  if (n == 0) return dtVdist(ag->npos, ag->corridor.getTarget());
  float length = 0;
  for (int i = 1; i < n; ++i) length += dtVdist(&s.straight[(i - 1) * 3], &s.straight[i * 3]);
  return length;
}

// Runs in three passes: inputs for the agents, one crowd step for them together, then results to
// the objects. A paused frame (dt of 0) changes nothing.
void NavWorld::Update(float dt) {
  if (!crowd_ || dt <= 0) return;
  for (NavAgent* a : agents_) {
    if (a->index_ < 0) continue;
    // An agent that moves its object follows outside moves of the object.
    if (a->updatePosition && a->positionWritten_) {
      const Vec3 p = a->GetTransform().Position();
      // The tolerance keeps rounding between writing and reading the transform from counting as a
      // move.
      if (glm::length(p - a->writtenPosition_) > 1e-4f) SetAgentPosition(*a, p);
    }
    // Decided afresh each frame, so an agent goes on when its target moves away. With a stopping
    // distance of 2 and 1.8 left it brakes. A stopping distance of 0 turns this off.
    const bool arrived = a->stoppingDistance > 0 && AgentHasPath(*a) && AgentRemainingDistance(*a) <= a->stoppingDistance;
    // Sent each frame, so changes to the agent's public fields take effect without a setter.
    ApplyParams(*a, arrived);
  }
  crowd_->update(dt, nullptr);
  for (NavAgent* a : agents_) {
    if (a->index_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->index_);
    Transform& t = a->GetTransform();
    if (a->updatePosition) {
      const Vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
      t.SetPosition(p);
      // Remembered so that the next frame can tell a move made by other code from this one.
      a->writtenPosition_ = p;
      a->positionWritten_ = true;
    }
    if (a->updateRotation) {
      // Height is left out so that the object stays upright on slopes.
      const Vec3 v(ag->vel[0], 0, ag->vel[2]);
      // A velocity near zero has no direction to normalize; the object keeps its facing.
      if (glm::length(v) > 1e-3f) {
        const Quat want = math::LookRotation(glm::normalize(v));
        // Turns by a limited angle: 120 degrees per second over 0.02 s is at most 2.4 degrees.
        t.SetRotation(math::RotateTowards(t.Rotation(), want, a->angularSpeed * dt));
      }
    }
  }
}

}  // namespace engine
