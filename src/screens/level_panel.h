#pragma once
// The level map, scene "LevelScene": all 150 levels four to a row, each locked, current or
// passed with its best stars; a tap on an open level plays it. Rebuilt at every visit, so a
// level won on the way shows its new stars when the map comes back.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/level_count.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "engine/ui/slider.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

/// The map's scene root. The back key is the advert service's: it asks the exit question.
class LevelScene : public gdk_base_scene {};

class LevelPanelModule : public gdk_base_Imodule {
 public:
  /// Levels on the map.
  int counts = levels::kCount;
  int GetAllLevelsNum() const { return counts; }
};

/// One level of the map.
class LevelItem : public gdk_base_layer {
 public:
  enum class State { Locked, Current, Passed };

  /// Shows the level number; optional.
  eng::Text* textIndex = nullptr;
  /// The three star images.
  std::array<eng::Image*, 3> stars{};
  /// [0] an empty star, [1] a full star.
  std::array<eng::SpritePtr, 2> starssp{};
  /// The marker of the configuration's marked levels (splitLenArray).
  eng::Node* caihong = nullptr;
  eng::Node* lockicon = nullptr;
  /// Optional: the entry's background, and its picture for a locked, the current and a passed
  /// level (in the order of State).
  eng::Image* bg = nullptr;
  std::array<eng::SpritePtr, 3> bgsp{};

  /// Fills the entry for `level` and makes it a button. Locked above the highest unlocked
  /// level (three stars hidden, the lock shown), current at it (three empty stars), passed
  /// below it (its best stars full, the others empty and faded to alpha 50 of 255). A level
  /// with no level file in this build is shown locked whatever the progress says.
  void OnData(int level);
  /// Click sound; a locked level shows the toast "关卡未解锁" (one without a file "Please
  /// wait for game update") and nothing else; an open one becomes the chosen level and the
  /// game scene loads. No analytics and no advert on this way in.
  void OnClick();

  /// Cleared by the map when the star record cannot be read: passed levels then show empty
  /// stars instead of raising the record's error once per entry.
  bool readStars = true;

  int level() const { return level_; }
  State state() const { return state_; }
  /// False when the level has no level file in this build.
  bool playable() const { return playable_; }

  /// The tint of an empty star on a passed level.
  static constexpr int kFadedAlpha = 50;

 private:
  int level_ = 0;
  State state_ = State::Locked;
  bool playable_ = false;
};

/// The map's panel: the totals, the list and its scrollbar, and the back, skin store and
/// achievements buttons (each plays the click sound first).
class LevelPanel : public gdk_base_UI {
 public:
  /// The container of the entries; its children are replaced when the map opens.
  eng::Node* scrollContent = nullptr;
  /// The template entry: shown while the copies are made, hidden after.
  eng::Node* rowItemBox = nullptr;
  /// The template the copies are made from (rowItemBox is one instance of it).
  static inline const std::string kItemTemplate = "Prefabs/Items/LevelPanel/LevelItem";
  std::string rowItemPath = kItemTemplate;
  /// The list's vertical scrollbar: 1 at the top, 0 at the bottom.
  eng::ScrollBar* sbar = nullptr;
  eng::Text* zuanshiText = nullptr;
  eng::Text* starsText = nullptr;

  /// Entries in a row, and the size of one entry's cell in the list.
  static constexpr int kColumns = 4;
  static constexpr float kCellWidth = 160;
  static constexpr float kCellHeight = 176;
  /// Space above the first row and below the last.
  static constexpr float kPadding = 24;

  /// The totals, the 150 entries, and the jump to the current level. A star record that
  /// cannot be read is one logged error; the map still opens with every entry.
  void OnStart() override;
  /// Back to the previous scene, the banner and a delayed interstitial.
  void OnBackClick();
  /// The skin store, the banner and a delayed interstitial.
  void OnStoreClick();
  /// The achievements panel.
  void OnAchieveClick();

  /// Where the scrollbar lands for the highest unlocked level `index`: unmoved (nullopt)
  /// below 20, otherwise ((150 - index) div 4) / 37.
  static std::optional<float> jumpValue(int index);
  /// The local position of entry `level` (1-based) in the list, from the content's top centre.
  static eng::Vec2 cellPosition(int level);
  /// The height the content needs for `count` entries.
  static float contentHeight(int count);
};
