#include "data/logo_scene.h"

#include <algorithm>

#include "data/economy.h"
#include "data/game_manager.h"
#include "data/logo_scene_module.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_local_storage.h"
#include "framework/gdk_module.h"
#include "framework/text_table.h"

namespace {
// One batch for EnemyPool::CreateObj: how many objects, the pool name and the prefab path. A name
// may appear in several rows; type_1_4 has three rows of 20, asking for 60 in all.
struct PoolRow {
  int count;
  const char* name;
  const char* path;
};
// 200 break effects, then 285 bricks, in this order.
const PoolRow kPrecreate[] = {
    {20, "sanjiao_suikuai01", "Prefabs/effect/sanjiao_suikuai01"},
    {20, "sanjiao_suikuai02", "Prefabs/effect/sanjiao_suikuai02"},
    {20, "sanjiao_suikuai03", "Prefabs/effect/sanjiao_suikuai03"},
    {20, "sanjiao_suikuai04", "Prefabs/effect/sanjiao_suikuai04"},
    {20, "zhadanbaozha", "Prefabs/effect/zhadanbaozha"},
    {100, "fangkuai", "Prefabs/effect/fangkuai"},
    {150, "Prefabs/Type1/type_1_0", "Prefabs/Type1/type_1_0"},
    {20, "Prefabs/Type1/type_1_1", "Prefabs/Type1/type_1_1"},
    {20, "Prefabs/Type1/type_1_2", "Prefabs/Type1/type_1_2"},
    {20, "Prefabs/Type1/type_1_3", "Prefabs/Type1/type_1_3"},
    {20, "Prefabs/Type1/type_1_4", "Prefabs/Type1/type_1_4"},
    {20, "Prefabs/Type1/type_1_4", "Prefabs/Type1/type_1_4"},
    {20, "Prefabs/Type1/type_1_4", "Prefabs/Type1/type_1_4"},
    {15, "Prefabs/Type2/type_2_0", "Prefabs/Type2/type_2_0"},
};
}  // namespace

void LogoScene::setProgress(float p) {
  if (scrollbar) scrollbar->setSize(p);
}

float LogoScene::barSeconds() {
  // The player's second starts at the launch: in a window the time the game took to show its
  // first frame is part of it (and so is the frame that shows the lobby after the bar).
  // Headless, recorded and replayed runs keep the fixed second of frames.
  if (!eng::Time::realClock()) return kBarSeconds;
  const double since = eng::Time::sinceProcessStart();
  if (since < 0) return kBarSeconds;
  return std::clamp(kBarSeconds - static_cast<float>(since) - kLobbyFrame, kBarSeconds / 2, kBarSeconds);
}

void LogoScene::OnStart() {
  // Only one touch is tracked for the whole game: the engine's pointer is single already.
  setProgress(0);
  eng::Tween::integer(1, 99, barSeconds(), [this](int v) { setProgress(v / 100.0f); }).bind(node()).onComplete([this] {
    startUp();
  });
}

void LogoScene::startUp() {
  try {
    loadTablesAndStart();
  } catch (const std::exception& e) {
    // The start-up stops here: the game cannot run on a broken table, and the player sees why.
    eng::Log::error(e.what());
    if (problem) {
      i18n::bind(problem, i18n::tr("logo.cannotStart", {{"why", e.what()}}));
      problem->node()->setActive(true);
    }
    return;
  }
  if (gdk_localStorage::savesInMemory())
    gdk_game_manager::message(i18n::tr("toast.cannotSave", {{"why", gdk_localStorage::memoryReason()}}));
  // A save that stops taking writes later in the run is said once, the same way.
  gdk_localStorage::onStopsSaving([](const std::string& why) {
    gdk_game_manager::message(i18n::tr("toast.cannotSave", {{"why", why}}));
  });
}

void LogoScene::loadTablesAndStart() {
  eng::Node* pool = PoolPlayer::Instance().GetObj();
  eng::Log::info("完成!");
  auto* m = GDK::ModuleManger.Module<LogoSceneModule>();
  GameConfigModel config = m->loadGameConfigJson();
  eng::Log::info("gameConfig_________GameConfigModel");
  GameManager::setGameConfig(config);
  DaysListModel days = m->loadDaysJson();
  GameManager::setDaysModelArray(days.list, days.list2);
  GameManager::setPifuModelArray(m->loadPiFuJson().ballArray);
  GameManager::setGameShopModelArray(m->loadGameShopJson().list);
  GameManager::setEconomy(m->loadEconomyJson());
  // A skin's buyType and need are the economy table's: 1 bought for `need` coins, 2 unlocked
  // at a star total of `need`.
  for (auto& skin : GameData::piFuArray)
    if (const SkinPriceModel* price = economy::skinPrice(skin.index)) {
      skin.buyType = price->coins > 0 ? 1 : 2;
      skin.need = price->coins > 0 ? price->coins : price->stars;
    }
  eng::Log::info("完成! 2");
  for (const auto& row : kPrecreate) EnemyPool::GetInstance().CreateObj(row.count, row.name, row.path, pool);
  eng::World::get().loadScene(SceneID::START);
}
