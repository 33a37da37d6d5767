/*
 * Turns a demo's command line into options, then runs the frame loop on either the demo's own
 * objects or the booted game with the demo's objects added. Both ways end in RunScene, which
 * installs the drawing hook and runs the application; RunGame wraps the caller's callback so that
 * the game boots first. The options that ParseOptions returns are passed on to either one.
 */
#include "support/GameDemo.h"

#include <cstdio>
#include <utility>

#include "boot/GameBoot.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Storage.h"

namespace demo {

std::optional<engine::AppOptions> ParseOptions(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::Application::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), engine::Application::Usage().c_str());
    return std::nullopt;
  }
  engine::Storage::SetExecutablePath(argv[0]);
  return options;
}

std::string Setting(const engine::AppOptions& options, const std::string& key, const std::string& fallback) {
  const auto it = options.settings.find(key);
  // The fallback serves a missing key only; a key stored with an empty value returns that empty
  // value.
  return it == options.settings.end() ? fallback : it->second;
}

int RunScene(const engine::AppOptions& options, std::function<void(engine::Runtime&)> build) {
  engine::Application app(options);
  app.SetRenderHook([](engine::Runtime& rt, int w, int h) { rt.GetSystem<engine::RenderSystem>().Render(w, h); });
  return app.Run(build);
}

engine::Object* Floor(float width, float depth, engine::Vec3 centre) {
  auto material = engine::Material::Create(engine::Color(1, 1, 1), Ombrel::GameTextures::FloorTile());
  material->lit = false;
  // A 10 x 24 floor gets a scale of (10, 24), so tiles keep their size however large the plane is.
  material->mainTextureScale = engine::Vec2(width, depth);
  engine::Object* floor = engine::Object::Create("Ground");
  floor->GetTransform().SetPosition(centre);
  floor->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Plane(width, depth);
  floor->AddComponent<engine::MeshRenderer>()->material = std::move(material);
  return floor;
}

int RunGame(const engine::AppOptions& options, const Ombrel::LevelChoice& level,
            std::function<void(engine::Runtime&)> stage) {
  // The --set settings are the demo's own, not the game's switches.
  engine::AppOptions forGame = options;
  forGame.settings.clear();
  Ombrel::BootOptions bootOptions;
  std::string error;
  Ombrel::BootOptions::FromProgram(forGame, bootOptions, error);
  bootOptions.level = level;
  // Declared outside the try because the callback below holds it by reference, so it must live
  // until RunScene returns.
  std::optional<Ombrel::GameBoot> boot;
  try {
    boot.emplace(std::move(bootOptions));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  // Copied from the caller's options, not forGame, so the --set values are kept and only the data
  // folder changes.
  engine::AppOptions appOptions = options;
  appOptions.dataDir = boot->DataFolder().string();
  return RunScene(appOptions, [&boot, stage = std::move(stage)](engine::Runtime& rt) {
    boot->Boot(rt);
    stage(rt);
  });
}

}  // namespace demo
