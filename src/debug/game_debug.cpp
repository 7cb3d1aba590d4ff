/*
 * Builds the developer panel's buttons from a table of labelled actions, and holds the speed panel
 * and the set-up of the debug tools. OnStart gets the table from buildTable, where TableMaker adds
 * the entries section by section, and makes one row for each; a click goes through press, which
 * finds the action by its label. Actions change the saved game, flip a switch or show a screen
 * through preview. The clock methods change eng::Clock and end in refreshClock, so the row shows
 * the date in force. Actions outlive the TableMaker that made them, so they capture what they need
 * by value.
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
#include "screens/reward_alerts.h"

namespace {
using ShowFn = eng::Node* (*)(const std::string&);

i18n::Words levelText(int index) { return i18n::tr("debug.said.level", {{"n", index}}); }
}  // namespace

// Looks for the template before calling show, so a missing screen costs one log line and opens
// nothing. A given callback runs even when show returns nullptr, so it has to test its node.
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
  // Kept as a member because a button holds only its label and looks the action up here at each
  // click.
  table = buildTable();
  int i = 0;
  for (const Entry& entry : table) {
    eng::NodePtr row = gdk_game_manager::loadPrefab(ItemID::GameDebugItemPrefab);
    // The prefab has to carry a child textStr with a Text on it; the button goes on that child,
    // while its target graphic is the Image of the row's root.
    eng::Node* text = gdk_utils::FindChild(row.get(), "textStr");
    auto* t = text->getComponent<eng::Text>();
    t->setFontSize(22);
    i18n::bind(t, entry.words);
    eng::Node* r = row.get();
    r->setName(entry.label);  // scripts press an entry by its label in any language: click 加金币
    r->setParent(boxContent, false);
    // Four to a row from the top left of the box.
    float left = -kColumns * kCellW / 2 + kCellW / 2;
    float top = boxContent->rectSize().y / 2 - kCellH / 2;
    // The remainder gives the column and the quotient the row. The left edge works out at -312 +
    // 78 = -234, so entry 5 lands in column 1 of row 1, at x = -234 + 156 = -78 and y = top - 66.
    r->setLocalPosition(left + (i % kColumns) * kCellW, top - (i / kColumns) * kCellH);
    auto* b = text->addComponent<eng::Button>();
    b->targetGraphic = r->getComponent<eng::Image>();
    // A copy, captured by value, so the click handler does not depend on the loop's entry.
    std::string key = entry.label;
    b->onClick.add([this, key] {
      gdk_game_manager::PlaySound(AudioID::click);
      press(key);
    });
    ++i;
  }
}

void GameDebug::setClock(const std::string& date) {
  try {
    eng::Clock::setToday(eng::Clock::parseDate(date));
  } catch (const eng::Error& e) {
    eng::Log::warning(std::string("GameDebug: ") + e.what());
    gdk_game_manager::message(i18n::tr("debug.msg.badDate", {{"date", date}}));
  }
  // Runs after a refused date too, so a field without the focus goes back to the date in force.
  refreshClock();
}

void GameDebug::nextDay() {
  using namespace std::chrono;
  const eng::Date d = eng::Clock::today();
  // Counting in sys_days carries month and year ends over: 2026-02-28 gives 2026-03-01, 2028-02-28
  // gives 2028-02-29, and 2026-12-31 gives 2027-01-01.
  const year_month_day next{
      sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)}} + days{1}};
  try {
    // A chrono month or day converts to unsigned only, hence the second cast to int.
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

void GameDebug::refreshClock() {
  const std::string today = eng::Clock::format(eng::Clock::today());
  if (clockText)
    i18n::bind(clockText,
               i18n::tr(eng::Clock::pinned() ? "debug.clock.pinned" : "debug.clock.system", {{"date", today}}));
  // A focused field is left alone, so a refresh does not overwrite a date being typed.
  if (clockField && !clockField->isFocused()) clockField->setTextWithoutNotify(today);
}

void GameDebug::close() { gdk_game_manager::hideDebug(node()); }

// Takes the first entry with this label, so labels have to be unique or the later one cannot be
// reached. An entry without an action still counts as found. Nothing of the panel is read after
// the action, which may have closed it.
bool GameDebug::press(const std::string& label) {
  for (const Entry& e : table)
    if (e.label == label) {
      if (e.action) e.action();
      return true;
    }
  return false;
}

namespace {

// Fills the developer panel's table section by section, in the order of its rows.
struct TableMaker {
  GameDebug::Table& t;
  GameDebug& panel;

  void add(std::string label, i18n::Words words, GameDebug::Action action) {
    t.push_back({std::move(label), std::move(words), std::move(action)});
  }
  /// The action, then the panel closes.
  GameDebug::Action closeAfter(GameDebug::Action a) {
    // Captures the panel's address and not the TableMaker, which is a local of buildTable and is
    // gone by the time a button is pressed. Closing comes last, so the action still runs with the
    // panel open.
    return [p = &panel, a = std::move(a)] {
      if (a) a();
      p->close();
    };
  }
  static void nothing() {}

  // The save: reset, levels, coins and stars.
  void progress() {
    using i18n::tr;
    add("重置", tr("debug.reset"), [] {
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
      gdk_game_manager::log(tr("debug.said.reset"));
      // Comes after the transaction has returned, so the start scene opens on the reset values.
      gdk_game_manager::loadScene(SceneID::START);
    });
    add("下一关", tr("debug.nextLevel"), [] {
      GameData::setIndex(GameData::index() + 1);
      gdk_game_manager::log(levelText(GameData::index()));
    });
    add("上一关", tr("debug.prevLevel"), [] {
      // Index 0 is the floor: at 1 a press saves 0 and logs it, at 0 it only logs that this is the
      // first level.
      if (GameData::index() <= 0) {
        gdk_game_manager::log(tr("debug.said.firstLevel"));
        return;
      }
      GameData::setIndex(GameData::index() - 1);
      gdk_game_manager::log(levelText(GameData::index()));
    });
    add("全通关", tr("debug.allLevels"), [] { GameData::setIndex(GameManager::getMaxLevelNum()); });
    add("加金币", tr("debug.addCoins"), [] {
      GameManager::addCoin(1000);
      gdk_game_manager::log(tr("debug.said.coins", {{"n", 1000}}));
    });
    add("加积分", tr("debug.addStars"), [] {
      GameManager::addStar(1000);
      gdk_game_manager::log(tr("debug.said.stars", {{"n", 1000}}));
    });
  }

  // The nine advert placements, each paying a few coins when its video ends.
  void adverts() {
    using i18n::tr;
    const std::pair<const char*, const char*> ads[] = {
        {"ad_banner", "debug.ad.banner"},       {"ad_插屏", "debug.ad.interstitial"},
        {"ad_全屏", "debug.ad.fullScreen"},     {"ad_激励", "debug.ad.rewarded"},
        {"ad_原生", "debug.ad.native"},         {"ad_原生Icon", "debug.ad.nativeIcon"},
        {"ad_原生json", "debug.ad.nativeJson"}, {"ad_插屏2", "debug.ad.interstitial2"},
        {"ad_聚合", "debug.ad.mediation"}};
    // The position in the list fixes the placement number: n = 3 takes ads[2], "ad_全屏", and hands
    // "3" to PlayAdvert. The list itself is needed only while the table is built, as the action
    // captures just n.
    for (int n = 1; n <= 9; ++n) {
      add(ads[n - 1].first, tr(ads[n - 1].second), closeAfter([n] {
            // The panel closes as soon as this call returns, whatever the video is doing, so the
            // three callbacks hold nothing of the panel.
            GameManager::PlayAdvert(
                std::to_string(n), "debug",
                [] {
                  gdk_game_manager::log(i18n::tr("debug.said.videoDone"));
                  // Drawn once, so the alert shows the same amount that is granted. The coins are
                  // added even when the alert's template is missing, because preview then only
                  // logs.
                  int coins = gdk_utils::Random(51, 100);
                  GameDebug::previewCoinReward(coins);
                  GameManager::addCoin(coins);
                },
                [] { gdk_game_manager::log(i18n::tr("debug.said.adError")); },
                [] { gdk_game_manager::log(i18n::tr("debug.said.videoCancelled")); });
          }));
    }
  }

  // The easing demo, the advert and button switches, the console and the alert previews.
  void tools() {
    using i18n::tr;
    // The reverse order of closeAfter: the panel goes first and the demo starts after it. The
    // panel pointer is not used again once it has closed.
    add("动画", tr("debug.easing"), [p = &panel] {
      p->close();
      GameDebug::playEaseDemo();
    });
    add("关广告", tr("debug.adsOff"), closeAfter([] {
          GameData::setCloseAD(true);
          gdk_game_manager::message(i18n::tr("debug.msg.adsOff"));
        }));
    add("开广告", tr("debug.adsOn"), closeAfter([] {
          GameData::setCloseAD(false);
          gdk_game_manager::message(i18n::tr("debug.msg.adsOn"));
        }));
    // A look at the alert only: the coins are not granted.
    add("奖励", tr("debug.reward"), closeAfter([] { GameDebug::previewCoinReward(gdk_utils::Random(100, 1000)); }));
    add("加技能卡", tr("debug.skillCard"), nothing);
    add("禁用btn", tr("debug.buttonsOff"), closeAfter([] { gdk_game_manager::setButtonEnabled(false); }));
    add("启用btn", tr("debug.buttonsOn"), closeAfter([] { gdk_game_manager::setButtonEnabled(true); }));
    add("LOG", tr("debug.log"), [] {
      // Looked up at the press, not when the table is built, so a console enabled or disabled in
      // between is noticed. Show toggles, so a second press hides the window again.
      if (gdk_debugConsole::Instance)
        gdk_debugConsole::Instance->Show();
      else
        eng::Log::info("GameDebug: no console in this run (start with --debug)");
    });
    add("Shape", tr("debug.shape"), nothing);
    add("Shape2", tr("debug.shape2"), nothing);
    add("显示每日奖励", tr("debug.daily"), closeAfter(nothing));
    add("显示每日奖励alert", tr("debug.welcome"), closeAfter([] { GameDebug::previewWelcomeReward(); }));
  }

  // The seven guides, each shown as the game shows it.
  void guides() {
    using i18n::tr;
    // The order here numbers the guides: "新手引导3" shows guides[2], COIN_BONUS.
    const std::string* guides[] = {&GuideID::SELECT,    &GuideID::SHUFFLE,   &GuideID::COIN_BONUS,
                                   &GuideID::ADD_BONUS, &GuideID::SKILL_TWO, &GuideID::SKILL_THREE,
                                   &GuideID::ALERT};
    for (int n = 1; n <= 7; ++n) {
      std::string label = "新手引导" + std::to_string(n);
      // Copied out because the action runs long after this local array is gone.
      const std::string path = *guides[n - 1];
      add(label, tr("debug.guide", {{"n", n}}),
          closeAfter([path, label] { GameDebug::preview(path, "the guide " + label, &gdk_guide_manager::show); }));
    }
  }

  // The word table, the level read-out and the speed panel.
  void info() {
    using i18n::tr;
    // The callback drops its result; the entry only sets the lookup going.
    add("加载释义", tr("debug.wordInfo"),
        closeAfter([] { GameManager::getWordInfoItem("ADS", [](const WordInfoItemModel&) {}); }));
    add("能否播放广告", tr("debug.canPlayAd"), nothing);
    add("关卡过关信息", tr("debug.levelInfo"), [] {
      // Plain figures: the level count is not a quantity to group.
      gdk_game_manager::log(
          i18n::tr("debug.said.levelInfo", {{"level", std::to_string(GameData::index())},
                                            {"total", std::to_string(GameManager::getMaxLevelNum())}}),
          5);
    });
    add("修改速度", tr("debug.speed"), closeAfter([] {
          // Goes up by one on each press, before preview checks the template, so it counts even
          // when the speed panel cannot be shown.
          GDK::ModuleManger.Module<BallBoxModule>()->testMode += 1;
          GameDebug::preview(PanelID::TESTSPPED, "the speed panel", &gdk_panel_manager::show);
        }));
  }
};

}  // namespace

// Returns a new table and leaves the member untouched; OnStart stores it. The order of these calls
// is the order of the buttons: 6 + 9 + 12 + 7 + 4 = 38 entries, which fill nine rows of four and
// put two in a tenth.
GameDebug::Table GameDebug::buildTable() {
  Table t;
  TableMaker make{t, *this};
  make.progress();
  make.adverts();
  make.tools();
  make.guides();
  make.info();
  return t;
}

void GameDebug::previewCoinReward(int coins) {
  preview(AlertID::REWARD_COIN_ALERT, "the coin reward alert", &gdk_alert_manager::show, [coins](eng::Node* n) {
    // Without a node, or without the component on it, the alert is simply not filled in.
    if (auto* a = n ? n->getComponent<RewardCoinAlert>() : nullptr) a->OnData(std::to_string(coins), 2);
  });
}

void GameDebug::previewWelcomeReward() {
  preview(AlertID::WELCOME_REWARD_ALERT, "the welcome reward alert", &gdk_alert_manager::show, [](eng::Node* n) {
    WelcomeConfigItemModel record;
    record.ID = 104;
    record.num = 1;
    record.range = "0.3";
    record.other = "25,25";
    if (auto* a = n ? n->getComponent<WelcomeRewardAlert>() : nullptr) a->OnData(1, record);
  });
}

// Builds one step per ease and hands the list to playAnimators. Each step names its ease, scales
// the picture up and calls done when the tween completes. Only a Canvas directly under the scene
// root will do.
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
  // The scene may change while steps are still due, so each callback locks this weak reference
  // again instead of using the raw pointer.
  eng::NodeRef ref = img->weak();
  // Shared so that the final callback can hold the list after this function has returned.
  auto steps = std::make_shared<std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>>>();
  for (eng::EaseKind kind : eng::kAllEaseKinds) {
    auto s = std::make_shared<gdk_coroutineAnimatorStruct>();
    s->gameObject = img;
    s->await = 2.5f;
    s->action = [ref, kind](std::function<void()> done) {
      eng::Node* n = eng::lock(ref);
      if (!n) {
        // Reports the step as finished although the picture is gone; otherwise its done would not
        // be called at all.
        if (done) done();
        return;
      }
      eng::Node* text = n->findChildDirect("Text");
      auto* t = text ? text->getComponent<eng::Text>() : nullptr;
      if (t) {
        t->setFontSize(30);
        t->setText(eng::easeName(kind));
      }
      // Back to 0 before each tween: the previous step left the scale at 1, and a tween from 1 to
      // 1 would show nothing of the ease.
      n->setLocalScale(0);
      eng::Tween::scale(n, 1.0f, 0.8f).ease(kind).onComplete([done] {
        if (done) done();
      });
    };
    steps->push_back(s);
  }
  gdk_coroutineAnimators::playAnimators(*steps, [ref, steps] {
    gdk_runTime::setTimeOut(
        [ref] {
          // Locked once more, as the picture may have gone during the wait. Its label is a child
          // and goes with it.
          if (eng::Node* n = eng::lock(ref)) n->destroy();
        },
        2.0f);
  });
}

// ---- speed panel

void GameDebugSpeedPanel::OnStart() { refresh(); }

void GameDebugSpeedPanel::changeSpeed(int delta) {
  auto* m = GDK::ModuleManger.Module<BallBoxModule>();
  // The speed lives in the module, not in this panel. The floor cuts a step short: 150 with -100
  // would be 50 and becomes 100, so a following +100 gives 200 and not 150.
  m->setBallSpeed(std::max(kMin, m->getBallSpeed() + delta));
  refresh();
}

void GameDebugSpeedPanel::changeBackSpeed(int delta) {
  auto* m = GDK::ModuleManger.Module<BallBoxModule>();
  // The same floor as for the launch speed, but a separate value: changing one leaves the other as
  // it is.
  m->setBallBackSpeed(std::max(kMin, m->getBallBackSpeed() + delta));
  refresh();
}

void GameDebugSpeedPanel::refresh() {
  // Reads the values back from the module, so the texts show what was stored after the floor was
  // applied.
  auto* m = GDK::ModuleManger.Module<BallBoxModule>();
  // Plain figures, as the step buttons write them (-100, +100).
  if (speedText) i18n::bind(speedText, i18n::tr("debug.speed.launch", {{"n", std::to_string(m->getBallSpeed())}}));
  if (backText) i18n::bind(backText, i18n::tr("debug.speed.back", {{"n", std::to_string(m->getBallBackSpeed())}}));
}

// ---- tools

bool GameDebugTools::forced = false;

eng::Node* GameDebugTools::place() {
  auto& w = eng::World::get();
  // Searches the persistent nodes, where gdk_logger takes the node created below. That move is
  // what lets a second call find it instead of building another.
  if (eng::Node* n = w.persistentRoot().findChildDirect("DebugTools")) return n;
  // Installed before the console is added, because the console asks this layer for glyphs when it
  // is enabled.
  eng::ImGuiLayer::install();
  eng::Node* n = w.sceneRoot().createChild("DebugTools");
  // The console is the readable view of the log; the red lines would cover the game.
  n->addComponent<gdk_logger>()->showLines = false;  // moves its node to the persistent ones
  n->addComponent<gdk_debugConsole>();
  return n;
}

namespace {
// The constant exists for its initialiser, which registers at program start the function that puts
// the flag back to false.
const bool kProcessState = eng::ProcessState::add(
    {"debug tools", eng::ResetStage::Game, eng::Lifetime::Process, [] { GameDebugTools::forced = false; }});
}  // namespace
