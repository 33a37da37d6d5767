// Draws the character rigs in every animation state, seen through the game
// camera's 50 degree pitch, into PNG files (one per state):
//   rig_viewer OUT_DIR [WIDTHxHEIGHT]
// Each picture has three rows (a guard with a pistol, a guard with a baton,
// the dog) and four columns: the clip at 0, 1/4, 1/2 and 3/4 of its length
// (the end for "dead"). The dog has no "aim" and stands idle there.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationMixer.h"
#include "engine/app/Window.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

using namespace engine;
using Ombrel::CharacterRigs;
using Ombrel::Actors::SimpleAnimator;

// Builds the twelve characters once, then for each state sets their clips to fixed times, renders,
// reads the pixels back and writes a file. A first argument starting with "-" prints the usage, so
// a folder name cannot begin that way. Returns 2 for bad arguments and 1 for a missing GL context
// or a failed picture.
int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: rig_viewer OUT_DIR [WIDTHxHEIGHT]\n"
                         "writes one picture per animation state of the humanoid and dog rigs\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ec;
  // The error code is not checked: when the folder cannot be made, the writes below fail and are
  // reported one by one.
  std::filesystem::create_directories(dir, ec);
  int width = 960, height = 760;
  // Both numbers are required: "640x480" reads two values, "640" reads one and is refused. Without
  // the argument the defaults stand.
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "bad size: %s\n", argv[2]);
    return 2;
  }
  // Declared before the Runtime so that the GL context exists first and, as locals are destroyed
  // in reverse order, outlives it.
  Window window;
  std::string error;
  if (!window.Create(width, height, "rig_viewer", /*offscreen=*/true, &error)) {
    std::fprintf(stderr, "no GL window: %s\n", error.c_str());
    return 1;
  }
  Runtime rt;
  auto& render = rt.GetSystem<RenderSystem>();

  Object* floor = Object::Create("Floor");
  floor->AddComponent<MeshFilter>()->mesh = Primitives::Plane(12, 12);
  auto floorMat = Material::Create(Color(0.55f, 0.57f, 0.6f, 1));
  floor->AddComponent<MeshRenderer>()->material = floorMat;
  floor->GetTransform().SetPosition(Vec3(0, 0, 0));

  // The pointer is borrowed from the character's object. The column, 0 to 3, later selects the
  // moment of the clip.
  struct Actor {
    SimpleAnimator* animator;
    float column;
  };
  std::vector<Actor> actors;
  const float columns[] = {-2.7f, -0.9f, 0.9f, 2.7f};
  const float rows[] = {2.3f, 0.0f, -2.0f};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      Object* o = Object::Create("Character");
      // Stays inactive until the rig, its states and the mix time are in place, so that the
      // animator does not start half set up.
      o->SetActive(false);
      o->GetTransform().SetPosition(Vec3(columns[col], 0, rows[row]));
      o->GetTransform().SetRotation(math::Euler(0, 100, 0));  // side on, facing right
      auto* a = o->AddComponent<SimpleAnimator>();
      if (row < 2) {
        CharacterRigs::HumanoidLook look;
        look.body = row == 0 ? Color(0.82f, 0.3f, 0.26f, 1) : Color(0.3f, 0.42f, 0.3f, 1);
        const auto weapon = row == 0 ? CharacterRigs::Weapon::Pistol : CharacterRigs::Weapon::Baton;
        CharacterRigs::BuildHumanoid(*o, weapon, look);
        a->states = CharacterRigs::HumanoidStates(weapon);
      } else {
        CharacterRigs::BuildDog(*o, Color(0.62f, 0.45f, 0.3f, 1), Color(0.3f, 0.2f, 0.14f, 1));
        a->states = CharacterRigs::DogStates();
      }
      a->mixDuration = CharacterRigs::kMixDuration;
      o->SetActive(true);
      actors.push_back({a, static_cast<float>(col)});
    }

  Object* camObj = Object::Create("Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 3.1f;
  cam->backgroundColor = Color(0.1f, 0.11f, 0.14f, 1);
  const Quat pitch = math::Euler(50, 0, 0);
  camObj->GetTransform().SetRotation(pitch);
  // Steps back 20 units along the view direction from the point (0, 0.5, 0.3), to about (0, 15.8,
  // -12.6). In an orthographic view this distance does not change how large the rigs appear.
  camObj->GetTransform().SetPosition(Vec3(0, 0.5f, 0.3f) - (pitch * Vec3(0, 0, 1)) * 20.0f);

  int failures = 0;
  for (const char* state : {"idle", "walk", "run", "aim", "attack", "dead"}) {
    for (Actor& a : actors) {
      bool has = false;
      // A rig without this state falls back to "idle", so its row is still filled; the file keeps
      // the name of the requested state.
      for (const auto& s : a.animator->states) has |= s.name == state;
      const char* play = has ? state : "idle";
      a.animator->Play(play, true);
      const auto& states = a.animator->states;
      // The mixer is addressed by number, so the name is turned into its position in the state
      // list, which is taken to match the mixer's inputs.
      int index = 0;
      for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == play) index = static_cast<int>(i);
      const float length = states[static_cast<size_t>(index)].clip->Length();
      // Wrapped in a std::string because comparing two char pointers would compare addresses, not
      // text.
      const bool end = std::string(state) == "dead";
      // For a clip of 2 s the columns show 0, 0.5, 1 and 1.5 s. "dead" is shifted by a quarter to
      // 0.5, 1, 1.5 and 2 s, so that the last column shows the final pose.
      a.animator->Mixer()->SetInputTime(index, end ? length * (0.25f + 0.25f * a.column) : length * 0.25f * a.column);
    }
    // A step of zero length updates the scene without moving the clocks just set, and must come
    // before Render.
    rt.Step(0);  // poses the rigs at those clocks
    render.Render(width, height);
    std::vector<uint8_t> rgba;
    const std::string path = dir + "/rig_" + state + ".png";
    // Read before Swap, since the back buffer's content is undefined after it. A failure is
    // counted and the loop goes on, so one bad file does not cost the other pictures.
    if (!window.ReadPixels(width, height, rgba) || !WritePng(path, width, height, rgba)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failures;
      continue;
    }
    window.Swap();
    std::printf("%s\n", path.c_str());
  }
  return failures ? 1 : 0;
}
