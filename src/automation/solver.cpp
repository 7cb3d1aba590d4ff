// The level solver: the `solve` script command searches aim angles turn by turn (no tools, no
// revive) and writes the winning line as a replay script.
//
// The search keeps the state of each turn start by forking the headless process there: every
// candidate angle is played to the next turn start (or the win or the loss) by a child that
// reports the board and ends; the chosen angle is then played by one more child that goes on
// searching from the next turn start. A turn costs its candidates plus one, so a level costs
// time linear in its turns instead of replaying the level from the start for every candidate.
// When a line loses later on, the turn start that chose it tries its next best angle (a few
// alternatives per turn, within an overall budget of played turns).
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "automation/automation.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/random.h"
#include "engine/record.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "gameplay/bricks.h"
#include "gameplay/endless.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_progress.h"
#include "gameplay/muzzle.h"

namespace automation {
namespace {

namespace fs = std::filesystem;

/// After a turn start the board checks for the win half a second later; the solver shoots
/// only once that check is behind it.
constexpr long kSettleFrames = 36;
/// A flight that has not ended after this long counts as lost (balls stuck for good).
constexpr long kFlightLimitFrames = 60 * 120;

/// What the processes of one search share (anonymous shared memory).
struct Shared {
  long played = 0;  ///< turns played by all processes
  long budget = 0;  ///< played turns allowed
  int won = 0;
  int turns = 0;
  int score = 0;
  long frames = 0;
  int deepest = 0;  ///< most turns survived by any line
};

enum Outcome : int { kReady = 0, kWon = 1, kLost = 2, kNoShot = 3 };

/// One candidate's turn, as its child reports it.
struct TurnResult {
  int outcome = kLost;
  int bricks = 0;   ///< bricks left on the board (shown or still to come)
  long counts = 0;  ///< their counts added up
  int danger = 0;   ///< the board sank into the danger rows
  int score = 0;
  float angle = 0;
};

struct Settings {
  std::string out;
  float step = 3;
  int jobs = 2;
  int branch = 3;
  int maxTurns = 200;
  long budget = 6000;
};

struct State {
  Settings set;
  Shared* shared = nullptr;
  bool running = false;  ///< the solve command is active in this process
  bool root = true;      ///< the process that runs the solve command
  std::string workDir;   ///< private store copies of the children
  int level = 0;
  std::uint64_t seed = 0;
  int turns = 0;  ///< turns played on the way to this process's state
  // The board's events since the last look.
  long lastTurnStart = 0;
  bool won = false, lost = false, danger = false;
  std::unique_ptr<gp::Listeners> listeners;
  // A flight in progress: the angle, the frame it was aimed, and whether this process
  // reports it (an evaluation) or plays on from it.
  bool flying = false;
  bool evaluating = false;
  int resultFd = -1;
  float angle = 0;
  long aimedAt = 0;
  long turnStartsAtAim = 0;
  long turnStartCount = 0;
  bool finished = false;
};

State& st() {
  static State s;
  return s;
}

EnemyBox* board() {
  eng::Node* n = eng::World::get().findAny("EnemyBox");
  return n ? n->getComponent<EnemyBox>() : nullptr;
}

int score() {
  auto& p = gp::scoreProvider();
  return p ? p() : 0;
}

void measureBoard(TurnResult& r) {
  r.bricks = 0;
  r.counts = 0;
  if (EnemyBox* b = board())
    for (int row = 0; row < EnemyBox::maxLine; ++row)
      for (int c = 0; c < level::kColumns; ++c)
        if (eng::Node* n = b->cell(row, c))
          if (auto* im = n->getComponent<itemMake>(); im && EnemyBox::isBrick(n)) {
            ++r.bricks;
            r.counts += im->num;
          }
  r.score = score();
  r.danger = st().danger;
}

void writeAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

bool readAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = ::read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

/// Ends a child: its private store goes with it.
[[noreturn]] void leave(int code) {
  std::error_code ec;
  const std::string base = st().workDir + "/" + std::to_string(::getpid()) + ".db";
  for (const char* ext : {"", "-wal", "-shm", "-journal"}) fs::remove(base + ext, ec);
  std::fflush(nullptr);
  ::_exit(code);
}

/// The start of a child: it must not touch its parent's store, trace or log output.
void becomeChild() {
  auto& s = st();
  s.root = false;
  eng::Log::setStderr(false);
  eng::Trace::close();
  // The parent's store stays open in the parent; this process takes a private copy of it
  // (the parent is waiting, so the files are at rest).
  const std::string from = eng::Prefs::get().file();
  const std::string to = s.workDir + "/" + std::to_string(::getpid()) + ".db";
  eng::Prefs::forgetAfterFork();
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (fs::exists(from + "-wal")) fs::copy_file(from + "-wal", to + "-wal", fs::copy_options::overwrite_existing, ec);
  eng::Prefs::open(to);
}

/// Aims at `degrees` (90 = up) from the muzzle and releases two frames later, as the aim and
/// fire script commands do.
void aim(float degrees) {
  auto& s = st();
  injectAim(degrees);
  s.flying = true;
  s.angle = degrees;
  s.aimedAt = eng::Time::frameCount();
  s.turnStartsAtAim = s.turnStartCount;
  s.won = s.lost = s.danger = false;
}

/// Forks a child that plays `degrees` from this turn start. Returns the child's pid; in the
/// child it returns 0 and the child is flying.
pid_t forkFlight(float degrees, bool evaluating, int resultFd) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  becomeChild();
  st().evaluating = evaluating;
  st().resultFd = resultFd;
  aim(degrees);
  return 0;
}

std::vector<float> coarseAngles(float step) {
  std::vector<float> v;
  for (float a = 8; a <= 172.001f; a += step) v.push_back(std::round(a * 100) / 100);
  return v;
}

/// Better first: wins by score, then lines that stay alive by fewer bricks, fewer counts,
/// no danger and more score.
bool better(const TurnResult& a, const TurnResult& b) {
  if ((a.outcome == kWon) != (b.outcome == kWon)) return a.outcome == kWon;
  if (a.outcome == kWon) return a.score > b.score;
  if (a.danger != b.danger) return a.danger < b.danger;
  if (a.bricks != b.bricks) return a.bricks < b.bricks;
  if (a.counts != b.counts) return a.counts < b.counts;
  return a.score > b.score;
}

/// Plays every angle from this turn start in children, `jobs` at a time; returns what they
/// report.
std::vector<TurnResult> evaluate(const std::vector<float>& angles, bool& inChild) {
  auto& s = st();
  std::vector<TurnResult> results;
  struct Running {
    pid_t pid;
    int fd;
    float angle;
  };
  std::vector<Running> running;
  auto collect = [&](const Running& r) {
    TurnResult res;
    res.angle = r.angle;
    if (!readAll(r.fd, &res, sizeof res)) res.outcome = kLost;
    res.angle = r.angle;
    ::close(r.fd);
    int status = 0;
    ::waitpid(r.pid, &status, 0);
    results.push_back(res);
  };
  for (float a : angles) {
    if (static_cast<int>(running.size()) >= s.set.jobs) {
      collect(running.front());
      running.erase(running.begin());
    }
    int fds[2];
    if (::pipe(fds) != 0) throw eng::Error("solve: no pipe for a child");
    __atomic_add_fetch(&s.shared->played, 1, __ATOMIC_SEQ_CST);
    pid_t pid = forkFlight(a, true, fds[1]);
    if (pid == 0) {
      ::close(fds[0]);
      inChild = true;
      return {};
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      throw eng::Error("solve: fork failed");
    }
    running.push_back({pid, fds[0], a});
  }
  for (auto& r : running) collect(r);
  return results;
}

void report();

/// At a turn start: finds the angles worth playing and plays them on, best first. Returns
/// true in a child that now plays one of them; otherwise the search from here is over and
/// the process ends (the root reports instead).
bool searchFromHere() {
  auto& s = st();
  auto giveUp = [&]() -> bool {
    if (!s.root) leave(1);
    report();
    return false;
  };
  if (s.turns >= s.set.maxTurns || s.shared->played >= s.shared->budget) return giveUp();
  TurnResult before;
  measureBoard(before);
  bool inChild = false;
  std::vector<TurnResult> results = evaluate(coarseAngles(s.set.step), inChild);
  if (inChild) return true;
  // No angle of the grid changed the board: the way in is narrower than the grid, so look
  // between its lines too.
  const bool stuck = std::none_of(results.begin(), results.end(), [&](const TurnResult& r) {
    return r.outcome == kWon || r.bricks < before.bricks || r.counts < before.counts;
  });
  if (stuck) {
    std::vector<float> between;
    for (float a : coarseAngles(s.set.step))
      for (float d : {s.set.step / 3, 2 * s.set.step / 3})
        if (a + d <= 172) between.push_back(std::round((a + d) * 100) / 100);
    std::vector<TurnResult> more = evaluate(between, inChild);
    if (inChild) return true;
    results.insert(results.end(), more.begin(), more.end());
  }
  // A closer look around the best few: a narrow opening is easily stepped over.
  std::sort(results.begin(), results.end(), better);
  std::vector<float> finer;
  int around = 0;
  for (const auto& r : results) {
    if (around == 3 || r.outcome == kLost || r.outcome == kNoShot) break;
    ++around;
    for (float d : {-s.set.step / 3, s.set.step / 3, -2 * s.set.step / 3, 2 * s.set.step / 3}) {
      float a = std::round((r.angle + d) * 100) / 100;
      if (a < 8 || a > 172) continue;
      bool known = false;
      for (const auto& q : results) known |= std::fabs(q.angle - a) < 0.005f;
      for (float q : finer) known |= std::fabs(q - a) < 0.005f;
      if (!known) finer.push_back(a);
    }
  }
  if (!finer.empty()) {
    std::vector<TurnResult> more = evaluate(finer, inChild);
    if (inChild) return true;
    results.insert(results.end(), more.begin(), more.end());
    std::sort(results.begin(), results.end(), better);
  }
  int tried = 0;
  for (const auto& r : results) {
    if (r.outcome == kLost || r.outcome == kNoShot || tried == s.set.branch) break;
    if (tried > 0 && s.shared->played >= s.shared->budget) break;
    ++tried;
    __atomic_add_fetch(&s.shared->played, 1, __ATOMIC_SEQ_CST);
    pid_t pid = forkFlight(r.angle, false, -1);
    if (pid == 0) return true;
    if (pid < 0) break;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      if (!s.root) leave(0);
      report();
      return false;
    }
  }
  return giveUp();
}

