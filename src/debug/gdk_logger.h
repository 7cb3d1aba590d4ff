#pragma once
// The file log: a component that copies every engine log line into a text file in the data
// folder's "log" folder, named by the start time ("log/20261223195541.txt"), and shows the
// latest plain lines in red at the top left of the screen. Each start-up writes a new file and
// only the newest kKeepFiles files are kept, so the folder never grows without bound.
//
// Lines are collected as they are logged (from any thread, under a lock) and written once
// per frame; the file is opened for appending and closed again each time, so a crash loses
// at most the current frame's lines. Put the component on a top-level node: it moves its node
// to the persistent nodes so one file follows the whole run.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/node.h"

class gdk_logger : public eng::Component {
 public:
  /// Log files of this many start-ups are kept (the newest ones).
  static constexpr int kKeepFiles = 10;
  /// The screen shows at most this many lines plus the newest one.
  static constexpr size_t kMaxLines = 20;

  /// The plain lines shown on screen, oldest first.
  static std::vector<std::string> lines();
  /// Joins the texts with ", " and adds the result to the screen lines (dropping the oldest
  /// first when more than kMaxLines are held).
  static void Log(const std::vector<std::string>& objects);

  /// The log file of this run.
  std::string outpath;
  /// Whether the latest plain lines are drawn on screen (the console shows them too).
  bool showLines = true;

  /// "<data folder>/log".
  static std::filesystem::path logFolder();
  /// The file a start at `when` writes: "yyyyMMddHHmmss.txt" in `folder` (local time); when
  /// a file of that name exists already (two starts in one second), "-2", "-3" … is added
  /// before ".txt" so the earlier run's log is never lost.
  static std::filesystem::path fileFor(const std::filesystem::path& folder, std::time_t when);
  /// Deletes all but the newest `keep` log files of `folder` (other files are left alone).
  static void prune(const std::filesystem::path& folder, int keep);

  /// Creates the file (and the folder), prunes the old files, subscribes to the engine log.
  void awake() override;
  /// Writes the file's path to the engine log.
  void start() override;
  /// Appends the lines logged since the last frame.
  void update() override;
  /// Writes "Quit", flushes and leaves the engine log.
  void onDestroy() override;
  void render(eng::RenderContext& rc) override;
  bool isRenderable() const override { return true; }

  /// Tests only: forget the screen lines and the waiting lines.
  static void resetForTests();

 private:
  void flush();
  int sub_ = 0;
};
