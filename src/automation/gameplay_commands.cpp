// Script commands of the play screen: level, aim, fire, until, state.
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "automation/automation.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/number.h"
#include "engine/process_state.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/balls.h"
#include "gameplay/endless.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_progress.h"
#include "gameplay/muzzle.h"
#include "screens/endless_play.h"
#include "screens/endless_replay.h"
#include "screens/yulan_panel.h"

namespace automation {
namespace {

/// How long `until` waits when the script gives no limit, in seconds of game time.
constexpr int kUntilDefaultSeconds = 60;

/// Events seen since each `until` began, by name.
struct Seen {
  // Compared as a whole with the sent event's name, so case and spelling must match.
  std::string name;
  bool hit = false;
};
// The `until` now in progress, or null. The send observer marks its flag through this pointer,
// while the step keeps its own reference, so clearing or replacing the pointer leaves that step's
// flag valid. Only the latest `until` is reachable from here.
std::shared_ptr<Seen>& waiting() {
  static std::shared_ptr<Seen> w;
  return w;
}

// Takes a snapshot that also works away from the play screen: without a board or launcher the
// lists stay empty and endL is null, so a script can ask for the state in any scene. The level and
// turn keys appear only with a board.
nlohmann::json boardState() {
  nlohmann::json out = nlohmann::json::object();
  nlohmann::json cells = nlohmann::json::array();
  nlohmann::json balls = nlohmann::json::array();
  nlohmann::json pictures = nlohmann::json::array();  // each ball's sprite, in launcher order
  eng::Node* boardNode = eng::World::get().findAny("EnemyBox");
  EnemyBox* board = boardNode ? boardNode->getComponent<EnemyBox>() : nullptr;
  if (board) {
    // Empty places are skipped, so the list is sparse and a cell's position must be read from its
    // row and col, not from its index.
    for (int r = 0; r < EnemyBox::maxLine; ++r)
      for (int c = 0; c < level::kColumns; ++c)
        if (eng::Node* n = board->cell(r, c)) {
          nlohmann::json cell = {{"row", r}, {"col", c}, {"template", n->name()}, {"shown", n->activeSelf()}};
          // Cells without an itemMake component have no num key at all, which keeps them apart
          // from a cell whose num is 0.
          if (auto* im = n->getComponent<itemMake>()) cell["num"] = im->num;
          cells.push_back(cell);
        }
    out["endL"] = board->endL;
    out["level"] = board->curLevel;
    out["turn"] = board->curShotTimes;
    if (endless::active()) {
      const endless::Run& run = endless::current();
      out["mode"] = run.kind == endless::Kind::Daily ? "daily" : "endless";
      // Written as text because many JSON readers hold numbers as doubles, which lose whole-number
      // digits above 2^53, and a seed can use all 64 bits.
      out["seed"] = std::to_string(run.seed);
      if (!run.date.empty()) out["date"] = run.date;
      out["scored"] = run.scored;
    }
  } else {
    out["endL"] = nullptr;
  }
  if (endless_replay::watching()) {
    const endless::Recording& rec = endless_replay::watched();
    // Frames are counted from the start of the recording: with startFrame 100, endFrame 400 and
    // frame 130 on show, this gives frame 30 of 300.
    out["watching"] = {{"what", endless_replay::watchedWhat()},
                       {"playing", endless_replay::playing()},
                       {"speed", endless_replay::speed()},
                       {"frame", endless_replay::watchedFrame() - rec.startFrame},
                       {"frames", rec.endFrame - rec.startFrame},
                       {"score", rec.score},
                       {"turns", rec.turns}};
  }
  // Both lists get one entry per ball found, so the same index in balls and ballPictures means the
  // same ball. A null ball is left out of both, which moves the later ones up.
  if (eng::Node* launcher = eng::World::get().findAny("BallBox"))
    if (auto* bb = launcher->getComponent<BallBox>())
      for (size_t i = 0; i < bb->allBalls.size(); ++i)
        if (auto* b = bb->ball(i)) {
          balls.push_back(ballStateName(b->state));
          const auto sprite = b->ballImg ? b->ballImg->sprite() : nullptr;
          // A ball without a sprite still adds an empty string; leaving it out would shift the
          // pictures against the states.
          pictures.push_back(sprite ? sprite->path() : "");
        }
  out["cells"] = cells;
  out["balls"] = balls;
  out["ballPictures"] = pictures;
  auto& score = gp::scoreProvider();
  // Null means that no score provider is set, which a reader can tell from a real score of 0.
  out["score"] = score ? nlohmann::json(score()) : nlohmann::json(nullptr);
  out["canShoot"] = gp::module<MuzzuleBoxModule>().isCanShoot;
  return out;
}

// Turns an angle into a point on a circle of radius 400 around the muzzle. Angles run from the
// positive x axis towards positive y: 0 gives (m.x + 400, m.y) and 90 gives (m.x, m.y + 400).
eng::Vec2 aimPoint(float degrees) {
  const eng::Vec2 m = gp::module<BallFindWayModule>().GetWordShootPos();
  const float a = degrees * 3.14159265f / 180;
  return {m.x + 400 * std::cos(a), m.y + 400 * std::sin(a)};
}

/// Listens on the event center for `name` while an `until` waits, with the argument types of
/// the handlers already there (events the gameplay itself sends are seen by the observer).
std::function<void()> watchCenter(const std::string& name, const std::shared_ptr<Seen>& seen) {
  // Returns the function that takes the listener off again. When nothing was added it returns one
  // that does nothing, so the caller can call the result without a test.
  auto& center = gdk_center::Instance();
  const gdk_event_signature* sig = center.signatureOf(name);
  // With no signature known for the name there are no argument types to listen with, and only the
  // send observer can mark the event.
  if (!sig) return [] {};
  const void* key = seen.get();
  // Holds the shared pointer by value, so the flag lives as long as the listener that writes to
  // it.
  auto mark = [seen] { seen->hit = true; };
  // Captures by reference because it runs only inside this call. The remover it returns runs
  // frames later and so copies the name and the callback.
  auto watch = [&]<class... A>() -> std::function<void()> {
    Callback<A...> cb(key, "until", [mark](const A&...) { mark(); });
    center.AddEventListener(name, cb);
    // Removal may throw a ListenerException; it is dropped so that an `until` whose event has
    // arrived still ends normally.
    return [name, cb] {
      try {
        gdk_center::Instance().RemoveEventListener(name, cb);
      } catch (const gdk_center::ListenerException&) {
      }
    };
  };
  // The argument types cannot be deduced from a runtime signature, so each supported one is tried
  // by hand. An event with other argument types falls through to the empty remover; to watch it
  // through the center, add a line here.
  if (*sig == gdk_signature_of<>()) return watch.template operator()<>();
  if (*sig == gdk_signature_of<int>()) return watch.template operator()<int>();
  if (*sig == gdk_signature_of<bool>()) return watch.template operator()<bool>();
  if (*sig == gdk_signature_of<eng::Vec2>()) return watch.template operator()<eng::Vec2>();
  if (*sig == gdk_signature_of<std::vector<int>>()) return watch.template operator()<std::vector<int>>();
  if (*sig == gdk_signature_of<EnemyData>()) return watch.template operator()<EnemyData>();
  if (*sig == gdk_signature_of<std::string>()) return watch.template operator()<std::string>();
  return [] {};
}

/// A step that lets the injected input be handled in the next frame before the script goes on.
eng::ScriptStep afterOneFrame() {
  // The count is shared because the step's function may be copied. The first check sees 1 > 1 and
  // waits, the second sees 2 > 1 and lets the script go on.
  auto frames = std::make_shared<int>(0);
  eng::ScriptStep step;
  step.until = [frames] { return ++*frames > 1; };
  return step;
}

}  // namespace

// Presses only if the pointer is up, so several aims in a row drag one and the same press. The
// move goes to the exact target, even where the press had to stay inside the touch area.
void injectAim(float degrees) {
  const eng::Vec2 target = aimPoint(degrees);
  if (!eng::Input::pointerHeld()) {
    // Press inside the touch area, as near the target as it allows.
    eng::Vec2 press = target;
    if (eng::Node* touch = eng::World::get().find("SelectPoint")) {
      const eng::Rect r = touch->worldRect();
      // Keeps the press one unit inside the edges: for an area from x = 0 to 100, a target at x =
      // 150 is pressed at 99. Without a SelectPoint node the press lands on the target itself.
      press = {std::clamp(press.x, r.x + 1, r.x + r.w - 1), std::clamp(press.y, r.y + 1, r.y + r.h - 1)};
    }
    eng::Input::injectPointer(eng::PointerEvent::Down, press);
  }
  eng::Input::injectPointer(eng::PointerEvent::Move, target);
}

void registerGameplayCommands() {
  // One of two ways an `until` learns of its event; the listener from watchCenter is the other.
  // Both set the same flag, so it does no harm if both see one event.
  gp::setSendObserver([](const std::string& name) {
    if (auto& w = waiting(); w && w->name == name) w->hit = true;
  });

  // The first function only checks the argument: the number is thrown away, and a bad one ends in
  // parseInt's error. The second function builds the step.
  eng::Script::addCommand("level", {1, 1, [](const std::vector<std::string>& a) { eng::Script::parseInt(a[0]); },
                                    [](const std::vector<std::string>& a) {
                                      // As a player would: the start-up reads the tables first,
                                      // so a script that starts on the logo waits for the lobby.
                                      int level = eng::Script::parseInt(a[0]);
                                      eng::ScriptStep step;
                                      // The work is done inside the condition: it answers false
                                      // while the logo scene is up, and the check that finds
                                      // another scene starts the level and answers true, which
                                      // ends the step.
                                      step.until = [level] {
                                        if (eng::World::get().currentSceneName() == SceneID::LOGO) return false;
                                        // The level and the start flag are set before the load, so
                                        // the play scene finds both in place when it comes up.
                                        gp::setSelectedLevel(level);
                                        // The level starts at once: no tap on the start panel.
                                        YuLanPanel::startAtOnce = true;
                                        gdk_game_manager::loadScene(SceneID::PLAY);
                                        return true;
                                      };
                                      step.timeoutSeconds = 20;
                                      step.timeoutMessage = "the start-up did not reach the lobby";
                                      return step;
                                    },
                                    "level N: play level N (loads GameScene and starts the level)"});

  // Endless play and the daily challenge, started as the lobby's buttons start them.
  auto afterStartUp = [](std::function<void()> start) {
    eng::ScriptStep step;
    // Same pattern as the level command: wait for the logo scene to go, then start once. The start
    // function is captured by value because the step outlives this call.
    step.until = [start] {
      if (eng::World::get().currentSceneName() == SceneID::LOGO) return false;
      start();
      return true;
    };
    step.timeoutSeconds = 20;
    step.timeoutMessage = "the start-up did not reach the lobby";
    return step;
  };
  eng::Script::addCommand(
      "mode", {1, 2,
               [](const std::vector<std::string>& a) {
                 // Refuses a wrong mode or seed in the check function, so the step below can rely
                 // on both.
                 if (a[0] != "endless") throw eng::Error("unknown mode \"" + a[0] + "\" (the one mode is endless)");
                 if (a.size() > 1 && !eng::parseNumber<std::uint64_t>(a[1]))
                   throw eng::Error("the seed must be a whole number from 0 to 18446744073709551615");
               },
               [afterStartUp](const std::vector<std::string>& a) {
                 const bool seeded = a.size() > 1;
                 // The check has already refused a seed that does not parse, so the optional is
                 // read without a test. The separate seeded flag is needed because 0 is a valid
                 // seed and must not mean "none given".
                 const std::uint64_t seed = seeded ? *eng::parseNumber<std::uint64_t>(a[1]) : 0;
                 return afterStartUp([seeded, seed] {
                   endless::select(seeded ? endless::endlessFrom(seed) : endless::newEndless());
                   endless_play::playSelected();
                 });
               },
               "mode endless [SEED]: play endless mode (a new seed from the game's random source without SEED)"});
  eng::Script::addCommand(
      "daily", {0, 1,
                [](const std::vector<std::string>& a) {
                  // Called only for the error it raises on a bad date; no argument at all is valid
                  // and means today.
                  if (!a.empty()) eng::Clock::parseDate(a[0]);
                },
                [afterStartUp](const std::vector<std::string>& a) {
                  const std::string date = a.empty() ? "" : a[0];
                  return afterStartUp([date] {
                    // Compared when the game starts, not when the step is built. Today's date
                    // written out takes the same path as no date, so it plays the daily game and
                    // not a practice.
                    if (date.empty() || date == eng::Clock::format(eng::Clock::today()))
                      endless_play::playDaily();
                    else
                      endless_play::playDailyPractice(eng::Clock::parseDate(date));
                  });
                },
                "daily [YYYY-MM-DD]: play today's daily challenge (scored on the day's first try), or practise "
                "another date's"});

  eng::Script::addCommand(
      "watch", {1, 2,
                [](const std::vector<std::string>& a) {
                  // Exactly two forms pass: "best" alone, or "daily" with one date. "best"
                  // followed by a date falls through to the error on the next line.
                  if (a[0] == "best" && a.size() == 1) return;
                  if (a[0] != "daily" || a.size() != 2) throw eng::Error("watch best, or watch daily YYYY-MM-DD");
                  eng::Clock::parseDate(a[1]);
                },
                [afterStartUp](const std::vector<std::string>& a) {
                  // An empty date stands for "best" from here on; the check guarantees that
                  // "daily" came with one.
                  const std::string date = a.size() > 1 ? a[1] : "";
                  return afterStartUp([date] {
                    const auto from = endless_replay::Origin::Lobby;
                    date.empty() ? endless_replay::watchBest(from) : endless_replay::watchDaily(date, from);
                  });
                },
                "watch best | watch daily YYYY-MM-DD: watch the kept recording of the best endless game, or of "
                "that day's daily game, as the lobby's replay list does"});

  eng::Script::addCommand(
      "aim", {1, 1, [](const std::vector<std::string>& a) { eng::Script::parseFloat(a[0]); },
              [](const std::vector<std::string>& a) {
                // The press and the drag are injected at once, then the step waits so that a
                // following command finds them handled.
                injectAim(eng::Script::parseFloat(a[0]));
                return afterOneFrame();
              },
              "aim DEGREES: drag the aim to 400 units from the muzzle at that angle (90 = up)", false, false});

  eng::Script::addCommand("fire", {0, 0, nullptr,
                                   [](const std::vector<std::string>&) {
                                     // Releases where the pointer already is, so the shot keeps
                                     // the direction of the last aim.
                                     eng::Input::injectPointer(eng::PointerEvent::Up, eng::Input::pointer());
                                     return afterOneFrame();
                                   },
                                   "fire: release the pointer", false, false});

  eng::Script::addCommand(
      "until",
      {1, 2,
       [](const std::vector<std::string>& a) {
         if (a.size() > 1 && eng::Script::parseFloat(a[1]) <= 0) throw eng::Error("the time limit must be positive");
       },
       [](const std::vector<std::string>& a) {
         // A fresh flag for each `until`, made when the step is built: an event sent before that
         // does not count.
         auto seen = std::make_shared<Seen>(Seen{a[0], false});
         waiting() = seen;
         // Kept behind a shared pointer so that the condition, whose own captures are read-only,
         // can still replace the remover after using it.
         auto unwatch = std::make_shared<std::function<void()>>(watchCenter(a[0], seen));
         const float limit = a.size() > 1 ? eng::Script::parseFloat(a[1]) : kUntilDefaultSeconds;
         eng::ScriptStep step;
         step.until = [seen, unwatch] {
           if (!seen->hit) return false;
           // Clears the shared pointer only if it still belongs to this step, so a newer `until`
           // is not cut off. The remover is then run and swapped for an empty one, so it cannot
           // run twice.
           if (waiting() == seen) waiting().reset();
           (*unwatch)();
           *unwatch = [] {};
           return true;
         };
         step.timeoutSeconds = limit;
         // Repeats the limit as the script wrote it: "until X 5" reports "not sent within 5
         // seconds", and without a limit the text names the default of 60.
         step.timeoutMessage =
             "until " + a[0] + ": not sent within " +
             (a.size() > 1 ? a[1] + " seconds" : std::to_string(kUntilDefaultSeconds) + " seconds (the default limit)");
         step.timeoutExitCode = 3;
         return step;
       },
       "until EVENT [SECONDS]: run until that event is sent (exit 3 after SECONDS, default 60)", false, false});

  eng::Script::addCommand(
      "state",
      {0, 0, nullptr,
       [](const std::vector<std::string>&) {
         // One snapshot goes to both the trace and standard output, so the two agree. The "board "
         // prefix lets a reader pick the line out, and endl flushes it at once.
         nlohmann::json s = boardState();
         eng::Trace::write("board", s);
         std::cout << "board " << s.dump() << std::endl;
         return eng::ScriptStep{};
       },
       "state: trace the board, the balls and their pictures, score, endL and shooting allowed", false, false});
}

namespace {
// The constant exists for its initializer, which registers the reset of the pending `until` so
// that a game reset does not leave an old one waiting. The reset reaches it through waiting(),
// whose static is built on first use.
const bool kProcessState =
    eng::ProcessState::add({"until", eng::ResetStage::Game, eng::Lifetime::Process, [] { waiting().reset(); }});
}  // namespace

}  // namespace automation
