#pragma once
// The seven-day sign-in calendar "DailyLayer": six day entries and the larger seventh-day box.
// Once per calendar day the player signs in by watching a rewarded video and gets the reward
// of the next day of the cycle; after the seventh sign-in the cycle starts again at day 1.
// Days need not be consecutive: the cycle counts the days on which the player signed.
//
// The whole cycle lives in the stored "dailyRecod" (the day of the year of each sign-in of
// the cycle, in order); the panel works it out afresh every time it opens, with "today" taken
// from eng::Clock so that tests and scripts can walk through a week in one run.
#include <optional>
#include <string>
#include <vector>

#include "data/config_models.h"
#include "data/game_data.h"
#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

/// What the calendar offers today, worked out from the record and today's date.
struct SignOffer {
  /// The day a sign-in would grant, 1 to 7 (the day already granted today when `bSigned`).
  int curSignDay = 1;
  /// Today is signed already: the button is off.
  bool bSigned = false;
  /// The seventh day was signed on an earlier day: the record starts again as [].
  bool restartCycle = false;
  bool operator==(const SignOffer&) const = default;
};

/// The sign record as far as it can be trusted.
struct SignRecord {
  /// The dates (YYYYMMDD) of the cycle's sign-ins, at most seven; an entry of an earlier
  /// record (a day of the year) is read as its date by GameData::signDate.
  std::vector<int> days;
  /// The stored text was not a list of up to seven dates (GameData::readDailyRecod reported
  /// it); `days` keeps what of it could be trusted.
  bool damaged = false;
};

class DailyPanelModule : public gdk_base_Imodule {
 public:
  static constexpr int kCycle = GameData::kSignCycle;

  /// The rule of the calendar, on dates as YYYYMMDD. A record of n entries offers day n + 1
  /// when today comes after every date signed (the record's and `lastSigned`, the latest ever),
  /// and day n, signed, when it does not: signed today already, or a clock moved back to a day
  /// before the latest sign-in, which never pays again. Offering day 8 means the cycle is
  /// complete: it restarts at day 1.
  static SignOffer checkSignDay(const std::vector<int>& record, int today, int lastSigned = 0);

  /// Reads "dailyRecod" (GameData::readDailyRecod). An empty text is no record. A text that is
  /// not a JSON list of dates (or of days of the year, as an earlier build stored them) is one
  /// error naming the key and gives the entries that are dates, up to seven; the stored text is
  /// left as it was.
  static SignRecord readRecord();

  /// Today's date as YYYYMMDD, by the game's calendar.
  static int today();
};

/// What a day entry and the seventh-day box have alike: the signed mark, and a card whose
/// picture follows the day (still to come, on offer, signed).
class DayCardLayer : public gdk_base_layer {
 public:
  /// The signed mark.
  eng::Image* qdImage = nullptr;
  /// Optional: the card, and the pictures of a day still to come, of the day on offer and of a
  /// signed day.
  eng::Image* card = nullptr;
  std::string cardFuture, cardToday, cardSigned;

  /// Shows or hides the signed mark (and the signed card).
  void setSigned(bool on);
  /// Marks the day as the one on offer.
  virtual void setOffered(bool on);

 private:
  bool signed_ = false, offered_ = false;
  void refreshCard();
};

/// One of the first six day entries.
class DailyItem : public DayCardLayer {
 public:
  /// "x" and the count; optional.
  eng::Text* textIndex = nullptr;
  /// The reward's icon.
  eng::Image* image = nullptr;
  /// Optional: "第N天".
  eng::Text* dayText = nullptr;

  DayModel dayInfo;

  /// Fills the entry: the count, the icon at its native size, the mark exactly when signed.
  void OnData(const DayModel& info, bool isSign);
};

/// The seventh-day box: every reward of the seventh day in its own slot.
class DailySevenItem : public DayCardLayer {
 public:
  /// Parallel slots, one icon and one "x count" label per reward; slots beyond the rewards
  /// are hidden.
  std::vector<eng::Image*> imageIcons;
  std::vector<eng::Text*> iconText;
  /// Optional glow shown while the seventh day is on offer.
  eng::Node* glow = nullptr;

  void OnData(const std::vector<DayModel>& rewards, bool isSign);
  /// As a day entry's, and the glow shows while the day is on offer.
  void setOffered(bool on) override;
};

/// The sign-in panel.
class DailyPanel : public gdk_base_panel {
 public:
  /// Where the day entries go, and the entry they are copied from (made from `itemPath`).
  eng::Node* scrollContent = nullptr;
  eng::Node* rowItemBox = nullptr;
  std::string itemPath;
  /// The copies sit in `columns` columns from `rowItemBox`'s place, `step` apart.
  int columns = 3;
  eng::Vec2 step{190, 230};
  DailySevenItem* sevenItemBox = nullptr;
  eng::Button* signButton = nullptr;
  /// Optional: the button's label, which reads the text `signedText` names once today is signed.
  eng::Text* signText = nullptr;
  std::string signedText = "daily.signed";
  /// Without an advert network the day is signed by the press itself: the label reads the text
  /// `freeSignText` names and the video badge `signVideoIcon` (optional) is hidden.
  std::string freeSignText = "daily.signFree";
  eng::Node* signVideoIcon = nullptr;

  int curSignDay = 1;
  bool bSigned = false;
  std::vector<DailyItem*> daysItem;

  /// Builds the calendar.
  void OnLoad() override;
  void UnLoad() override;

  void initData();
  /// Works out `curSignDay` and `bSigned` from the record and today's date; a complete
  /// cycle is cleared to [] here.
  void checkSignDay();
  /// True when the record exists and 1 <= day <= its number of entries.
  bool IsSign(int day) const;
  /// Asks for a rewarded video; a video watched to the end signs today in.
  void OnSignClick();
  void enableBtn();
  void OnCloseClick();

  /// The sign-in itself, as a watched video ends.
  void signIn();

 private:
  std::vector<int> record_;
  bool closing_ = false;
};
