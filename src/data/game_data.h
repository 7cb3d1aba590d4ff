#pragma once
// The player's progress. Every persisted value reads from the preference store (with its
// default when the key is absent) and writes straight back; nothing is cached. Lists are
// kept as compact JSON text and always rewritten whole.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config_models.h"
#include "engine/clock.h"
#include "framework/json_record.h"

/// Stars earned on one level.
struct LevelNoteModel {
  int index = 0;
  int stars = 0;
};
JSON_RECORD(LevelNoteModel, index, stars)

/// A board tool in stock: tool id and count.
struct ToolsData {
  int ID = 0;
  int num = 0;
};
JSON_RECORD(ToolsData, ID, num)

class GameData {
 public:
  // ---- persisted ("key": default)
  /// "index": highest level unlocked, 1 on a first start. Held to 0 .. highestLevel() where
  /// it is read and where it is written: a stored number never sizes any work.
  static int index();
  static void setIndex(int v);
  /// The highest level a save may unlock: the highest level that has a file, as the level
  /// files' reader tells (setHighestLevelSource); the shipped 150 until one is set. Asked only
  /// for a number above the shipped levels.
  static int highestLevel();
  static void setHighestLevelSource(std::function<int()> highest);
  /// "coin": coin balance.
  static int coin();
  static void setCoin(int v);
  /// "stars": total stars earned.
  static int stars();
  static void setStars(int v);
  /// "curLight": which of the two play-screen backgrounds, 0 or 1.
  static int curLight();
  static void setCurLight(int v);
  /// "useBallIndex": the ball skin in use.
  static int useBallIndex();
  static void setUseBallIndex(int v);
  /// "dayLookAd": coin videos watched in the shop.
  static int dayLookAd();
  static void setDayLookAd(int v);
  /// "closeAD": "ON" or "OFF" (default); true only for "ON".
  static bool closeAD();
  static void setCloseAD(bool on);

  // The JSON-text values: raw text, and the parsed list. A stored text that is not the
  // expected JSON, or holds entries that cannot be right (a level or tool listed twice, stars
  // outside 0..3, a negative stock, no skin number, no date, more sign-ins than a cycle), is
  // reported once as an engine error naming the key; the trustworthy entries are read (a text
  // cut short keeps every entry before the cut), and the next change writes the list whole.
  // These are the only readers of the stored lists.
  static std::string levelNote();
  static void setLevelNote(const std::string& text);
  static std::vector<LevelNoteModel> levelNoteList();
  static void setLevelNoteList(const std::vector<LevelNoteModel>& list);
  /// Stores the stars of a level: replaces its entry, or appends one (one saved change, as
  /// is every read-and-write-back below).
  static void setLevelStars(int level, int stars);
  /// The stars stored for a level, 0 when none.
  static int levelStars(int level);
  /// Writes the level records whole when the stored text is not what writing them gives (a
  /// damaged record, read as far as it can be trusted); leaves a sound or missing one alone.
  static void keepLevelNoteWhole();

  /// A stored list as far as it can be trusted: `damaged` when the text was not the expected
  /// JSON or held entries that cannot be right (reported once as above); `entries` are the
  /// trustworthy ones.
  struct StoredList {
    std::vector<int> entries;
    bool damaged = false;
  };

  /// "pifuballs": the skins unlocked, in order; skin numbers 1 to kMaxSkin (skin 0 is
  /// everyone's and never listed).
  static constexpr int kMaxSkin = 1000000;
  static std::string pifuballs();
  static void setPifuballs(const std::string& text);
  static std::vector<int> pifuballsList();
  static StoredList readPifuballs();
  /// Appends a skin index (even when it is listed already).
  static void addPifuBall(int skin);
  /// Skin 0 always, and every listed skin.
  static bool ownsSkin(int skin);

  static std::string toolsArray();
  static void setToolsArray(const std::string& text);
  static std::vector<ToolsData> toolsList();
  static void setToolsList(const std::vector<ToolsData>& list);
  /// Adds `count` (may be negative) to a tool's stock, appending a new tool id; the stock
  /// never goes below 0.
  static void addTool(int id, int count);
  static int toolCount(int id);

