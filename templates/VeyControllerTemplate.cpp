/*
 * Registers a builder that assembles the services controller from the configuration: the event log
 * first, then the controller with its settings, then a canvas of its own for the input blocker.
 */
#include "templates/VeyControllerTemplate.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "framework/Touchable.h"
#include "game/DevSwitches.h"
#include "services/AnalyticsEventLog.h"
#include "services/ServicesConfig.h"
#include "services/Tracker.h"
#include "services/VeyController.h"

namespace Ombrel {
namespace {
// Above every other interface of the game.
constexpr int kInputBlockerSortingOrder = 1000;

void BuildVeyController(engine::Object& root) {
  // Read each time the template is built, not when it is registered.
  const Vey::ServicesConfig config = Vey::ServicesConfig::LoadDefault();
  Vey::Tracker::SetApplicationVersion(config.appVersion);

  // Listens before the controller wakes, so the start-up's events reach it.
  auto* events = root.AddComponent<Vey::AnalyticsEventLog>();
  // An empty name leaves the log's own default untouched. A relative one such as "events.log" is
  // placed in the persistent data folder, and an absolute path is used as it stands.
  if (!config.analyticsEventsFile.empty()) {
    std::filesystem::path file = config.analyticsEventsFile;
    if (file.is_relative()) file = Vey::VeyController::PersistentDataPath() / file;
    events->eventsFile = file;
  }

  auto* vey = root.AddComponent<Vey::VeyController>();
  vey->securePrefsKey = config.securePrefsKey;
  vey->securePrefsSerializeKey = config.securePrefsSerializeKey;
  // Either switch is enough; the configuration cannot silence a log the developer switch asks for.
  vey->verboseLog = config.verboseLog || DevSwitches::verboseLog;

  engine::Object* canvasObj = engine::Object::Create("InputBlockerCanvas", &root);
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kInputBlockerSortingOrder;
  engine::Object* blocker = engine::Object::Create("InputBlocker", canvasObj);
  engine::UiRect::Of(*blocker).Stretch();
  blocker->AddComponent<Mirel::Touchable>();
  // Only the blocker is inactive; its canvas stays active, so activating this one object is enough
  // to bring it up.
  blocker->SetActive(false);
}
}  // namespace

void RegisterVeyControllerTemplate() {
  const std::string path = "Singletons/" + std::string(Vey::VeyController::TypeName);
  engine::Resources::Register(path, BuildVeyController);
}

}  // namespace Ombrel
