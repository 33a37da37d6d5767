// The presentation markers in the game camera: the player with its green
// health bar and ring, a guard under its "alarmed" mark taking a critical
// hit (the number mid-hop) with a half-empty bar, and the alert overlay
// pulsing at the top and bottom of the screen.
//   present_demo [--screenshot FILE] [--size WxH] [--headless] [--frames N]
//   A screenshot shows the frame at about 0.23 s, when the number and the
//   overlay are at their brightest.
#include <memory>
#include <optional>
#include <string>

#include "actors/Actor.h"
#include "actors/SimpleAnimator.h"
#include "content/textures/GameTextures.h"
#include "engine/anim/AnimationClip.h"
#include "engine/app/Application.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "framework/Spawner.h"
#include "presentation/CameraExtension.h"
#include "presentation/DamageUI.h"
#include "presentation/Overlay.h"
#include "presentation/ScaleAndFollow.h"
#include "support/GameDemo.h"
#include "templates/PresentationTemplates.h"

using namespace engine;

namespace {

// Places the object in its parent's local space, so the parts of a character move and turn with
// its root.
Object* MeshObject(const char* name, std::shared_ptr<Mesh> mesh, Color c, Vec3 pos, Object* parent) {
  Object* o = Object::Create(name, parent);
  o->GetTransform().SetLocalPosition(pos);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->material = Material::Create(c);
  return o;
}

// Runs first in Build, because the results of the Load calls there are dereferenced at once and
// need these names registered.
void RegisterDemoTemplates() {
  Ombrel::RegisterPresentationTemplates();
  // The pool list set here is what Director later draws on when it asks for "alarmed" and
  // "damage_text".
  Resources::Register("Demo/Spawner", [](Object& root) {
    root.AddComponent<Mirel::Spawner>()->spawnInfo = Ombrel::GamePoolSpawnInfo();
  });
  // Takes a colour and returns the function that builds the character. The colour is captured by
  // value, so each registered template keeps its own after this function has returned.
  auto character = [](Color c) {
    return [c](Object& root) {
      auto* anim = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
      // The clips get no curves here; they let the animator answer to both state names while the
      // body stays as built.
      anim->states = {{"idle", std::make_shared<AnimationClip>("idle", 1.0f, true), 0},
                      {"dead", std::make_shared<AnimationClip>("dead", 1.0f, false), 10}};
      root.AddComponent<Ombrel::Items::Actor>();
      MeshObject("Body", Primitives::Capsule(0.35f, 1.3f, 14, 4, true), c, Vec3(0), &root);
      MeshObject("Head", Primitives::Sphere(0.26f, 14, 8), Color(0.95f, 0.80f, 0.66f), Vec3(0, 1.5f, 0), &root);
    };
  };
  Resources::Register("Demo/Player", character(Color(0.25f, 0.55f, 0.95f)));
  Resources::Register("Demo/Guard", character(Color(0.85f, 0.3f, 0.25f)));
}

// Raises the alert and hits the guard on the first frame.
class Director : public Component {
 public:
  Ref<Ombrel::Items::Actor> guard;
  // Relies on what Build has set up by then: the spawner, the overlay and the guard. Without a
  // spawner or a guard nothing is shown, while a missing overlay just skips the alert.
  void Start() override {
    Mirel::Spawner* spawner = Mirel::Spawner::Instance();
    Ombrel::Items::Actor* g = guard.Get();
    if (!spawner || !g) return;
    if (Ombrel::Overlay* overlay = Ombrel::Overlay::Instance()) overlay->ShowAlert();
    if (Object* mark = spawner->Spawn("alarmed")) {
      const Vec3 p = g->GetTransform().Position();
      // Takes x and z from the guard but keeps the height the mark was spawned with, so the guard
      // at (2, 0, 6.5) puts it at (2, own y, 6.5).
      mark->GetTransform().SetPosition(Vec3(p.x, mark->GetTransform().Position().y, p.z));
      mark->GetComponent<Ombrel::ScaleAndFollow>()->Initialize(&g->GetTransform());
    }
    // The damage and the number shown are separate values: 45 goes to the health, 44.3 to the
    // text. Changing one leaves the other as it is.
    g->DamageSV(Ombrel::Items::StatValue::Health, 45);
    if (Object* text = spawner->Spawn("damage_text"))
      text->GetComponent<Ombrel::DamageUI>()->Initialize(&g->GetTransform(), 44.3f, true);
  }
};

void Build(Runtime& rt) {
  RegisterDemoTemplates();
  demo::Floor(12, 44, Vec3(0, 0, 4));

  Object* vcamObj = Object::Create("VirtualCamera");
  auto* vcam = vcamObj->AddComponent<VirtualCamera>();
  // 14 up and 11.7 back gives a downward pitch of atan(14 / 11.7), about 50 degrees. Changing one
  // number alone tilts the view.
  vcam->followOffset = Vec3(0, 14, -11.7f);
  vcamObj->AddComponent<RigNoise>();
  // Kept in a variable because its target, the player, does not exist until further down.
  auto* ext = vcamObj->AddComponent<Ombrel::CameraExtension>();
  Object* camObj = Object::Create("Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = Color(0.10f, 0.11f, 0.14f, 1);
  camObj->AddComponent<CameraRig>();

  // Must exist before Director starts, which looks it up through Spawner::Instance().
  rt.Instantiate(*Resources::Load("Demo/Spawner"));
  Ombrel::BuildGameOverlay(nullptr);

  Object* player = rt.Instantiate(*Resources::Load("Demo/Player"));
  player->GetTransform().SetPosition(Vec3(0, 0, 3));
  auto* playerActor = player->GetComponent<Ombrel::Items::Actor>();
  // Player and guard come from the same recipe apart from their colour; this call is what sets the
  // player apart.
  playerActor->MarkPlayer();
  playerActor->DamageSV(Ombrel::Items::StatValue::Health, 20);
  ext->FollowAndLookAt(&player->GetTransform());

  Object* guard = rt.Instantiate(*Resources::Load("Demo/Guard"));
  guard->GetTransform().SetPosition(Vec3(2.0f, 0, 6.5f));
  // A yaw of 0 looks along +z, so 200 turns the guard back towards the camera and a little to the
  // left, within about 10 degrees of the player.
  guard->GetTransform().SetRotation(math::Euler(0, 200, 0));

  // Created last, when all that its Start uses is in place. The guard is handed over straight
  // after AddComponent, since Start gives up on an empty reference.
  Object* director = Object::Create("Director");
  director->AddComponent<Director>()->guard = guard->GetComponent<Ombrel::Items::Actor>();
}

}  // namespace

// Options that do not parse end the program with 2; otherwise RunScene receives Build as the
// function that fills the scene.
int main(int argc, char** argv) {
  const std::optional<AppOptions> options = demo::ParseOptions(argc, argv);
  return options ? demo::RunScene(*options, Build) : 2;
}
