#include "screens/yulan_panel.h"

#include "data/game_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/text_table.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_progress.h"
#include "gameplay/gp_shape.h"
#include "gameplay/gp_sound.h"
#include "gameplay/muzzle.h"
#include "platform/advans_box_moudle.h"
#include "platform/sdk_manager.h"
#include "screens/game_scene_module.h"

int YuLanPanelModule::getCurSelect() const { return gp::selectedLevel(); }

eng::Vec3 YuLanPanel::itemPosition(int id) {
  const int c = (id - 1) % 11, r = (id - 1) / 11;
  return {(c + 1) * 61 * 0.6f - 230, (20 - r) * 61 * 0.6f - 200, 0};
}

void YuLanPanel::OnStart() {
  gp::module<MuzzuleBoxModule>().SetCanShoot(false);
  selectIndex = gp::selectedLevel();
  // A level file that cannot be read or fails its checks is never played (an empty board
  // would be a free win): the player hears why and goes back to the lobby.
  // So is a level with nothing to play: it could only be won at once, for nothing.
  auto& levels = gp::module<EnemyBoxModule>();
  bool playable = levels.loadGameConfigJson(selectIndex).has_value();
  if (playable && !level::hasSomethingToPlay(*levels.curGameCfg)) {
    eng::Log::error("level " + std::to_string(selectIndex) + " not played: " + level::filePath(selectIndex) +
                    ": nothing to play, no brick comes into view");
    levels.curGameCfg.reset();
    playable = false;
  }
  if (!playable) {
    gdk_game_manager::message(i18n::tr("toast.damagedLevel", {{"n", selectIndex}}));
    close();
    gdk_game_manager::loadScene(SceneID::START);
    return;
  }
  if (selectIndex >= 100) iHaveBallNum = 60;
  if (text) i18n::bind(text, i18n::tr("start.level", {{"n", selectIndex}}));
  layOut();
  // The video offer for three more balls shows only where its feature switch is on.
  if (btnAd && !GameManager::getFuncOpen("yulanad")) {
    btnAd->setActive(false);
    // The start button alone stands in the middle.
    if (eng::Node* start = node()->findChildDirect("BtnStart")) start->setLocalPosition(0, start->localPosition().y);
  }
  if (startAtOnce) {
    startAtOnce = false;
    startLevel(iHaveBallNum);
  }
}

void YuLanPanel::OnStartClick() { startLevel(iHaveBallNum); }

void YuLanPanel::onBack() {
  if (started_) return;
  started_ = true;
  gp::playSound(AudioID::click);
  recycleItems();
  close();
  gdk_game_manager::blackScene();
}

void YuLanPanel::layOut() {
  auto& pool = EnemyPool::GetInstance();
  if (pool.GetObjCount(kItemPath) == 0) pool.CreateObj(150, kItemPath, kItemPath, nullptr);
  auto data = gp::module<EnemyBoxModule>().loadGameConfigJson(selectIndex);
  if (!data) return;
  eng::Node* parent = content ? content : node();
  for (const DataItem& item : data->Stage) {
    eng::NodePtr n = pool.GetObj(kItemPath, kItemPath);
    eng::Node* raw = parent->addChild(n);
    // A cell from the pool may have been used before, so its scale, position and picture are all
    // set anew.
    raw->setLocalScale(0.6f);
    raw->setLocalPosition(itemPosition(item.ID));
    auto* yi = raw->getComponent<YuLanItem>();
    if (yi && yi->img) {
      std::string path;
      if (item.type == 1 && item.typeID >= 0 && item.typeID < static_cast<int>(type1.size())) path = type1[item.typeID];
      if (item.type == 2 && item.typeID >= 0 && item.typeID < static_cast<int>(type2.size())) path = type2[item.typeID];
      if (item.type == 3) path = level::colouredSprite(item.typeID);
      // A type or sub-id without a picture clears the image, so no picture of an earlier use stays
      // on the cell.
      yi->img->setSprite(path.empty() ? nullptr : eng::Resources::trySprite(path));
    }
    enemyitems.push_back(raw->weak());
  }
}

void YuLanPanel::recycleItems() {
  for (auto& r : enemyitems)
    if (eng::Node* n = eng::lock(r)) EnemyPool::GetInstance().RecycleObj(n);
  // Emptying the list keeps a second call from handing the same cells back twice.
  enemyitems.clear();
}

void YuLanPanel::OnAdClick() {
  gp::playSound(AudioID::click);
  gp::module<AdvansBoxMoudle>().PlayAD(
      Advans::YULANADDBALL, "4",
      [ref = node()->weak()] {
        eng::Node* n = eng::lock(ref);
        if (auto* p = n ? n->getComponent<YuLanPanel>() : nullptr) p->startLevel(p->iHaveBallNum + 3, false);
      },
      [] { gdk_game_manager::message(i18n::tr("toast.advertPreparing")); });
}

void YuLanPanel::startLevel(int balls, bool banner) {
  if (started_) return;
  started_ = true;
  // A start or a restart brings the level's revives back.
  if (auto* scene = GDK::ModuleManger.Module<GameSceneModule>()) scene->revivesUsed = 0;
  gp::playSound(AudioID::click);
  gp::send<int>(gp::ev::GAME_PLAY_START, selectIndex);
  gp::send(gp::ev::SHOW_PLAY_MENU);
  gp::send<int>(gp::ev::GAME_CREATE_BALL, balls);
  recycleItems();
  // The panel goes at once, without shrinking: its mask must not take the first aim.
  if (auto* style = node()->getComponent<gdk_tweenStyle>()) node()->destroyComponent(style);
  close();
  if (banner) SDKManager::Instance().ShowBanner("0");
}
