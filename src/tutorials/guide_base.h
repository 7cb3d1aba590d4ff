#pragma once
// What every guide shares: the full-screen guide layer with its sliding arrow, the picture
// bubble, and the registry of guides with the persisted list of finished ones.
//
// A guide is a copy of its template on the guide layer (gdk_game_manager::showGuide) and
// closes by destroying its own node. Only the developer panel opens guides.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "framework/json_record.h"

class GuideAlert;

class BaseGuideLayer : public gdk_base_layer {
 public:
  /// Run by a guide when it finishes (the add-bonus guide); none by default.
  std::function<void()> callback;
  /// Holds the arrows and highlights.
  eng::Node* view = nullptr;
  /// Holds the picture bubble.
  eng::Node* box = nullptr;

  /// Stops the arrow's tweens, puts it at `startPos` and slides it to `endPos` and back once
  /// a second, for as long as it lives.
  static void arrowMove(eng::Node* arrow, eng::Vec3 endPos, eng::Vec3 startPos);
  /// Slides `arrow` `dx` units sideways from where it is, and back.
  static void slide(eng::Node* arrow, float dx);

  /// A bubble showing picture `id` under `box`; with `onButton` its button shows and runs it.
  GuideAlert* bubble(int id, std::function<void()> onButton = nullptr);
  /// Destroys the guide's node `delay` framework seconds from now.
  void destroyAfter(float delay = 0.1f);
  /// Destroys the guide's node at once.
  void close() override;
};

/// The picture bubble: `infoImg` shows one of the nine guide pictures, `btn` is an optional
/// confirm button.
class GuideAlert : public gdk_base_layer {
 public:
  eng::Image* infoImg = nullptr;
  eng::Node* btn = nullptr;

  /// "Textures/Guide/infoImg/1" … "/8" for bubbles 1 to 8, "Textures/Guide/infoImg/9" for
  /// every other number.
  static std::string picturePath(int id);

  /// Places the bubble at (0, 0, −100) in its parent.
  void _OnAwake() override;
  /// Picture `id`, no button.
  void OnData(int id);
  /// Picture `id`; the button shows and a press runs `callback`.
  void OnData(int id, std::function<void()> callback);
  /// Puts the picture on infoImg at the picture's own size; a missing picture is logged and
  /// leaves the image as it was.
  void setPicture(int id);

 private:
  std::function<void()> onPress_;
  bool bound_ = false;
};

/// One guide of the registry.
struct GameGuideModel {
  int guideID = 0;
  int index = 0;
  bool end = false;
};
JSON_RECORD(GameGuideModel, guideID, index, end)

struct GameGuideListModel {
  std::vector<GameGuideModel> list;
};
JSON_RECORD(GameGuideListModel, list)

/// The guide registry. Nothing in the game gives it an array yet; until one is given the
/// lookups find nothing and endGuide only records the id.
class GameGuideModule : public gdk_base_Imodule {
 public:
  std::vector<GameGuideModel> gameGuideArray;

  /// The first record with that guideID or index, or nothing.
  std::optional<GameGuideModel> getGuideID2GameGuideModel(int guideID) const;
  std::optional<GameGuideModel> getIndex2GameGuideModel(int index) const;
  /// Marks `end` on every record whose guideID is finished, then keeps the array.
  void setGameGuideModelArray(std::vector<GameGuideModel> array);
  /// Records `guideID` as finished (once) and marks `end` on its records.
  void endGuide(int guideID);
  /// Looks the record up; nothing else (no screen opens guides through the registry).
  void showGuide(int guideID, const std::function<void()>& callback = nullptr);
};
