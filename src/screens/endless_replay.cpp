#include "screens/endless_replay.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

#include "data/game_data.h"
#include "engine/error.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/overlay.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/json_record.h"
#include "framework/template_kit.h"
#include "platform/sdk_manager.h"
#include "screens/back_key.h"

namespace endless_replay {
namespace {

struct RecordState {
  endless::RecordingWriter writer;
  long captured = -1;  // the last frame whose input is written
};

struct WatchState {
  bool on = false;       // a watch is open (playing, or its end card)
  bool playing = false;  // the recording feeds the game
  endless::Recording rec;
  std::string text;  // for "watch again"
  std::string what;
  Origin origin = Origin::Lobby;
  bool offsetKnown = false;
  long offset = 0;                         // the watch's frame less the recorded frame
  size_t next = 0;                         // the next recorded step
  std::deque<eng::PointerEvent> expected;  // injected, not yet seen by the filter
  long escapeFrame = -1;                   // the frame a recorded back key lands in
  int speed = 1;
  int filter = -1;
  bool ownSandbox = false;
  std::function<void()> backKey;
  eng::NodeRef bar;
  std::string pressed;  // the watch bar button the player's finger went down on
  int watchedScore = 0, watchedTurns = 0;
  bool strayed = false;   // the watched scene went while its recording played
  endless::Run returnTo;  // the game whose game-over panel a watch goes back to
};

RecordState& rs() {
  static RecordState s;
  return s;
}
WatchState& ws() {
  static WatchState s;
  return s;
}
bool g_reopen = false;

// Writes the input of the frame in progress, once.
void captureFrame() {
  auto& r = rs();
  if (!r.writer.active() || r.captured == eng::Time::frameCount()) return;
  r.captured = eng::Time::frameCount();
  r.writer.input(r.captured, eng::Input::pointerEvents(), eng::Input::keysThisFrame());
}

/// The frame loop's side: the input of each recorded frame, and the recorded input of the next
/// frame while watching.
class ReplayFrames : public eng::System {
 public:
  // The game over and the game's start may come earlier in a frame (a tap handled by the UI's
  // own pass): they write that frame's input themselves.
  void beginFrame() override { captureFrame(); }
  void endFrame() override {
    auto& w = ws();
    if (w.strayed) {
      // The watched game's scene went (a recorded tap that restarted or left the game, on a
      // game that strayed from its recording): the watch ends rather than feed another scene.
      w.strayed = false;
      eng::Log::error("replay: the watched game left its scene at recorded frame " +
                      std::to_string(watchedFrame() - w.rec.startFrame) + "; the watch ends");
      back();
      return;
    }
    if (!w.playing || !w.offsetKnown) return;
    // What the filter has not seen by now was never delivered.
    w.expected.clear();
    const long target = eng::Time::frameCount() + 1 - w.offset;  // the recorded frame handled next
    while (w.next < w.rec.steps.size() && w.rec.steps[w.next].frame <= target) {
      const endless::RecordedStep& s = w.rec.steps[w.next++];
      switch (s.kind) {
        case endless::RecordedStep::Down:
        case endless::RecordedStep::Move:
        case endless::RecordedStep::Up: {
          const auto type = s.kind == endless::RecordedStep::Down ? eng::PointerEvent::Down
                            : s.kind == endless::RecordedStep::Up ? eng::PointerEvent::Up
                                                                  : eng::PointerEvent::Move;
          eng::Input::injectPointer(type, s.pos);
          w.expected.push_back({type, s.pos});
          break;
        }
        case endless::RecordedStep::Key:
          eng::Input::injectKey(s.text);
          if (s.text == "escape") w.escapeFrame = eng::Time::frameCount() + 1;
          break;
        case endless::RecordedStep::Panel:
          gdk_game_manager::showPanel(endless::kRecordedPanel);
          break;
      }
    }
  }
};

void installFrames() {
  eng::World& world = eng::World::get();
  if (!world.system<ReplayFrames>()) world.addSystem(std::make_unique<ReplayFrames>());
}

eng::Node* barButton(const std::string& name) {
  eng::Node* bar = eng::lock(ws().bar);
  return bar ? bar->findDeep(name) : nullptr;
}

bool inside(eng::Node* n, eng::Vec2 p) {
  if (!n || !n->activeInHierarchy()) return false;
  const eng::Rect r = n->worldRect();
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

// The player's own taps while a replay plays: the watch bar's buttons, and nothing else.
void playerPointer(const eng::PointerEvent& e) {
  auto& w = ws();
  static const char* kButtons[] = {"BtnWatchSpeed", "BtnWatchSkip"};
  if (e.type == eng::PointerEvent::Down) {
    w.pressed.clear();
    for (const char* b : kButtons)
      if (inside(barButton(b), e.pos)) w.pressed = b;
  } else if (e.type == eng::PointerEvent::Up) {
    const std::string pressed = std::exchange(w.pressed, std::string());
    if (pressed.empty() || !inside(barButton(pressed), e.pos)) return;
    gdk_game_manager::PlaySound(AudioID::click);
    if (pressed == "BtnWatchSpeed")
      nextSpeed();
    else
      skip();
  }
}

bool samePointer(const eng::PointerEvent& a, const eng::PointerEvent& b) {
  return a.type == b.type && a.pos.x == b.pos.x && a.pos.y == b.pos.y;
}

// The input of the player stops reaching the game; the recording's does.
void startPlaying() {
  auto& w = ws();
  w.playing = true;
  w.filter = eng::addPointerFilter([](const eng::PointerEvent& e) {
    auto& st = ws();
    if (!st.playing) return false;
    if (!st.expected.empty() && samePointer(st.expected.front(), e)) {
      st.expected.pop_front();
      return false;
    }
    playerPointer(e);
    return true;
  });
  // The back key skips; a recorded one does what it did.
  w.backKey = SDKManager::backKey;
  SDKManager::backKey = [] {
    if (ws().escapeFrame == eng::Time::frameCount()) {
      screens::pressBack();
    } else {
      skip();
    }
  };
}

void stopPlaying() {
  auto& w = ws();
  if (!w.playing) return;
  w.playing = false;
  if (w.filter >= 0) eng::removePointerFilter(w.filter);
  w.filter = -1;
  SDKManager::backKey = w.backKey;
  w.backKey = nullptr;
  w.expected.clear();
  eng::Time::setFramesPerDraw(1);
}

// Ends the watch: the save in use before comes back, untouched.
void endWatch() {
  auto& w = ws();
  stopPlaying();
  if (w.ownSandbox) eng::Prefs::endSandbox();
  w.ownSandbox = false;
  w.on = false;
  w.bar.reset();
}

void refused(const std::string& why) {
  eng::Log::error("replay: " + why);
  gdk_game_manager::message(i18n::text(i18n::tr("replay.damaged")));
}

}  // namespace

// ---- recording

void beginRecording(const endless::Run& run, long loadFrame) {
  if (ws().on) return;
  installFrames();
  endless::StartState start;
  start.coins = GameData::coin();
  // As read (a damaged stock is the stock the game had), written on one line.
  start.tools = jsonrec::toText(GameData::toolsList());
  rs().writer.begin(run, loadFrame, start);
  rs().captured = loadFrame;
  if (eng::Time::frameCount() > loadFrame) captureFrame();
}

void notePanel(const std::string& path) {
  // The background is seen between frames: the panel is up before the next frame.
  rs().writer.panel(eng::Time::frameCount() + 1, path);
}

std::string finishRecording(int score, int turns) {
  auto& w = rs().writer;
  if (!w.active()) return "";
  captureFrame();
  if (w.size() > kMaxRecordingBytes) {
    eng::Log::warning("replay: the game's recording (" + std::to_string(w.size() >> 20) +
                      " MB) is too long to keep; its record is kept");
    w.abandon();
    return "";
  }
  return w.finish(eng::Time::frameCount(), score, turns);
}

void abandonRecording() { rs().writer.abandon(); }

// ---- watching

bool watchBest(Origin from) {
  const std::string text = EndlessData::endlessReplay();
  if (text.empty()) {
    refused("no endless game is kept to watch");
    return false;
  }
  return watch(text, "best", from);
}

bool watchDaily(const std::string& date, Origin from) {
  const std::string text = EndlessData::dailyReplay(date);
  if (text.empty()) {
    refused("no daily game of " + date + " is kept to watch");
    return false;
  }
  return watch(text, date, from);
}

bool watch(const std::string& text, const std::string& what, Origin from) {
  endless::Recording rec;
  try {
    rec = endless::parseRecording(text);
  } catch (const std::exception& e) {
    refused("the recording of " +
            (what == "best" ? std::string("the best endless game") : "the daily game of " + what) + " is damaged (" +
            e.what() + "); nothing was played");
    return false;
  }
  abandonRecording();
  auto& w = ws();
  const bool again = w.on;
  endWatch();
  installFrames();
  w.on = true;
  w.rec = std::move(rec);
  w.text = text;
  w.what = what;
  if (!again) w.returnTo = endless::current();  // "watch again" keeps the first watch's way back
  w.origin = from;
  w.offsetKnown = false;
  w.next = 0;
  w.escapeFrame = -1;
  // A copy of the save with the coins and tools the game began with.
  w.ownSandbox = !eng::Prefs::inSandbox();
  if (w.ownSandbox) eng::Prefs::beginSandbox();
  GameData::setCoin(w.rec.start.coins);
  GameData::setToolsArray(w.rec.start.tools);
  startPlaying();
  setSpeed(w.speed);
  eng::Log::info("replay: watching " +
                 (what == "best" ? std::string("the best endless game") : "the daily game of " + what) + " (score " +
                 std::to_string(w.rec.score) + ", turns " + std::to_string(w.rec.turns) + ")");
  endless::select(w.rec.run);
  gdk_game_manager::loadScene(SceneID::PLAY);
  return true;
}

bool watching() { return ws().on; }
bool playing() { return ws().playing; }
const std::string& watchedWhat() { return ws().what; }
const endless::Recording& watched() { return ws().rec; }

void sceneLoaded(long frame) {
  auto& w = ws();
  if (!w.on || w.offsetKnown) return;
  w.offset = frame - w.rec.startFrame;
  w.offsetKnown = true;
}

void sceneLeft() {
  auto& w = ws();
  // A watch whose scene has not loaded yet ("watch again") is not the one leaving.
  if (w.playing && w.offsetKnown) w.strayed = true;
}

long watchedFrame() {
  const auto& w = ws();
  return w.offsetKnown ? eng::Time::frameCount() - w.offset : w.rec.startFrame;
}

bool ranOut() {
  const auto& w = ws();
  // Ten seconds past the recording's last frame without its game over.
  return w.playing && w.offsetKnown && watchedFrame() > w.rec.endFrame + 600;
}

void attachBar(eng::Node* bar) { ws().bar = bar ? bar->weak() : eng::NodeRef{}; }

int speed() { return ws().speed; }

void setSpeed(int s) {
  auto& w = ws();
  w.speed = s >= 4 ? 4 : s >= 2 ? 2 : 1;
  if (w.playing) eng::Time::setFramesPerDraw(w.speed);
  if (eng::Node* bar = eng::lock(w.bar))
    if (auto* b = bar->getComponent<WatchBar>()) b->refresh();
}

void nextSpeed() { setSpeed(ws().speed == 1 ? 2 : ws().speed == 2 ? 4 : 1); }

void back() {
  auto& w = ws();
  if (!w.on) return;
  const Origin from = w.origin;
  endWatch();
  if (from == Origin::GameOver) {
    endless::select(w.returnTo);
    g_reopen = true;
    gdk_game_manager::loadScene(SceneID::PLAY);
  } else {
    endless::clear();
    gdk_game_manager::loadScene(SceneID::START);
  }
}

void skip() {
  if (!ws().on) return;
  eng::Log::info("replay: skipped at frame " + std::to_string(watchedFrame() - ws().rec.startFrame) + " of " +
                 std::to_string(ws().rec.endFrame - ws().rec.startFrame));
  back();
}

void watchedGameOver(int score, int turns) {
  auto& w = ws();
  if (!w.playing) return;
  stopPlaying();
  if (eng::Node* bar = eng::lock(w.bar)) bar->setActive(false);
  w.watchedScore = score;
  w.watchedTurns = turns;
  if (score != w.rec.score || turns != w.rec.turns)
    eng::Log::error("replay: the watched game strayed from its recording: score " + std::to_string(score) + ", turns " +
                    std::to_string(turns) + " (recorded " + std::to_string(w.rec.score) + ", " +
                    std::to_string(w.rec.turns) + ")");
  eng::Log::info("replay over: score " + std::to_string(score) + ", turns " + std::to_string(turns));
  gdk_game_manager::showPanel(ReplayOverPanel::kPath);
}

void watchAgain() {
  auto& w = ws();
  if (!w.on) return;
  const std::string text = w.text, what = w.what;
  const Origin from = w.origin;
  watch(text, what, from);
}

bool reopenGameOver() { return g_reopen; }
void clearReopenGameOver() { g_reopen = false; }

int watchedScore() { return ws().watchedScore; }
int watchedTurns() { return ws().watchedTurns; }

i18n::Words speedLabel() { return i18n::tr("replay.speed", {{"n", ws().speed}}); }

i18n::Words watchCaption() {
  return ws().what == "best" ? i18n::tr("replay.best") : i18n::tr("replay.daily", {{"date", ws().what}});
}

namespace {
const bool kProcessState =
    eng::ProcessState::add({"endless replays", eng::ResetStage::Game, eng::Lifetime::Process, [] {
                              endWatch();
                              ws() = WatchState{};
                              rs().writer.abandon();
                              g_reopen = false;
                            }});
}  // namespace

}  // namespace endless_replay

// ---- WatchBar

void WatchBar::OnStart() {
  endless_replay::attachBar(node());
  refresh();
}

void WatchBar::refresh() {
  if (caption) i18n::bind(caption, endless_replay::watchCaption());
  if (speedText) i18n::bind(speedText, endless_replay::speedLabel());
}

// ---- ReplayOverPanel

void ReplayOverPanel::OnStart() {
  if (scoreText)
    i18n::bind(scoreText, i18n::tr("endless.result", {{"score", endless_replay::watchedScore()},
                                                      {"turns", endless_replay::watchedTurns()}}));
  if (captionText) i18n::bind(captionText, endless_replay::watchCaption());
}

void ReplayOverPanel::onAgainClick() {
  if (std::exchange(leaving_, true)) return;
  gdk_game_manager::PlaySound(AudioID::click);
  close();
  endless_replay::watchAgain();
}

void ReplayOverPanel::onBackClick() {
  if (std::exchange(leaving_, true)) return;
  gdk_game_manager::PlaySound(AudioID::click);
  close();
  endless_replay::back();
}

// ---- ReplayListPanel

void ReplayListPanel::OnStart() {
  eng::Node* rows = node()->findDeep("Rows");
  if (!rows) return;
  struct Row {
    i18n::Words title, record;
    std::string what;  // "best" or the date
    bool kept;
  };
  std::vector<Row> list;
  const EndlessData::Best best = EndlessData::endlessBest();
  if (best.score > 0 || !EndlessData::endlessReplay().empty())
    list.push_back({i18n::tr("replay.best"), i18n::tr("endless.result", {{"score", best.score}, {"turns", best.turns}}),
                    "best", !EndlessData::endlessReplay().empty()});
  for (const DailyResult& d : EndlessData::dailyHistory())
    list.push_back({i18n::tr("replay.daily", {{"date", d.date}}),
                    i18n::tr("endless.result", {{"score", d.score}, {"turns", d.turns}}), d.date,
                    !EndlessData::dailyReplay(d.date).empty()});
  // The card fits its rows: the ribbon on top, a row every 92 units, a margin below.
  const float height = std::max(380.f, 200.f + 92.f * static_cast<float>(list.size()));
  eng::Node* card = node();
  const float width = card->rectSize().x;
  card->setSize({width, height});
  auto put = [card](const char* name, float x, float y) {
    if (eng::Node* n = card->findChildDirect(name)) n->setLocalPosition(x, y);
  };
  put("Ribbon", 0, height / 2 - 6);
  put("Title", 0, height / 2);
  put("BtnClose", width / 2 - 30, height / 2 - 30);
  rows->setLocalPosition(0, height / 2 - 130);
  if (list.empty()) {
    rows->setLocalPosition(0, -10);
    kit::textLabel(rows, "None", i18n::tr("replay.none"), 30, {0, 0}, {520, 160}, eng::Color::rgb255(196, 208, 255));
    return;
  }
  float y = 0;
  for (const Row& r : list) {
    eng::Node* row = kit::place(rows->createChild("Row"), 0, y);
    row->setSize({560, 84});
    kit::spriteImage(row, "UI/Common/panel_inner", eng::Color(1, 1, 1, 0.08f))->raycastTarget = false;
    kit::label(row, "Title", r.title, 28, {-90, 16}, {360, 40}, {1, 1, 1, 1}, eng::TextAlign::MiddleLeft);
    kit::label(row, "Record", r.record, 22, {-90, -20}, {360, 32}, eng::Color::rgb255(255, 214, 92),
               eng::TextAlign::MiddleLeft);
    if (r.kept) {
      const std::string what = r.what;
      kit::place(
          kit::button(row, "BtnWatch", i18n::tr("replay.watch"), {160, 68}, "UI/Common/btn_green",
                      eng::Color::rgb255(60, 190, 110),
                      [this, what] {
                        gdk_game_manager::PlaySound(AudioID::click);
                        // A damaged recording is reported, and the list stays open.
                        const auto from = endless_replay::Origin::Lobby;
                        if (what == "best" ? endless_replay::watchBest(from) : endless_replay::watchDaily(what, from))
                          close();
                      }),
          190, 0);
    } else {
      kit::label(row, "NoReplay", i18n::tr("replay.missing"), 22, {190, 0}, {170, 60}, {1, 1, 1, 0.6f});
    }
    y -= 92;
  }
}
