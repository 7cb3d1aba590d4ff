#pragma once
// One tool button of the between-turns menu: pays for its tool from stock, coins or a video.
#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_behaviour.h"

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
  /// Optional: the tool's price in coins (economy::toolPrice) on its pill, shown while the
  /// stock is empty, so a press that spends coins always says how many.
  eng::Node* pricePill = nullptr;
  eng::Text* priceText = nullptr;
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
  /// The handler that belongs to `btnIndex`. A tool that has nothing to do (tools::refusal)
  /// shows why and takes neither stock, coins nor a video.
  void press();

 private:
  /// A press for the tool whose effect is `tool`: from the stock, else for its price in coins;
  /// false when neither pays (the video offer opens with an advert network; without one a
  /// toast says the coins are short and nothing is spent).
  bool pay(bool oncePerTurn);
  void act(int tool);
};
