#pragma once
// The boxes of the play screen's heads-up display around the board: the five tool buttons
// and their video offer, the between-turns menu, the precise-aim slider, the speed-up
// indicator, the top bar, the level label and the props panel.
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/gp_events.h"

class MenuBoxModule : public gdk_base_Imodule {};
class DangerBoxModule : public gdk_base_Imodule {};
class QuickPanelModule : public gdk_base_Imodule {};
class GameBgBoxModule : public gdk_base_Imodule {};

/// The precise-aim slider's module: whether the handle is held.
class SliderBoxModule : public gdk_base_Imodule {
 public:
  bool isTouch = false;
};

/// The top bar's module: reads the stored background look.
class TopButtonModule : public gdk_base_Imodule {
 public:
  int getIntImgBg() const;
};

/// The offer to watch a video for a tool the player can neither take from stock nor buy.
/// There is one at a time; it is reachable as Instance from the moment it is made, even while
/// its node is still hidden.
class VideoConfirmPanel : public gdk_base_UI {
 public:
  static inline VideoConfirmPanel* Instance = nullptr;
  int toolId = 0;

  VideoConfirmPanel() { Instance = this; }
  ~VideoConfirmPanel() override {
    if (Instance == this) Instance = nullptr;
  }
  void SetToolId(int index) { toolId = index; }
  /// "No": the offer goes.
  void OnNoClick();
  /// "Yes": asks for a rewarded video; a watched one ("1") hides the offer and the tool acts.
  void OnYesClick();
  /// The video's result code.
  void onVideoResult(const std::string& code);
};

/// One tool button. `btnIndex` is its tool id (3 to 7); `toolNum` the stock it shows.
class GameBtnBox : public gdk_base_UI {
 public:
  int btnIndex = 0;
  eng::Text* tooltext = nullptr;
  int toolNum = 0;
  eng::Node* shexianGO = nullptr;
  eng::Node* videoConfirmPanel = nullptr;
  /// Optional: the backing of the stock label, shown only while there is a stock.
  eng::Node* stockPill = nullptr;
  /// The button this box sits on; tools 6 and 7 switch it off when they act.
  eng::Button* button = nullptr;

  void OnLoad() override;
  void OnStart() override;
  /// Shows the stock; with n > 0 the stored stock also drops by one.
  void refresh(int n);

  void OnLockClick();         // tool 3
  void OnAddTenBallsClick();  // tool 4
  void OnHCastClick();        // tool 5
  void OnEffect2Click();      // tool 6
  void OnFiveTeiKuanClick();  // tool 7
  /// The handler that belongs to `btnIndex`.
  void press();

 private:
  /// A press for the tool whose effect is `tool`; false when the video offer opened instead.
  bool pay(bool oncePerTurn);
  void act(int tool);
};

/// The between-turns tool menu. Showing it switches the once-per-turn buttons back on.
class MenuBox : public gdk_base_UI {
 public:
  eng::Button* ironBtn = nullptr;
  eng::Button* effectBtn = nullptr;
  void onEnable() override;
  /// The slider button: precise aim.
  void OnSliderClick();
};

/// Precise aim: the slider sweeps the aim point over 500 units centred on the launch point,
/// 30 units above it.
class SliderBox : public gdk_base_UI {
 public:
  eng::Slider* shootSlider = nullptr;
  eng::Vec2 muzpos{};
  bool bMoveEnd = false;

  void OnLoad() override;
  void onEnable() override;
  void onValueChanged(float v);
  void OnBackClick();
  /// Where the muzzle aims for slider value v (0 to 1) from launch point `muzpos`.
  static eng::Vec2 target(eng::Vec2 muzpos, float v);
};

/// On the slider: letting go of it fires.
class SliderPoint : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  void onPointerDown(eng::PointerEventData&) override;
  void onPointerUp(eng::PointerEventData&) override;
};

/// The speed-up indicator; its `rower` blinks over two seconds.
class QuickPanel : public gdk_base_UI {
 public:
  eng::Node* rower = nullptr;
  void show();
  void hide();
  /// One tween value: a multiple of 30 flips the blink.
  void step(int value);
  bool blink() const { return blink_; }

 private:
  bool blink_ = false;
  eng::Tween tween_;
};

/// The top bar: pause, store, props, light and level start.
class TopBox : public gdk_base_UI {
 public:
  void OnPauseClick();
  void OnStoreClick();
  void OnPropClick();
  void OnLightClick();
  void OnLevelStartClick();
  static int getIntImgBg();
  static void setImgBg(int index);
};

/// "LEVEL:" (levelType 0) or "关卡:" (levelType 1) and the highest unlocked level.
class LevelBox : public gdk_base_UI {
 public:
  eng::Text* text = nullptr;
  int levelType = 0;
  void OnLoad() override;
  void OnStart() override;
  void UnLoad() override;
  void refresh();

 private:
  gp::Listeners events_;
};

/// A tool's name and description.
struct PropModel {
  std::string propName;
  std::string des;
};

class PropPanelModule : public gdk_base_Imodule {
 public:
  /// The texts the panel shows, for index 0 to 4; empty for any other index.
  static PropModel GetPropInfo_Chinese(int index);
  /// The same rows in English.
  static PropModel GetPropInfo(int index);
};

/// One row of the props panel.
class PropItem : public gdk_base_layer {
 public:
  eng::Text* textName = nullptr;
  eng::Text* textDes = nullptr;
  eng::Image* image = nullptr;
  void fill(const std::string& sprite, const PropModel& m);
};

/// The five board tools with their names and descriptions.
class PropPanel : public gdk_base_panel {
 public:
  eng::Node* scrollContent = nullptr;
  /// The template row: shown while the rows are made, hidden after.
  eng::Node* rowItemBox = nullptr;
  /// The template every row is a fresh copy of.
  static constexpr const char* kRowPath = "Prefabs/Items/PropItem";
  /// The five tools' pictures, one per row.
  std::vector<std::string> sp;
  void OnLoad() override;
  void OnCloseClick();
};
