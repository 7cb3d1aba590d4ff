#pragma once
// Text files of the streaming-assets folder ("Jsons/gameConfig.json"). Files of the
// --streaming-assets folder take precedence over the shipped ones.
#include <string>

#include "engine/node.h"

class gdk_www {
 public:
  /// The process-wide reader; the first call creates the persistent node "[wwwNode]".
  static gdk_www& Instance();
  /// Full path of the first streaming-assets folder (the --streaming-assets folder when given).
  /// In a packaged build it is a URL (it contains "://").
  static std::string filepath();

  /// The whole text of the streaming-assets file `path`. Logs "__X__:" and the full path.
  /// A missing plain file raises eng::Error "missing file: <path>". A URL is read through the
  /// engine's file access (logged as "__X_:" and the URL) and gives "" when it cannot be read.
  std::string loadJson(const std::string& path);

  /// The "[wwwNode]" holder (made again if the world was reset).
  eng::Node* node();

 private:
  gdk_www() = default;
  eng::NodeRef node_;
};
