/*
 * Turns a table of labelled closures into a grid of buttons and runs an entry by its label,
 * whether the call comes from a click or from a script. OnStart builds the table before the
 * buttons, because each button keeps only its label and looks the action up through press. Entries
 * act on the save data, the advert and alert layers or the ball module, and many of them then hide
 * the panel. The clock methods end in refreshClock, so the row shows the clock's state even after
 * a rejected date. The speed panel keeps no numbers of its own: it writes to BallBoxModule and
 * reads back.
 */
#include "debug/game_debug.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "data/game_data.h"
#include "data/game_manager.h"
#include "debug/gdk_debug_console.h"
#include "debug/gdk_logger.h"
#include "engine/clock.h"
#include "engine/ease.h"
#include "engine/error.h"
#include "engine/imgui_layer.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/tween.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_local_storage.h"
#include "framework/gdk_scene_manager.h"
#include "framework/gdk_utils.h"
#include "gameplay/balls.h"

namespace {
using ShowFn = eng::Node* (*)(const std::string&);

std::string levelText(int index) { return "当前关卡" + std::to_string(index); }
}  // namespace

// The template check comes first, so `show` is called only with a path the world knows. On a
// missing template `then` does not run either, and callers that ignore the result simply carry on.
// Otherwise `then` receives exactly what `show` returned.
eng::Node* GameDebug::preview(const std::string& path, const std::string& what, ShowFn show,
                              const std::function<void(eng::Node*)>& then) {
  if (!eng::World::get().hasTemplate(path)) {
    eng::Log::info("GameDebug: " + what + " (" + path + ") is not built yet");
    return nullptr;
  }
  eng::Node* n = show(path);
  if (then) then(n);
  return n;
}

void GameDebug::OnLoad() {
  gdk_utils::removeAllChildren(boxContent);
  gdk_utils::removeAllChildren(infoContent);
}

void GameDebug::OnStart() {
  refreshClock();
  table = buildTable();
  int i = 0;
  // Only the label is used here; the action stays in the table, where press finds it at click
  // time.
  for (const auto& [label, action] : table) {
    eng::NodePtr row = gdk_game_manager::loadPrefab(ItemID::GameDebugItemPrefab);
    eng::Node* text = gdk_utils::FindChild(row.get(), "textStr");
    auto* t = text->getComponent<eng::Text>();
    t->setText(label);
    t->setFontSize(22);
    eng::Node* r = row.get();
    r->setName(label);  // scripts press an entry by its label: click 加金币
    r->setParent(boxContent, false);
    // Four to a row from the top left of the box.
    float left = -kColumns * kCellW / 2 + kCellW / 2;
    float top = boxContent->rectSize().y / 2 - kCellH / 2;
    // Column is i % 4 and row is i / 4. With cells 156 wide, left is -312 + 78 = -234, so the
    // columns sit at -234, -78, 78 and 234. Entry i = 5 lands in column 1, row 1: x = -78, one
    // cell height (66) below the top row.
    r->setLocalPosition(left + (i % kColumns) * kCellW, top - (i / kColumns) * kCellH);
    auto* b = text->addComponent<eng::Button>();
    // The button component sits on the text node, while its target graphic is the picture of the
    // whole row.
    b->targetGraphic = r->getComponent<eng::Image>();
    // The closure owns its own copy of the text, so a click does not depend on the loop's
    // reference into the table.
    std::string key = label;
    b->onClick.add([this, key] {
      gdk_game_manager::PlaySound(AudioID::click);
      press(key);
    });
    ++i;
  }
}

// Parsing and setting share one try block: when parseDate throws, setToday is never reached and
// the earlier date stays. The log gets the error's own words, the on-screen message the rejected
// text. The refresh runs on both paths, so an unfocused field goes back to the date in force.
void GameDebug::setClock(const std::string& date) {
  try {
    eng::Clock::setToday(eng::Clock::parseDate(date));
  } catch (const eng::Error& e) {
    eng::Log::warning(std::string("GameDebug: ") + e.what());
    gdk_game_manager::message("日期无效: " + date);
  }
  refreshClock();
}

