#pragma once
// A native-advert card: a picture, an icon, a title and a description. Nothing in the game
// fills it yet; OnShowInfo sets the texts and fetches both pictures through `download`.
#include <functional>
#include <string>

#include "engine/image.h"
#include "engine/resources.h"
#include "framework/gdk_behaviour.h"

class AdJsonBox : public gdk_base_UI {
 public:
  /// Fetches the picture at `url`: the sprite, or nullptr with `error` set. No downloader is
  /// installed in this build, so both pictures are hidden.
  using Downloader = std::function<eng::SpritePtr(const std::string& url, std::string& error)>;
  static Downloader download;

  /// Sets the title and description and starts one routine per picture; a picture that cannot
  /// be fetched hides its node.
  void OnShowInfo(const std::string& ti, const std::string& de, const std::string& imgpath,
                  const std::string& iconpath);

  eng::Image* img = nullptr;
  eng::Image* icon = nullptr;
  eng::Text* tittle = nullptr;
  eng::Text* des = nullptr;
};
