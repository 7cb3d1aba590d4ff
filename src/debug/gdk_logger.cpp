/*
 * Takes engine log lines into two lists under one lock: one waits to be written to the file, the
 * other is a short tail for the screen. awake picks the file, prunes old ones and subscribes;
 * update empties the waiting list each frame. The lists are static and shared by all instances,
 * while the path and the subscription belong to the component.
 */
#include "debug/gdk_logger.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <fstream>
#include <mutex>
#include <regex>

#include "engine/log.h"
#include "engine/number.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/render.h"
#include "engine/world.h"

namespace fs = std::filesystem;

namespace {
struct LoggerState {
  std::mutex lock;
  std::vector<std::string> mLines;
  std::vector<std::string> mWriteTxt;
};
// Never destroyed: the engine log may still deliver lines during static destruction.
LoggerState& state() {
  static LoggerState* s = new LoggerState;
  return *s;
}

// A log file's name: 14 digits of the start time, an optional "-n", ".txt".
const std::regex& logName() {
  static const std::regex re(R"((\d{14})(?:-(\d+))?\.txt)");
  return re;
}
}  // namespace

std::vector<std::string> gdk_logger::lines() {
  std::lock_guard<std::mutex> lk(state().lock);
  return state().mLines;
}

void gdk_logger::Log(const std::vector<std::string>& objects) {
  std::string text;
  for (size_t i = 0; i < objects.size(); ++i) text += (i ? ", " : "") + objects[i];
  std::lock_guard<std::mutex> lk(state().lock);
  auto& l = state().mLines;
  // The size is checked before the push, so the list settles at 21 lines: 20 kept plus the new
  // one.
  if (l.size() > kMaxLines) l.erase(l.begin());
  l.push_back(std::move(text));
}

fs::path gdk_logger::logFolder() { return fs::path(eng::dataDir()) / "log"; }

fs::path gdk_logger::fileFor(const fs::path& folder, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  fs::path p = folder / (std::string(stamp) + ".txt");
  for (int n = 2; fs::exists(p); ++n) p = folder / (std::string(stamp) + "-" + std::to_string(n) + ".txt");
  return p;
}

void gdk_logger::prune(const fs::path& folder, int keep) {
  std::error_code ec;
  struct Entry {
    std::string stamp;
    long n;
    fs::path path;
  };
  std::vector<Entry> found;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::smatch m;
    std::string name = e.path().filename().string();
    if (!e.is_regular_file(ec) || !std::regex_match(name, m, logName())) continue;
    // A plain name counts as start 1 and "-3" as 3, so numbers sort numerically and 10 follows 9.
    // A suffix too large for long becomes LONG_MAX and sorts as the newest of its second.
    found.push_back({m[1].str(), m[2].matched ? eng::parseNumber<long>(m[2].str()).value_or(LONG_MAX) : 1, e.path()});
  }
  if (static_cast<int>(found.size()) <= keep) return;
  // The stamps all have 14 digits, from year down to second, so text order is time order.
  std::sort(found.begin(), found.end(),
            [](const Entry& a, const Entry& b) { return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n; });
  // With 12 files and keep 10, i takes 0 and 1: the two oldest go.
  for (size_t i = 0; i + keep < found.size(); ++i) fs::remove(found[i].path, ec);
}

void gdk_logger::awake() {
  if (node()->parent() == &eng::World::get().sceneRoot()) eng::World::get().dontDestroyOnLoad(node());
  fs::path folder = logFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path file = fileFor(folder, std::time(nullptr));
  outpath = file.string();
  if (!std::ofstream(file, std::ios::trunc))
    eng::Log::warning("gdk_logger: the log file \"" + outpath + "\" cannot be created; lines stay on screen only");
  // Comes after the new file is created, so that file counts towards the ones kept.
  prune(folder, kKeepFiles);
  sub_ = eng::Log::subscribe([](eng::LogLevel level, const std::string& text) {
    {
      std::lock_guard<std::mutex> lk(state().lock);
      state().mWriteTxt.push_back(text);
    }
    // Log takes the same non-recursive mutex, so the block above has to release it first.
    if (level == eng::LogLevel::Info) Log({text});
  });
}

void gdk_logger::start() { eng::Log::info(outpath); }

void gdk_logger::update() { flush(); }

void gdk_logger::flush() {
  std::vector<std::string> pending;
  {
    std::lock_guard<std::mutex> lk(state().lock);
    // Swapping empties the shared list at once, and the slow file write happens without the lock.
    pending.swap(state().mWriteTxt);
  }
  if (pending.empty() || outpath.empty()) return;
  std::ofstream out(outpath, std::ios::app | std::ios::binary);
  for (const auto& line : pending) out << line << '\n';
}

void gdk_logger::onDestroy() {
  // Logged while still subscribed, so the line reaches the file through the final flush.
  eng::Log::info("Quit");
  eng::Log::unsubscribe(sub_);
  flush();
}

void gdk_logger::render(eng::RenderContext& rc) {
  if (!showLines) return;
  eng::TextStyle st;
  st.fontSize = 26;
  st.color = {1, 0, 0, 1};
  st.align = eng::TextAlign::UpperLeft;
  st.wrap = false;
  st.truncate = true;
  float y = eng::kDesignHeight / 2 - 4;
  for (const auto& line : lines()) {
    // Rows are 30 high and go downwards from the top edge, oldest line first.
    rc.drawText(line, {-eng::kDesignWidth / 2 + 6, y - 30, eng::kDesignWidth - 12, 30}, st);
    y -= 30;
  }
}

void gdk_logger::resetForTests() {
  std::lock_guard<std::mutex> lk(state().lock);
  state().mLines.clear();
  state().mWriteTxt.clear();
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"log file", eng::ResetStage::Game, eng::Lifetime::Process, [] { gdk_logger::resetForTests(); }});
}  // namespace