// Counting in sys_days lets the calendar library carry over month ends, leap days and year ends:
// 2024-02-28 gives 2024-02-29, and 2026-12-31 gives 2027-01-01.
void GameDebug::nextDay() {
  using namespace std::chrono;
  const eng::Date d = eng::Clock::today();
  const year_month_day next{
      sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)}} + days{1}};
  try {
    // month and day convert explicitly to unsigned only, hence the two casts on the way to int.
    eng::Clock::setToday({static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
                          static_cast<int>(static_cast<unsigned>(next.day()))});
  } catch (const eng::Error& e) {
    gdk_game_manager::message(e.what());  // past 9999-12-31
  }
  refreshClock();
}

void GameDebug::systemClock() {
  eng::Clock::useSystemClock();
  refreshClock();
}

// Either widget may be absent. The field is left alone while it has the focus, so a date being
// typed is not overwritten.
void GameDebug::refreshClock() {
  const std::string today = eng::Clock::format(eng::Clock::today());
  if (clockText) clockText->setText("今天 " + today + (eng::Clock::pinned() ? " (固定)" : " (系统)"));
  if (clockField && !clockField->isFocused()) clockField->setTextWithoutNotify(today);
}

void GameDebug::close() { gdk_game_manager::hideDebug(node()); }

// A linear search in which the first match wins, so labels must be unique for every entry to be
// reachable. An entry with an empty action still counts as found and returns true.
bool GameDebug::press(const std::string& label) {
  for (const auto& [l, action] : table)
    if (l == label) {
      if (action) action();
      return true;
    }
  return false;
}

