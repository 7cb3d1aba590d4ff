/*
 * Sets up the process in a fixed order: the engine systems first, then the desktop host, the
 * script commands and last the game's content.
 */
#include "app/game_setup.h"

#include "automation/automation.h"
#include "content.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/imgui_layer.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/ui/events.h"
#include "framework/gdk_center.h"
#include "framework/gdk_scene_manager.h"
#include "gameplay/balls.h"
#include "platform/host/desktop_host.h"
#include "platform/platform_script.h"

namespace app {

void installSystems() {
  gdk_base_scene::installStartupHooks();
  auto& physics = eng::Physics::install();
  // Balls pass through each other; the preview dots touch nothing.
  physics.setLayerCollision(BallBox::kBallLayer, BallBox::kBallLayer, false);
  // The loop covers all 32 layers, 8 itself included, so two bodies on layer 8 also pass through
  // each other.
  for (int i = 0; i < 32; ++i) physics.setLayerCollision(8, i, false);
  eng::Tween::install();
  eng::Ui::install();
  eng::ImGuiLayer::install();
  // Only queued here: audio is installed when the App runs its init callbacks, while the systems
  // above are installed at once.
  eng::App::onInit([] { eng::Audio::install(); });
}

void setUp() {
  installSystems();
  installDesktopHost();  // the store SDK layer of the desktop build

  gdk_center::registerScriptCommands();
  gdk_scene_manager::registerScriptCommands();
  registerPlatformScriptCommands();
  automation::registerGameplayCommands();
  automation::registerTreeCommand();
  automation::registerSolver();

  content::registerAll();
}

}  // namespace app
