/*
 * Reads streaming-assets text by one of two routes, chosen by whether the first folder is a URL:
 * readUrl, which falls back and finally yields an empty text, or the engine's plain read, which
 * raises on a missing file.
 */
#include "framework/gdk_www.h"

#include "engine/error.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

gdk_www& gdk_www::Instance() {
  static gdk_www instance;
  instance.node();
  return instance;
}

eng::Node* gdk_www::node() {
  // The reference is weak, so a node destroyed with the world fails to lock and a new one is made.
  if (eng::Node* n = eng::lock(node_)) return n;
  eng::Node* n = eng::World::get().persistentRoot().createChild("[wwwNode]");
  node_ = n->weak();
  return n;
}

std::string gdk_www::filepath() {
  const auto& dirs = eng::Resources::streamingDirs();
  return dirs.empty() ? std::string() : dirs.front();
}

namespace {
// A packaged build's folder is a URL; without a network the only URLs we can honour are
// file:// ones, then the same file in the other streaming folders.
std::string readUrl(const std::string& url, const std::string& path) {
  try {
    if (url.rfind("file://", 0) == 0) return eng::Resources::readFile(url.substr(7));
  } catch (const eng::Error&) {
  }
  std::string local = eng::Resources::streamingFile(path);
  if (!local.empty()) {
    try {
      return eng::Resources::readFile(local);
    } catch (const eng::Error&) {
    }
  }
  eng::Log::warning("cannot read " + url);
  return "";
}
}  // namespace

std::string gdk_www::loadJson(const std::string& path) {
  std::string base = filepath();
  if (base.find("://") != std::string::npos) {
    std::string url = base + "/" + path;
    eng::Log::info("__X__:" + url);
    eng::Log::info("__X_:" + url);
    return readUrl(url, path);
  }
  std::string full = eng::Resources::streamingFile(path);
  // When no folder has the file, the log shows where it would be in the first one.
  eng::Log::info("__X__:" + (full.empty() ? base + "/" + path : full));
  return eng::Resources::readStreaming(path);
}
