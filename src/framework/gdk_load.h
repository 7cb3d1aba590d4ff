#pragma once
// Templates and sprites by resource path, JSON tables by streaming-assets path.
#include <map>
#include <string>

#include "engine/node.h"
#include "engine/resources.h"
#include "framework/gdk_www.h"
#include "framework/json_record.h"

class gdk_load {
 public:
  /// A new, unparented instance of the template at `path`. Raises eng::Error for an unknown path.
  static eng::NodePtr loadPrefab(const std::string& path);
  /// The picture at resource path `path`, whole. Raises eng::Error "missing sprite: <path>".
  static eng::SpritePtr loadSprite(const std::string& path);

  /// A JSON object file whose top-level members are records of type T, by member name.
  /// Raises eng::Error naming the file (and the member and kinds for a wrong value).
  template <class T>
  static std::map<std::string, T> loadJson(const std::string& path) {
    return parseFile<std::map<std::string, T>>(path);
  }
  /// A JSON file that is one record of type T. Errors as for loadJson.
  template <class T>
  static T loadJsonS(const std::string& path) {
    return parseFile<T>(path);
  }

 private:
  template <class T>
  static T parseFile(const std::string& path) {
    std::string text = gdk_www::Instance().loadJson(path);
    try {
      return jsonrec::fromText<T>(text);
    } catch (const eng::Error& e) {
      throw eng::Error(path + ": " + e.what());
    }
  }
};