/// The winning line, in a replay script.
void writeReplay(long lastFrame) {
  auto& s = st();
  std::ofstream out(s.set.out);
  if (endless::active()) {
    const endless::Run& run = endless::current();
    const bool daily = run.kind == endless::Kind::Daily;
    out << "# " << (daily ? "Daily " + run.date : "Endless seed " + std::to_string(run.seed)) << ": lasted " << s.turns
        << " turns with score " << score() << ". Replay with brickvolley --headless --script FILE\n"
        << "seed " << s.seed << "\n"
        << (daily ? "daily " + run.date : "mode endless " + std::to_string(run.seed)) << "\n"
        << eng::Recorder::inputText() << "at " << lastFrame << "\nstate\n";
    return;
  }
  out << "# Level " << s.level << " solved: won in " << s.turns << " turns with score " << score()
      << ". Replay with brickvolley --headless --script FILE (and the --streaming-assets of the level)\n"
      << "seed " << s.seed << "\nlevel " << s.level << "\n"
      << eng::Recorder::inputText() << "at " << lastFrame << "\nstate\n";
}

void report() {
  auto& s = st();
  rusage self{}, kids{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &kids);
  auto secs = [](const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  nlohmann::json j = {{"level", s.level},
                      {"won", s.shared->won != 0},
                      {"turns", s.shared->won ? nlohmann::json(s.shared->turns) : nlohmann::json(nullptr)},
                      {"score", s.shared->won ? nlohmann::json(s.shared->score) : nlohmann::json(nullptr)},
                      {"deepest", s.shared->deepest},
                      {"playedTurns", s.shared->played},
                      {"cpuSeconds", std::round((secs(self) + secs(kids)) * 100) / 100},
                      {"replay", s.shared->won ? nlohmann::json(s.set.out) : nlohmann::json(nullptr)}};
  std::cout << "solve " << j.dump() << std::endl;
  eng::Trace::write("solve", j);
  s.finished = true;
}

/// One look per frame. Returns true when the search is over (in the root).
bool poll() {
  auto& s = st();
  if (s.finished) return true;
  const long frame = eng::Time::frameCount();
  if (s.flying) {
    if (frame == s.aimedAt + 2) eng::Input::injectPointer(eng::PointerEvent::Up, eng::Input::pointer());
    std::optional<int> outcome;
    if (s.won) {
      outcome = kWon;
    } else if (s.lost) {
      outcome = kLost;
    } else if (frame > s.aimedAt + 4 && s.turnStartCount == s.turnStartsAtAim &&
               gp::module<MuzzuleBoxModule>().isCanShoot) {
      outcome = kNoShot;  // the release did not shoot (the aim was refused)
    } else if (s.turnStartCount > s.turnStartsAtAim && frame - s.lastTurnStart >= kSettleFrames) {
      outcome = kReady;
    } else if (frame - s.aimedAt > kFlightLimitFrames) {
      outcome = kLost;
    }
    if (!outcome) return false;
    s.flying = false;
    if (s.evaluating) {
      TurnResult r;
      r.outcome = *outcome;
      r.angle = s.angle;
      measureBoard(r);
      writeAll(s.resultFd, &r, sizeof r);
      leave(0);
    }
    // Playing on from the chosen angle.
    ++s.turns;
    if (s.turns > s.shared->deepest) s.shared->deepest = s.turns;
    // An endless board is never won: there, lasting the turn limit is the goal.
    if (*outcome == kReady && endless::active() && s.turns >= s.set.maxTurns) outcome = kWon;
    if (*outcome == kWon) {
      s.shared->won = 1;
      s.shared->turns = s.turns;
      s.shared->score = score();
      s.shared->frames = frame;
      writeReplay(frame);
      leave(0);
    }
    if (*outcome != kReady) leave(1);
    return false;
  }
  // Waiting for a turn start where a shot is allowed.
  if (s.won || s.lost) {
    if (!s.root) leave(s.won ? 0 : 1);
    report();
    return true;
  }
  if (!gp::module<MuzzuleBoxModule>().isCanShoot || frame - s.lastTurnStart < kSettleFrames) return false;
  return !searchFromHere() && s.root;
}

void start(const Settings& set) {
  auto& s = st();
  s = State{};
  s.set = set;
  s.running = true;
  void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) throw eng::Error("solve: no shared memory");
  s.shared = new (mem) Shared{};
  s.shared->budget = set.budget;
  EnemyBox* b = board();
  s.level = gp::selectedLevel() > 0 ? gp::selectedLevel() : (b ? b->curLevel : 0);
  s.seed = eng::Rng::currentSeed();
  s.lastTurnStart = eng::Time::frameCount();
  std::error_code tec;
  std::string tmpl = (fs::temp_directory_path(tec) / "bv-solve-XXXXXX").string();
  if (tec || !::mkdtemp(tmpl.data())) throw eng::Error("solve: no folder for the children's stores");
  s.workDir = tmpl;
  s.listeners = std::make_unique<gp::Listeners>();
  s.listeners->on(gp::ev::GAME_SHOOP_START, [] {
    st().lastTurnStart = eng::Time::frameCount();
    ++st().turnStartCount;
  });
  s.listeners->on(gp::ev::GAME_WIN, [] { st().won = true; });
  s.listeners->on(gp::ev::GAME_OVER_DAOJU, [] { st().lost = true; });
  s.listeners->on(gp::ev::SHOW_PLAY_DANGER, [] { st().danger = true; });
  eng::Recorder::start("", s.seed);
}

