#pragma once
// Resources by path. Sprites and text assets live under assets/Resources and are named
// without extension ("UI/d1"); files of the streaming-assets folder are named with their
// extension ("Jsons/shop.json"). A missing resource raises an Error naming its path.
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A loaded picture. Shared between every image that shows it.
class Sprite {
 public:
  struct Data;
  explicit Sprite(std::shared_ptr<Data> d) : d_(std::move(d)) {}
  int width() const;
  int height() const;
  const std::string& path() const;
  /// Nine-slice borders in pixels (left, bottom, right, top); all 0 when it stretches whole.
  int border(int i) const;
  void setBorder(int l, int b, int r, int t);
  Data* data() const { return d_.get(); }

 private:
  std::shared_ptr<Data> d_;
};
using SpritePtr = std::shared_ptr<Sprite>;

class Resources {
 public:
  /// Folders searched for resources, first match wins (hand-made files before generated ones).
  static void setResourceDirs(std::vector<std::string> dirs);
  static const std::vector<std::string>& resourceDirs();
  /// Streaming-assets folders, first match wins (--streaming-assets before the shipped one).
  static void setStreamingDirs(std::vector<std::string> dirs);
  static const std::vector<std::string>& streamingDirs();

  /// Whether pictures decode on worker threads (a window's start-up: the scene is built while
  /// its pictures decode side by side) or where they are loaded (the default, and every
  /// headless run: those are forked by the solver, and a forked process has no worker threads).
  static void setDecodeBeside(bool on);

  /// The sprite at `path` (PNG, no extension), cached. Raises Error "missing sprite: <path>",
  /// and an Error naming the path when the file is not a PNG. Its size is read from the file's
  /// header at once; the pixels are decoded (on a worker thread when decoding beside) and are
  /// there by the first draw (pixels that cannot be decoded are logged as an error once and drawn as nothing).
  static SpritePtr sprite(const std::string& path);
  /// Same but returns nullptr when missing.
  static SpritePtr trySprite(const std::string& path);
  /// A sprite the next scene will show (nullptr when missing): decoded beside the game, then
  /// put on the graphics card after a frame of the window has been presented, one picture a
  /// frame, so that the frame that first draws it does neither.
  static SpritePtr preload(const std::string& path);
  /// A text asset (.txt, .json or .bytes under Resources). Raises Error when missing.
  static std::string text(const std::string& path);
  /// Full file path of a resource file with one of the given extensions, or "" when missing.
  static std::string findResourceFile(const std::string& path, const std::vector<std::string>& exts);
  /// Full path of a streaming-assets file, or "" when no folder holds it.
  static std::string streamingFile(const std::string& relPath);
  /// The content of a streaming-assets file. Raises Error "missing file: <relPath>".
  static std::string readStreaming(const std::string& relPath);
  /// Reads a whole file; raises Error naming the path when it cannot be read.
  static std::string readFile(const std::string& fullPath);
  /// Drops cached sprites (tests).
  static void clearCache();
};

}  // namespace eng