GameDebug::Table GameDebug::buildTable() {
  Table t;
  // Wraps an action so that the panel closes after it has run; an empty action just closes. The
  // result owns the action but holds a plain `this`, so a table must not be used once its panel is
  // gone.
  auto closeAfter = [this](Action a) {
    return [this, a = std::move(a)] {
      if (a) a();
      close();
    };
  };
  // A placeholder that keeps a button in the grid without any effect.
  auto nothing = [] {};

  t.emplace_back("重置", [] {
    // One saved change: a kill part-way never leaves a half-reset save.
    gdk_localStorage::transaction([] {
      GameData::setIndex(1);
      GameData::setCoin(0);
      GameData::setStars(0);
      GameData::setSelectIndex(1);
      GameData::setLevelNote("");
      GameData::setDailyRecod("");
      GameData::setPifuballs("");
      GameData::setDayLookAd(0);
      GameData::setCloseAD(false);
    });
    gdk_game_manager::log("重置");
    // Stays outside the transaction, so the start scene is requested only after all the reset
    // values have been set.
    gdk_game_manager::loadScene(SceneID::START);
  });
  t.emplace_back("下一关", [] {
    GameData::setIndex(GameData::index() + 1);
    gdk_game_manager::log(levelText(GameData::index()));
  });
  // The floor is 0, not the 1 that the reset entry writes: from index 1 a press saves 0, and the
  // next press only logs.
  t.emplace_back("上一关", [] {
    if (GameData::index() <= 0) {
      gdk_game_manager::log("第一关了");
      return;
    }
    GameData::setIndex(GameData::index() - 1);
    gdk_game_manager::log(levelText(GameData::index()));
  });
  t.emplace_back("全通关", [] { GameData::setIndex(GameManager::getMaxLevelNum()); });
  t.emplace_back("加金币", [] {
    GameManager::addCoin(1000);
    gdk_game_manager::log("金币+1000");
  });
  t.emplace_back("加积分", [] {
    GameManager::addStar(1000);
    gdk_game_manager::log("积分+1000");
  });
  const char* ads[] = {"ad_banner",   "ad_插屏",     "ad_全屏",  "ad_激励", "ad_原生",
                       "ad_原生Icon", "ad_原生json", "ad_插屏2", "ad_聚合"};
  // n is both the advert's id, passed as text, and the one-based position of its label: n = 3
  // plays "3" under the label ads[2]. The result callbacks capture nothing from the panel, so they
  // can run after it has closed.
  for (int n = 1; n <= 9; ++n) {
    t.emplace_back(ads[n - 1], closeAfter([n] {
                     GameManager::PlayAdvert(
                         std::to_string(n), "debug",
                         [] {
                           gdk_game_manager::log("视频完成");
                           // The amount is drawn once and credited after the preview call. A
                           // reward alert that is not built only costs the picture; the coins are
                           // added all the same.
                           int coins = gdk_utils::Random(51, 100);
                           preview(AlertID::REWARD_COIN_ALERT, "the coin reward alert", &gdk_alert_manager::show);
                           GameManager::addCoin(coins);
                         },
                         [] { gdk_game_manager::log("广告遇到其它类型错误失败"); },
                         [] { gdk_game_manager::log("视频取消"); });
                   }));
  }
  // Closes first, unlike the closeAfter entries. The demo is static and uses nothing of the panel.
  t.emplace_back("动画", [this] {
    close();
    playEaseDemo();
  });
  t.emplace_back("关广告", closeAfter([] {
                   GameData::setCloseAD(true);
                   gdk_game_manager::message("关闭广告");
                 }));
  t.emplace_back("开广告", closeAfter([] {
                   GameData::setCloseAD(false);
                   gdk_game_manager::message("开启广告");
                 }));
  t.emplace_back("奖励", closeAfter([] {
                   (void)gdk_utils::Random(100, 1000);
                   preview(AlertID::REWARD_COIN_ALERT, "the coin reward alert", &gdk_alert_manager::show);
                 }));
  t.emplace_back("加技能卡", nothing);
  t.emplace_back("禁用btn", closeAfter([] { gdk_game_manager::setButtonEnabled(false); }));
  t.emplace_back("启用btn", closeAfter([] { gdk_game_manager::setButtonEnabled(true); }));
  t.emplace_back("LOG", [] {
    // Instance is null while no console is enabled. Show toggles, so a second press hides the
    // window again; this entry leaves the panel open.
    if (gdk_debugConsole::Instance)
      gdk_debugConsole::Instance->Show();
    else
      eng::Log::info("GameDebug: no console in this run (start with --debug)");
  });
  t.emplace_back("Shape", nothing);
  t.emplace_back("Shape2", nothing);
  t.emplace_back("显示每日奖励", closeAfter(nothing));
  t.emplace_back("显示每日奖励alert", closeAfter([] {
                   preview(AlertID::WELCOME_REWARD_ALERT, "the welcome reward alert", &gdk_alert_manager::show);
                 }));
  const std::string* guides[] = {&GuideID::SELECT,    &GuideID::SHUFFLE,     &GuideID::COIN_BONUS, &GuideID::ADD_BONUS,
                                 &GuideID::SKILL_TWO, &GuideID::SKILL_THREE, &GuideID::ALERT};
  // Label numbers start at 1 and the array at 0, so 新手引导1 shows GuideID::SELECT and 新手引导7 shows
  // GuideID::ALERT. The order of the array therefore decides which guide a label opens. Path and
  // label are copied into the closure because both are locals of the loop.
  for (int n = 1; n <= 7; ++n) {
    std::string label = "新手引导" + std::to_string(n);
    const std::string path = *guides[n - 1];
    t.emplace_back(label, closeAfter([path, label] { preview(path, "the guide " + label, &gdk_guide_manager::show); }));
  }
  t.emplace_back("加载释义", closeAfter([] { GameManager::getWordInfoItem("ADS", [](const WordInfoItemModel&) {}); }));
  t.emplace_back("能否播放广告", nothing);
  t.emplace_back("关卡过关信息", [] {
    // Only the level index and the level total are read live; the remaining values are fixed text.
    gdk_game_manager::log("关卡index:" + std::to_string(GameData::index()) +
                              " 总关卡:" + std::to_string(GameManager::getMaxLevelNum()) +
                              " 视频概率:0 随机播放视频:False 开关配置数:",
                          5);
  });
  t.emplace_back("修改速度", closeAfter([] {
                   // Goes up by one with each press, even when the panel's template is missing,
                   // and no entry in this table lowers it.
                   GDK::ModuleManger.Module<BallBoxModule>()->testMode += 1;
                   preview(PanelID::TESTSPPED, "the speed panel", &gdk_panel_manager::show);
                 }));
  return t;
}

