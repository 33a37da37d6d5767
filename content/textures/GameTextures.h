#pragma once
#include <memory>

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace Ombrel {

// The game's pictures, painted by code the first time they are asked for and
// shared afterwards. Sprites are 100 pixels per unit unless told otherwise.
// The small see-through ones (all but the floor, the backdrop, the walls,
// the grass, the shadows and the sight cones) are rectangles of one shared
// texture, so they draw in few batches.
class GameTextures {
 public:
  // A square stone floor tile that repeats seamlessly (1 unit).
  static std::shared_ptr<engine::Texture> FloorTile();
  // The ground beyond the level (repeats).
  static std::shared_ptr<engine::Texture> Backdrop();
  // The face of a wall, nine-sliced: a dark frame around brick courses.
  static std::shared_ptr<engine::Sprite> WallFace();
  // The top of a wall, nine-sliced.
  static std::shared_ptr<engine::Sprite> Roof();
  // A soft white blob, nine-sliced, tinted black by whoever casts it.
  static std::shared_ptr<engine::Sprite> Shadow();
  // White, opaque at v = 0 fading to clear at v = 1 (the view cone's length).
  static std::shared_ptr<engine::Sprite> ViewCone();
  // The floor picture of a sight's cone, white: clear at v = 0 (the sight's
  // full reach) with a thin bright rim just inside it, densest at v = 1 (the
  // owner), so a cone cut short by a wall ends denser than a free one.
  static std::shared_ptr<engine::Sprite> SightCone();
  // The door's sign: a padlock, shut or open.
  static std::shared_ptr<engine::Sprite> DoorSign(bool locked);
  // A banknote with a coin mark, for the money counter.
  static std::shared_ptr<engine::Sprite> MoneySign();
  // A chest for the objective row: shut and grey, or open, gold and shining.
  static std::shared_ptr<engine::Sprite> ChestIcon(bool open);
  // Three rows with bullets, white: the level list's button.
  static std::shared_ptr<engine::Sprite> ListIcon();
  // A gold coin.
  static std::shared_ptr<engine::Sprite> Coin();
  // A red exclamation mark in a bubble, over alerted guards.
  static std::shared_ptr<engine::Sprite> AlarmedIcon();
  // A ring lying under an actor (style 0 red, style 1 the player's green).
  static std::shared_ptr<engine::Sprite> IndicatorRing(int style);
  // Health bar pieces (nine-sliced): the dark back, and the fill per style.
  static std::shared_ptr<engine::Sprite> BarBack();
  static std::shared_ptr<engine::Sprite> BarFill(int style);
  // A round gauge face for radial fills.
  static std::shared_ptr<engine::Sprite> GaugeDisc();
  // A soft round dot for dust, puffs and sparkles (64 pixels per unit).
  static std::shared_ptr<engine::Sprite> SoftDot();
  // A four-pointed sparkle.
  static std::shared_ptr<engine::Sprite> Sparkle();
  // A vertical ray, bright at the bottom, fading upwards (32 pixels per unit).
  static std::shared_ptr<engine::Sprite> LightRay();
  // A laser beam seen across its width (v runs across, u along): a white-hot
  // core in a red glow that fades to clear at both edges. Drawn see-through
  // over anything, it reads as light.
  static std::shared_ptr<engine::Sprite> LaserBeam();
  // A square patch of grass blades that repeats seamlessly (1 unit).
  static std::shared_ptr<engine::Sprite> Grass();
  // A white rounded panel for buttons and overlays, nine-sliced.
  static std::shared_ptr<engine::Sprite> Panel();
  // A bold arrow pointing up (+y), gold in a dark outline: where the open door is.
  static std::shared_ptr<engine::Sprite> Arrow();
  // A thin white ring and a white dot: where a drag began and where the finger is.
  static std::shared_ptr<engine::Sprite> DragRing();
  static std::shared_ptr<engine::Sprite> DragKnob();
  // A white blade on a dark red disc: a silent kill is in reach.
  static std::shared_ptr<engine::Sprite> KillCue();
  // Plain white, for lines and plates drawn in the colour they are given
  // (they then draw in one batch with the pictures around them).
  static std::shared_ptr<engine::Sprite> White();
  // A white gear with eight teeth and a hole: the settings button.
  static std::shared_ptr<engine::Sprite> Gear();
};

}  // namespace Ombrel
