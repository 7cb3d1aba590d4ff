#include "platform/game_sdk.h"

#include "engine/process_state.h"
#include "engine/world.h"
#include "platform/sdk_debuger.h"

namespace {

struct SdkState {
  std::unique_ptr<BaseGamePlat> plat;
  std::unique_ptr<SDKModuleManager> modules;
  bool ran = false;
  eng::NodeRef node;
};
/// The channel's objects; never destroyed: the App component and the modules may go away
/// during static destruction.
SdkState& sdk() {
  static SdkState* s = new SdkState;
  return *s;
}

}  // namespace

std::string GameSDK::Run() {
  auto& s = sdk();
  if (!s.ran) {
    s.ran = true;
    eng::Node* n = eng::World::get().persistentRoot().createChild("GameSDK");
    n->addComponent<App>()->answers = [](const std::string& msg) { GamePlat().OnCallBack(msg); };
    s.node = n->weak();
    Debuger::SetLogType(Debuger::LogType::debug);
  }
  return "GameSDK";
}

BaseGamePlat& GameSDK::GamePlat() {
  auto& s = sdk();
  if (!s.plat) {
    s.plat = std::make_unique<GamePlatAndroid>();
    // Run() returns the node's name, which the adapter passes to the host as the receiver of its
    // answers, so the two must stay equal.
    s.plat->RegisterListing(Run());
  }
  return *s.plat;
}

SDKModuleManager& GameSDK::ModuleMgr() {
  auto& s = sdk();
  if (!s.modules) {
    Run();
    s.modules = std::make_unique<SDKModuleManager>(GamePlat());
  }
  return *s.modules;
}

void GameSDK::resetForTests() {
  auto& s = sdk();
  // The modules go before the adapter, so that a module's destructor can still unsubscribe from
  // it.
  s.modules.reset();
  s.plat.reset();
  if (auto* n = eng::lock(s.node)) n->destroy();
  s.node.reset();
  s.ran = false;
  Prefs::unsubscribe();  // the SDK log's level goes back with the log's own reset
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"store sdk", eng::ResetStage::Platform, eng::Lifetime::Process, [] { GameSDK::resetForTests(); }});
}  // namespace
