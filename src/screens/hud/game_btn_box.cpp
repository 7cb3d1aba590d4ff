/*
 * Turns a press on a tool button into a paid tool effect. press() picks the handler for btnIndex,
 * and each handler leads to act(), which checks for a refusal, calls pay() and applies the tool
 * only if pay() returns true. toolNum is a copy of the stored stock, read once in OnStart and
 * lowered alongside it.
 */
#include "screens/hud/game_btn_box.h"

#include "data/economy.h"
#include "data/game_data.h"
#include "data/game_manager.h"
#include "engine/log.h"
#include "framework/gdk_game_manager.h"
#include "framework/text_table.h"
#include "gameplay/gp_modules.h"
#include "gameplay/tools.h"
#include "platform/sdk_manager.h"
#include "screens/game_scene_module.h"
#include "screens/hud/tool_effect.h"
#include "screens/hud/video_confirm_panel.h"

void GameBtnBox::OnLoad() {
  if (!button) button = node()->getComponent<eng::Button>();
}

void GameBtnBox::OnStart() {
  auto stock = gp::module<GameSceneModule>().getToolsNum(btnIndex);
  toolNum = stock ? stock->num : 0;
  refresh(0);
}

// Draws from toolNum, so the caller lowers that first. With 3 in stock, pay() makes toolNum 2,
// then refresh(1) shows 2 and takes one from the stored 3.
void GameBtnBox::refresh(int n) {
  if (toolNum != 0) {
    if (shexianGO) shexianGO->setActive(false);
    if (tooltext) tooltext->setText("x" + i18n::shortNumber(toolNum, 3));
    if (stockPill) stockPill->setActive(true);
    if (pricePill) pricePill->setActive(false);
  } else {
    if (stockPill) stockPill->setActive(false);
    if (tooltext) tooltext->setText("");
    if (shexianGO) shexianGO->setActive(true);
    if (priceText) priceText->setText(i18n::shortNumber(economy::toolPrice(btnIndex)));
    if (pricePill) pricePill->setActive(true);
  }
  if (n > 0) gp::module<GameSceneModule>().OnUseTool(btnIndex);
}

// Tries stock, then coins, then the video offer. A once-per-turn button is switched off only after
// a payment succeeds, and MenuBox::onEnable() is what switches such buttons on again.
bool GameBtnBox::pay(bool oncePerTurn) {
  if (toolNum > 0) {
    if (oncePerTurn && button) button->interactable = false;
    --toolNum;
    refresh(1);
    return true;
  }
  const int price = economy::toolPrice(btnIndex);
  // A price of zero or less does not make the tool free: the coin step is passed over.
  if (price > 0 && GameManager::spendCoin(price)) {
    if (oncePerTurn && button) button->interactable = false;
    return true;
  }
  if (!SDKManager::HasAdverts()) {
    // No video to pay with: nothing is spent.
    gdk_game_manager::message(i18n::text(i18n::tr("economy.coins.short")));
    return false;
  }
  // The offer needs the tool id to know what a watched video pays for. The result is still false,
  // because nothing has been paid yet and act() must not apply the tool.
  if (videoConfirmPanel) {
    videoConfirmPanel->setActive(true);
    if (auto* v = videoConfirmPanel->getComponent<VideoConfirmPanel>()) v->SetToolId(btnIndex);
  }
  return false;
}

void GameBtnBox::act(int tool) {
  const bool once = rewards::info(tool).oncePerTurn;
  if (tool != rewards::kAddBalls) hud::click();
  // A tool that would do nothing is refused before anything is paid or offered.
  if (const std::string why = tools::refusal(tool); !why.empty()) {
    gdk_game_manager::message(i18n::tr(why));
    return;
  }
  if (!pay(once)) return;
  hud::applyTool(tool);
}

void GameBtnBox::OnLockClick() { act(3); }
void GameBtnBox::OnAddTenBallsClick() { act(rewards::kAddBalls); }
void GameBtnBox::OnHCastClick() { act(5); }
void GameBtnBox::OnEffect2Click() { act(6); }
void GameBtnBox::OnFiveTeiKuanClick() { act(7); }

void GameBtnBox::press() {
  switch (btnIndex) {
    case 3:
      return OnLockClick();
    case 4:
      return OnAddTenBallsClick();
    case 5:
      return OnHCastClick();
    case 6:
      return OnEffect2Click();
    case 7:
      return OnFiveTeiKuanClick();
    default:
      eng::Log::warning("tool button without a tool: " + std::to_string(btnIndex));
  }
}
