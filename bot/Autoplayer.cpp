/*
 * Draws a level as text and starts plays of it. A drawing boots its own session, steps it once and
 * scans the map, then paints one character per walk cell in layers: floor and zones, danger,
 * beams, watchers, the player. A later layer covers an earlier one, so the order of the blocks
 * decides what shows. A play is handed whole to PlayThrough.
 */
#include "bot/Autoplayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "actors/Actor.h"
#include "bot/Danger.h"
#include "bot/ForecastRecorder.h"
#include "bot/GameSession.h"
#include "bot/LevelMap.h"
#include "bot/Observer.h"
#include "bot/PlayField.h"
#include "bot/PlayThrough.h"
#include "game/GameController.h"
#include "stage/Stage.h"

namespace Ombrel::Bot {

namespace {
using engine::Vec2;
constexpr float kGoalGrow = 0.25f;  // a zone's cells reach this far past its trigger
}  // namespace

std::string Autoplayer::DrawMap(int64_t level, int dangerFrame) {
  Forecast forecast;
  // Recorded 60 frames past the one asked for, since a danger layer also looks at frames after its
  // instant.
  if (dangerFrame >= 0) forecast = ForecastRecorder::Record(LevelChoice::Shipped(level), dangerFrame + 60, {});
  GameSession session(level);
  Observer watch(*session.Game()->stage);
  session.Step();  // the beams are measured on their first frame
  LevelMap::Options scan;
  scan.ignore = [&watch](const engine::Collider& c) { return watch.IsDoorBlocker(c); };
  const LevelMap map = LevelMap::Scan(watch.Min(), watch.Max(), scan);
  const Grid& g = map.Walk();
  std::vector<char> picture(static_cast<size_t>(g.Count()));
  for (int i = 0; i < g.Count(); ++i) {
    const Vec2 c = g.Centre(i);
    char ch = map.IsWalkable(i) ? '.' : '#';
    for (size_t k = 0; k < watch.ChestCount(); ++k)
      if (map.IsWalkable(i) && watch.ChestZone(k).Contains(c, kGoalGrow)) ch = 'c';
    if (map.IsWalkable(i) && watch.DoorZone().Contains(c, kGoalGrow)) ch = 'D';
    picture[static_cast<size_t>(i)] = ch;
  }
  if (dangerFrame >= 0) {
    Danger danger(map, forecast);
    danger.Build();
    // LayerAt rounds up: frame 100 gives layer 17, which stands for frame 102. The cap keeps a
    // late frame within the layers built.
    const int layer = std::min(Danger::LayerAt(dangerFrame), danger.Layers() - 1);
    for (int i = 0; i < g.Count(); ++i)
      if (map.IsWalkable(i) && danger.IsUnsafe(i, layer)) picture[static_cast<size_t>(i)] = '*';
  }
  auto put = [&](Vec2 p, char ch) {
    if (const int i = g.IndexAt(p); i >= 0) picture[static_cast<size_t>(i)] = ch;
  };
  const Forecast f = watch.Describe();
  for (const Forecast::Beam& b : f.beams)
    for (float t = 0; t <= 1; t += 0.02f) put(b.from + (b.to - b.from) * t, '=');
  std::vector<Forecast::Pose> poses;
  watch.Poses(poses);
  // Poses come in watcher order, so w picks the same watcher in both lists.
  for (size_t w = 0; w < poses.size(); ++w)
    put(poses[w].position, f.watchers[w].kind == Forecast::Kind::Camera ? 'K'
                           : f.watchers[w].kind == Forecast::Kind::Dog  ? 'd'
                                                                        : 'G');
  if (const Items::Actor* player = session.Player()) put(PlayField::Flat(player->GetTransform().Position()), 'P');
  std::string out;
  // World +z is up, so rows go from the last down, in pairs: a height of 5 prints 4 with 3, 2 with
  // 1, then 0 alone.
  for (int z = g.Height() - 1; z >= 0; z -= 2) {
    char label[16];
    std::snprintf(label, sizeof label, "%6.1f ", static_cast<double>(g.Centre(0, z).y));
    out += label;
    for (int x = 0; x < g.Width(); ++x) {
      // Of the two rows, what matters more shows.
      const char a = picture[static_cast<size_t>(g.Index(x, z))];
      const char b = z > 0 ? picture[static_cast<size_t>(g.Index(x, z - 1))] : a;
      // A mark in the upper row wins; plain floor or wall there gives way to the lower row's
      // character.
      out += (a == '.' || a == '#') ? b : a;
    }
    out += '\n';
  }
  return out;
}

LevelReport Autoplayer::Play(const LevelChoice& level, Route route, const Options& options) {
  PlayThrough play(level, route, options);
  return play.Go();
}

}  // namespace Ombrel::Bot