  /// "dailyRecod": the sign-ins of the current cycle, each the full date as YYYYMMDD
  /// (20270104); a record of an earlier build holds days of the year (1 to 366) instead, read
  /// by signDate(). A cycle has kSignCycle days: entries after the seventh are damage.
  static constexpr int kSignCycle = 7;
  static std::string dailyRecod();
  static void setDailyRecod(const std::string& text);
  static std::vector<int> dailyRecodList();
  static StoredList readDailyRecod();
  static void setDailyRecodList(const std::vector<int>& days);
  /// "lastSignDate": the latest date ever signed (YYYYMMDD), kept across cycles, so that a
  /// clock moved back finds the day signed already; 0 when none.
  static int lastSignDate();
  static void setLastSignDate(int date);
  /// A date as YYYYMMDD.
  static int dateKey(const eng::Date& d);
  /// The date an entry of "dailyRecod" stands for, as YYYYMMDD: a date as it is, a day of the
  /// year of the earlier record as the latest date on or before `today` with that day of the
  /// year; 0 for an entry that is neither.
  static int signDate(int entry, const eng::Date& today);

  // ---- for this run only
  /// The level chosen to play. Setting it raises `index` when it is higher: choosing a level
  /// never lowers the progress.
  static int selectIndex();
  static void setSelectIndex(int v);

  // Configuration tables, loaded at start-up.
  static GameConfigModel gameConfig;
  static std::vector<GameShopModel> gameShopArray;
  static std::vector<PiFuModel> piFuArray;
  static std::vector<DayModel> DaysArray;
  static std::vector<DayModel> Days7Array;
  static std::optional<WordInfoModel> wordInfo;
  /// What play earns and coins buy (data/economy.h).
  static EconomyModel economy;

  /// Tests only: forget the run's values and tables.
  static void resetForTests();

 private:
  static int selectIndex_;
};

class GameGuideData {
 public:
  /// "guideEndList": finished guide ids, stored as "3,5," (each id followed by a comma).
  static std::vector<int> guideEndList();
  static void setGuideEndList(const std::vector<int>& ids);
};

/// A scored try of the daily challenge.
struct DailyResult {
  std::string date;  ///< "YYYY-MM-DD"
  int score = 0;
  int turns = 0;
};
JSON_RECORD(DailyResult, date, score, turns)

/// The records of endless play and the daily challenge: "endlessBest" (the best score and the
/// most turns survived, each on its own) and "dailyHistory" (the scored try of each recent day,
/// newest first, at most kDailyKept). A day's try counts from its start: "dailyHistory" holds
/// the day as soon as the scored try begins, with the score it reaches when it ends.
class EndlessData {
 public:
  static constexpr size_t kDailyKept = 7;
  struct Best {
    int score = 0;
    int turns = 0;
  };
  static Best endlessBest();
  /// Keeps a finished endless game; true when its score beats the stored best. Its recording
  /// (when given) then replaces the kept one, in the same transaction as the record.
  static bool keepEndless(int score, int turns, const std::string& recording = "");
  static std::vector<DailyResult> dailyHistory();
  /// The scored try of `date`, if one began.
  static std::optional<DailyResult> daily(const std::string& date);
  /// Begins the one scored try of `date`: false (and nothing stored) when it has begun before,
  /// or when the date is older than every day a full history keeps.
  static bool beginDaily(const std::string& date);
  /// The scored try of `date` ended with this score; ignored when no try of that date began.
  /// Its recording (when given) is kept for the day unless the day's kept one scored more.
  static void keepDaily(const std::string& date, int score, int turns, const std::string& recording = "");
  /// The recordings kept (gameplay/endless_recording.h): the best endless game's
  /// ("endlessReplay") and each day's best of the history ("dailyReplay.YYYY-MM-DD", which
  /// goes when its day leaves the history); "" when there is none.
  static std::string endlessReplay();
  static std::string dailyReplay(const std::string& date);
  static std::string dailyReplayKey(const std::string& date) { return "dailyReplay." + date; }
};
