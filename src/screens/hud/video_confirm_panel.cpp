#include "screens/hud/video_confirm_panel.h"

#include "platform/sdk_manager.h"
#include "platform/velsk_interface.h"
#include "screens/hud/tool_effect.h"

namespace {
VideoConfirmPanel* current = nullptr;
}  // namespace

VideoConfirmPanel::VideoConfirmPanel() { current = this; }

VideoConfirmPanel::~VideoConfirmPanel() {
  if (current == this) current = nullptr;
}

VideoConfirmPanel* VideoConfirmPanel::Instance() { return current; }

void VideoConfirmPanel::OnNoClick() {
  hud::click();
  node()->setActive(false);
}

void VideoConfirmPanel::OnYesClick() {
  hud::click();
  VelskInterface::Instance().OnRewardVideo = [ref = node()->weak()](const std::string& code) {
    eng::Node* n = eng::lock(ref);
    if (auto* p = n ? n->getComponent<VideoConfirmPanel>() : nullptr) p->onVideoResult(code);
  };
  SDKManager::Instance().ShowReward();
}

void VideoConfirmPanel::onVideoResult(const std::string& code) {
  if (!rewardVideoWatched(code)) return;
  node()->setActive(false);
  // A watched video pays for one use: no stock and no coins change, and the once-per-turn
  // buttons stay as they are.
  hud::applyTool(toolId);
}
