#pragma once
// The ball skin store "StoreLayer": one entry per skin of the configuration, each locked,
// owned, or owned and in use. A locked skin is bought with coins or unlocked once the star
// total reaches its need (the economy table); with an advert network it is unlocked by a
// rewarded video instead. Either way it is put in use at once. An owned one is put in use
// with one press. The skin in use is the
// stored "useBallIndex"; every change is broadcast as BALLCHANGE, on which the balls on the
// board, in flight or not, change their picture at once.
#include <string>
#include <vector>

#include "data/config_models.h"
#include "data/game_data.h"
#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/gp_events.h"

class StorePanelModule : public gdk_base_Imodule {
 public:
  /// True for skin 0, which every player owns; otherwise true when it is listed in "pifuballs".
  bool haveBall(int index) const;
  /// Appends the skin to "pifuballs" and writes the list back. A damaged list gives way to
  /// what of it could be read, plus the new skin.
  void OnGavinBall(int index);
  /// Reads "pifuballs" (GameData::readPifuballs): an empty text lists nothing; a damaged one
  /// is one error naming the key and gives the skins of it that can be trusted; the stored text
  /// is left as it was.
  GameData::StoredList readOwned() const;
};

/// One skin's entry.
class StoreItem : public gdk_base_layer {
 public:
  eng::Text* textName = nullptr;
  eng::Text* textSize = nullptr;
  /// The ball pictures by skin number (resource paths), and the image that shows one.
  std::vector<std::string> images;
  eng::Image* imageBall = nullptr;
  /// The in-use marker, the use button and the unlock button.
  eng::Node* unUse = nullptr;
  eng::Node* buttonUse = nullptr;
  eng::Node* gaivn = nullptr;
  /// Optional: the unlock button's label and icon, which show the skin's price (coins or the
  /// star total it needs) where there is no video to unlock it with.
  eng::Text* unlockText = nullptr;
  eng::Image* unlockIcon = nullptr;
  std::string coinIcon = "UI/Common/common_zs";
  std::string starIcon = "UI/Common/star_full_s";
  /// Optional: the entry's card, its picture while the skin is in use and otherwise.
  eng::Image* card = nullptr;
  std::string cardNormal, cardUsed;

  int ballIndex = 0;
  std::string storeName;
  std::string textDecript;
  /// 1 when the entry was in use when filled or has been put in use since, else 0.
  int isUsed = 0;
  PiFuModel pfInfo;

  void OnData(int index, const PiFuModel& info, const std::string& sizeText, int useBallIndex);
  /// The use button: this skin goes in use and BALLCHANGE is broadcast.
  void OnUseClick();
  /// The unlock button: pays the skin's coins, or checks the star total it needs, and unlocks
  /// it; too few coins or stars say so and change nothing. With an advert network a watched
  /// video unlocks it instead. Either way it goes in use.
  void OnBuyClick();
  /// Another skin went in use: this entry offers its use button again.
  void refreshUse(int useBallIndex);

 private:
  void unlock();
  void use();
  void setCard();
  void showPrice();
  void buyWithoutVideo();
};

/// The store panel.
class StorePanel : public gdk_base_panel {
 public:
  /// Where the entries go, and the entry they are copied from (made from `itemPath`).
  eng::Node* scrollContent = nullptr;
  eng::Node* rowItemBox = nullptr;
  std::string itemPath;
  /// The size text every entry shows.
  std::string sizeText = "store.size";  ///< the text table's id of the size line
  /// Optional: the tip above the list, which says how skins are had.
  eng::Text* tipText = nullptr;

  /// Builds the list and listens for BALLCHANGE.
  void OnLoad() override;
  void UnLoad() override;
  void initList();
  void OnCloseClick();
  /// The entries, in skin order.
  std::vector<StoreItem*> items() const;

 private:
  void onBallChange();
  gp::Listeners events_;
  bool closing_ = false;
};
