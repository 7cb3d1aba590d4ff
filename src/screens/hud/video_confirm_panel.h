#pragma once
// The offer to watch a video for a tool the player can neither take from stock nor buy.
#include <string>

#include "framework/gdk_behaviour.h"

/// There is one offer at a time; it is reachable as Instance() from the moment it is made, even
/// while its node is still hidden, and Instance() is null again once it is destroyed.
class VideoConfirmPanel : public gdk_base_UI {
 public:
  int toolId = 0;

  VideoConfirmPanel();
  ~VideoConfirmPanel() override;
  VideoConfirmPanel(const VideoConfirmPanel&) = delete;
  VideoConfirmPanel& operator=(const VideoConfirmPanel&) = delete;

  /// The offer made last and still alive, or null.
  static VideoConfirmPanel* Instance();

  void SetToolId(int index) { toolId = index; }
  /// "No": the offer goes.
  void OnNoClick();
  /// "Yes": asks for a rewarded video; a watched one ("1") hides the offer and the tool acts.
  void OnYesClick();
  /// The video's result code.
  void onVideoResult(const std::string& code);
};