// Builds one animator step per ease first, then hands the whole list over to be played. Without a
// Canvas directly under the scene root it logs a line and creates nothing.
void GameDebug::playEaseDemo() {
  eng::Node* canvas = eng::World::get().sceneRoot().findChildDirect("Canvas");
  if (!canvas) {
    eng::Log::info("GameDebug: the easing demo needs a scene with a Canvas");
    return;
  }
  eng::Node* img = gdk_utils::NewImage();
  img->setName("EaseDemo");
  img->setParent(canvas, false);
  img->setSize({350, 350});
  img->setLocalPosition(0, 0);
  eng::Node* label = gdk_utils::NewText();
  label->setName("Text");
  label->setParent(img, false);
  label->setSize({350, 60});
  // The steps run long after this function has returned, and the picture may be destroyed
  // meanwhile, for instance with its scene. They therefore hold a weak reference and lock it on
  // each use.
  eng::NodeRef ref = img->weak();
  auto steps = std::make_shared<std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>>>();
  for (eng::EaseKind kind : eng::kAllEaseKinds) {
    auto s = std::make_shared<gdk_coroutineAnimatorStruct>();
    s->gameObject = img;
    s->await = 2.5f;
    s->action = [ref, kind](std::function<void()> done) {
      eng::Node* n = eng::lock(ref);
      if (!n) {
        // A vanished picture still reports done, so the sequence can run on to its end instead of
        // waiting for a tween that never starts.
        if (done) done();
        return;
      }
      eng::Node* text = n->findChildDirect("Text");
      auto* t = text ? text->getComponent<eng::Text>() : nullptr;
      if (t) {
        t->setFontSize(30);
        t->setText(eng::easeName(kind));
      }
      // The preceding step left the picture at full scale; without going back to 0 there would be
      // no growth to see.
      n->setLocalScale(0);
      eng::Tween::scale(n, 1.0f, 0.8f).ease(kind).onComplete([done] {
        if (done) done();
      });
    };
    steps->push_back(s);
  }
  // Capturing `steps` keeps the list alive for as long as the finishing callback exists. The
  // picture is locked once more after the delay, and nothing happens if it has already gone.
  gdk_coroutineAnimators::playAnimators(*steps, [ref, steps] {
    gdk_runTime::setTimeOut(
        [ref] {
          if (eng::Node* n = eng::lock(ref)) n->destroy();
        },
        2.0f);
  });
}

// ---- speed panel

void GameDebugSpeedPanel::OnStart() { refresh(); }

// The clamp applies to the sum, not to the step: at 150 a delta of -100 gives 50, which is stored
// as 100. The label is then read back from the module.
void GameDebugSpeedPanel::changeSpeed(int delta) {
  auto* m = GDK::ModuleManger.Module<BallBoxModule>();
  m->setBallSpeed(std::max(kMin, m->getBallSpeed() + delta));
  refresh();
}

void GameDebugSpeedPanel::changeBackSpeed(int delta) {
  auto* m = GDK::ModuleManger.Module<BallBoxModule>();
  m->setBallBackSpeed(std::max(kMin, m->getBallBackSpeed() + delta));
  refresh();
}

void GameDebugSpeedPanel::refresh() {
  auto* m = GDK::ModuleManger.Module<BallBoxModule>();
  if (speedText) speedText->setText("发射速度 " + std::to_string(m->getBallSpeed()));
  if (backText) backText->setText("回收速度 " + std::to_string(m->getBallBackSpeed()));
}

// ---- tools

bool GameDebugTools::forced = false;

// The search looks under the persistent root because gdk_logger moves the node there. The node is
// created under the scene root first, since the logger moves it only from that place.
eng::Node* GameDebugTools::place() {
  auto& w = eng::World::get();
  if (eng::Node* n = w.persistentRoot().findChildDirect("DebugTools")) return n;
  eng::ImGuiLayer::install();
  eng::Node* n = w.sceneRoot().createChild("DebugTools");
  // The console is the readable view of the log; the red lines would cover the game.
  n->addComponent<gdk_logger>()->showLines = false;  // moves its node to the persistent ones
  n->addComponent<gdk_debugConsole>();
  return n;
}

namespace {
// The constant exists so that the registration runs during static initialisation. The callback
// clears the command-line choice when the process state is reset.
const bool kProcessState = eng::ProcessState::add(
    {"debug tools", eng::ResetStage::Game, eng::Lifetime::Process, [] { GameDebugTools::forced = false; }});
}  // namespace