void finish() {
  auto& s = st();
  std::error_code ec;
  if (s.root && !s.workDir.empty()) fs::remove_all(s.workDir, ec);
  s.listeners.reset();
  if (s.shared) ::munmap(s.shared, sizeof(Shared));
  s.shared = nullptr;
  s.running = false;
}

}  // namespace

void registerSolver() {
  eng::ScriptCommand cmd;
  cmd.minArgs = 1;
  cmd.maxArgs = 5;
  cmd.usage = "solve FILE [STEP] [JOBS] [BUDGET] [TURNS]";
  cmd.recorded = false;
  cmd.validate = [](const std::vector<std::string>& a) {
    if (a.size() > 1 && (eng::Script::parseFloat(a[1]) < 0.25f || eng::Script::parseFloat(a[1]) > 30))
      throw eng::Error("the angle step must be 0.25 to 30 degrees");
    if (a.size() > 2 && eng::Script::parseInt(a[2]) < 1) throw eng::Error("jobs must be 1 or more");
    if (a.size() > 3 && eng::Script::parseInt(a[3]) < 1) throw eng::Error("the budget must be 1 or more");
    if (a.size() > 4 && eng::Script::parseInt(a[4]) < 1) throw eng::Error("the turn limit must be 1 or more");
  };
  cmd.run = [](const std::vector<std::string>& a) {
    Settings set;
    set.out = a[0];
    if (a.size() > 1) set.step = eng::Script::parseFloat(a[1]);
    if (a.size() > 2) set.jobs = eng::Script::parseInt(a[2]);
    if (a.size() > 3) set.budget = eng::Script::parseInt(a[3]);
    if (a.size() > 4) set.maxTurns = eng::Script::parseInt(a[4]);
    eng::ScriptStep step;
    // The level comes up a few frames after the level command.
    step.until = [set, started = false, since = -1L]() mutable {
      if (since < 0) since = eng::Time::frameCount();
      if (!started) {
        EnemyBox* b = board();
        if (!b || !b->node()->activeInHierarchy()) {
          if (eng::Time::frameCount() - since > 60 * 20) throw eng::Error("no level came up (run level N first)");
          return false;
        }
        start(set);
        started = true;
      }
      // A level the game refuses comes up for a frame and goes back to the lobby: nothing is
      // left to play, so the search would wait for a turn that never comes.
      if (st().root && !st().finished && !board()) {
        finish();
        throw eng::Error("the level was left before it was solved (see the log for why)");
      }
      if (!poll()) return false;
      finish();
      return true;
    };
    // No time limit: the search's children play on inside this step for many turns.
    return step;
  };
  eng::Script::addCommand("solve", std::move(cmd));
}

namespace {
const bool kProcessState =
    eng::ProcessState::add({"solver", eng::ResetStage::Game, eng::Lifetime::Process, [] { st() = State{}; }});
}  // namespace

}  // namespace automation
