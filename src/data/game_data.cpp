#include "data/game_data.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "data/level_count.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/number.h"
#include "engine/process_state.h"
#include "framework/gdk_json_plus.h"
#include "framework/gdk_local_storage.h"

GameConfigModel GameData::gameConfig;
std::vector<GameShopModel> GameData::gameShopArray;
std::vector<PiFuModel> GameData::piFuArray;
std::vector<DayModel> GameData::DaysArray;
std::vector<DayModel> GameData::Days7Array;
std::optional<WordInfoModel> GameData::wordInfo;
EconomyModel GameData::economy;
int GameData::selectIndex_ = 0;

namespace {
// Asking hasKey first keeps a stored 0 apart from a missing key, so the default applies only when
// nothing was ever stored.
int readInt(const char* key, int def) { return gdk_localStorage::hasKey(key) ? gdk_localStorage::getInt(key) : def; }

// The damaged texts reported so far, by key.
std::map<std::string, std::string> g_reported;

// One report per key and damaged text, however often the list is read.
void reportDamaged(const char* key, const std::string& text, const std::string& why) {
  // Only the latest damaged text of a key is remembered: the same text again stays silent, a
  // different one is logged and takes its place.
  auto [it, fresh] = g_reported.try_emplace(key, text);
  if (!fresh && it->second == text) return;
  it->second = text;
  eng::Log::error(std::string("stored \"") + key + "\" is damaged (" + why +
                  "); the readable entries are kept and the list is rewritten whole at its next change");
}

// The top-level elements of a JSON array text, each as its own text, up to the first one that
// is cut off: a text cut short by a crash still gives every entry written before the cut.
std::vector<std::string> arrayElements(const std::string& text) {
  // An element counts only once the comma or closing bracket behind it is seen. From [12,34 the
  // result is just 12, because 34 might be the start of a longer number.
  std::vector<std::string> out;
  size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string::npos || text[i] != '[') return out;
  int depth = 0;
  bool inString = false, escaped = false;
  size_t begin = i + 1;
  for (size_t k = i + 1; k < text.size(); ++k) {
    const char ch = text[k];
    // Brackets and commas inside a string are text, not structure. The escaped flag makes the
    // character after a backslash count as content, so \" does not end the string.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      // Nested arrays and objects only move the depth, so the commas within them do not split an
      // element.
      ++depth;
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      // The depth > 0 test leaves the list's own closing bracket to the next branch, which ends
      // the last element.
      --depth;
    } else if (depth == 0 && (ch == ',' || ch == ']')) {
      out.push_back(text.substr(begin, k - begin));
      begin = k + 1;
      if (ch == ']') break;
    }
  }
  return out;
}

// The most entries a stored list keeps: far more than any list of the game holds (a level
// each, a tool each, a sign-in a day), so that no stored text sizes the work of a read.
constexpr size_t kMaxListEntries = 10000;

// Reads a stored list. A text that is not the expected JSON, or holds entries that cannot be
// right (`sane` says which may stay; `keyOf` gives the key of which an entry is the only one,
// or nothing; entries after the first `most` that may stay), is reported once and its
// trustworthy entries are kept; the next change rewrites it whole. `damaged`, when given, says
// whether it was so.
template <class T, class Sane, class KeyOf>
std::vector<T> readList(const char* key, Sane sane, KeyOf keyOf, bool* damaged = nullptr,
                        size_t most = kMaxListEntries) {
  if (damaged) *damaged = false;
  std::string text = gdk_localStorage::getString(key);
  if (text.empty()) return {};
  std::vector<jsonrec::Json> pieces;
  std::string why;
  try {
    jsonrec::Json j = jsonrec::parse(text);
    if (!j.is_array()) {
      why = std::string("expected an array, got ") + j.type_name();
    } else {
      pieces = std::move(j.get_ref<jsonrec::Json::array_t&>());
    }
  } catch (const std::exception& e) {
    why = e.what();
    for (const std::string& piece : arrayElements(text)) {
      try {
        pieces.push_back(jsonrec::parse(piece));
      } catch (const std::exception&) {
        pieces.push_back(nullptr);  // dropped below
      }
    }
  }
  if (pieces.size() > kMaxListEntries) {
    if (why.empty())
      why = "it holds " + std::to_string(pieces.size()) + " entries, a list at most " + std::to_string(kMaxListEntries);
    pieces.resize(kMaxListEntries);
  }
  std::vector<T> out;
  std::unordered_set<int> keys;
  size_t dropped = 0;
  for (const jsonrec::Json& piece : pieces) {
    T item{};
    try {
      jsonrec::read(piece, item);
    } catch (const std::exception& e) {
      if (why.empty()) why = e.what();
      ++dropped;
      continue;
    }
    const bool ok = sane(item);
    const std::optional<int> k = ok ? keyOf(item) : std::nullopt;
    const bool dup = k && !keys.insert(*k).second;
    if (!ok || dup) {
      if (why.empty()) why = dup ? "an entry listed twice" : "an entry out of range: " + piece.dump();
      ++dropped;
      continue;
    }
    if (out.size() == most) {
      if (why.empty()) why = "more than " + std::to_string(most) + " entries";
      ++dropped;
      continue;
    }
    out.push_back(item);
  }
  if (damaged) *damaged = !why.empty();
  if (!why.empty())
    reportDamaged(key, text,
                  why + "; " + std::to_string(out.size()) + " entries kept, " + std::to_string(dropped) + " dropped");
  return out;
}

// Entries of a list that may repeat.
constexpr auto kNoKey = [](const auto&) { return std::optional<int>(); };

template <class T>
void writeList(const char* key, const std::vector<T>& list) {
  gdk_localStorage::setString(key, jsonrec::toText(list));
}
}  // namespace

namespace {

std::function<int()>& highestSource() {
  static std::function<int()> fn;
  return fn;
}

// A level number held to 0 .. the highest level (0 only by the developer panel's "previous
// level"); the level files are asked only above the shipped ones.
int boundLevel(int v) {
  if (v < 0) return 0;
  if (v <= levels::kCount) return v;
  return std::min(v, GameData::highestLevel());
}
}  // namespace

int GameData::highestLevel() {
  auto& fn = highestSource();
  return fn ? std::max(1, fn()) : levels::kCount;
}
void GameData::setHighestLevelSource(std::function<int()> highest) { highestSource() = std::move(highest); }

int GameData::index() { return boundLevel(readInt("index", 1)); }
void GameData::setIndex(int v) { gdk_localStorage::setInt("index", boundLevel(v)); }
int GameData::coin() { return readInt("coin", 0); }
void GameData::setCoin(int v) { gdk_localStorage::setInt("coin", v); }
int GameData::stars() { return readInt("stars", 0); }
void GameData::setStars(int v) { gdk_localStorage::setInt("stars", v); }
int GameData::curLight() { return readInt("curLight", 0); }
void GameData::setCurLight(int v) { gdk_localStorage::setInt("curLight", v); }
int GameData::useBallIndex() { return readInt("useBallIndex", 0); }
void GameData::setUseBallIndex(int v) { gdk_localStorage::setInt("useBallIndex", v); }
int GameData::dayLookAd() { return readInt("dayLookAd", 0); }
void GameData::setDayLookAd(int v) { gdk_localStorage::setInt("dayLookAd", v); }

bool GameData::closeAD() {
  // Anything other than exactly "ON", a missing key included, reads as false.
  return gdk_localStorage::hasKey("closeAD") && gdk_localStorage::getString("closeAD") == "ON";
}
void GameData::setCloseAD(bool on) { gdk_localStorage::setString("closeAD", on ? "ON" : "OFF"); }

std::string GameData::levelNote() { return gdk_localStorage::getString("levelNote"); }
void GameData::setLevelNote(const std::string& t) { gdk_localStorage::setString("levelNote", t); }
std::vector<LevelNoteModel> GameData::levelNoteList() {
  // One entry per level, with the stars a level can give.
  // A level above the shipped ones counts only when it has a file; the files are asked once.
  std::optional<int> top;
  auto known = [&](int level) {
    if (level <= levels::kCount) return true;
    if (!top) top = highestLevel();
    return level <= *top;
  };
  return readList<LevelNoteModel>(
      "levelNote",
      [&](const LevelNoteModel& n) { return n.index >= 1 && known(n.index) && n.stars >= 0 && n.stars <= 3; },
      [](const LevelNoteModel& n) { return std::optional<int>(n.index); });
}
void GameData::setLevelNoteList(const std::vector<LevelNoteModel>& l) { writeList("levelNote", l); }

void GameData::setLevelStars(int level, int s) {
  gdk_localStorage::transaction([&] {
    auto list = levelNoteList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& n) { return n.index == level; });
    if (it != list.end()) {
      it->stars = s;
    } else {
      list.push_back({level, s});
    }
    setLevelNoteList(list);
  });
}

// Writes the repaired list back at once instead of waiting for the next change. What could not be
// read is gone for good afterwards; a text that differs only in formatting is rewritten too.
void GameData::keepLevelNoteWhole() {
  const std::string stored = levelNote();
  if (stored.empty()) return;
  const std::string whole = jsonrec::toText(levelNoteList());
  if (stored != whole) setLevelNote(whole);
}

// A level without an entry gives 0, the same as one recorded with no stars. Each call reads and
// parses the whole list.
int GameData::levelStars(int level) {
  for (auto& n : levelNoteList())
    if (n.index == level) return n.stars;
  return 0;
}

std::string GameData::pifuballs() { return gdk_localStorage::getString("pifuballs"); }
void GameData::setPifuballs(const std::string& t) { gdk_localStorage::setString("pifuballs", t); }
std::vector<int> GameData::pifuballsList() { return readPifuballs().entries; }
GameData::StoredList GameData::readPifuballs() {
  // Skin 0 is everyone's and never listed.
  StoredList l;
  l.entries = readList<int>(
      "pifuballs", [](int skin) { return skin >= 1 && skin <= kMaxSkin; }, kNoKey, &l.damaged);
  return l;
}
void GameData::addPifuBall(int skin) {
  gdk_localStorage::transaction([&] {
    auto l = pifuballsList();
    l.push_back(skin);
    writeList("pifuballs", l);
  });
}
bool GameData::ownsSkin(int skin) {
  if (skin == 0) return true;
  auto l = pifuballsList();
  return std::find(l.begin(), l.end(), skin) != l.end();
}

std::string GameData::toolsArray() { return gdk_localStorage::getString("toolsArray"); }
void GameData::setToolsArray(const std::string& t) { gdk_localStorage::setString("toolsArray", t); }
std::vector<ToolsData> GameData::toolsList() {
  // One entry per tool id, never a negative stock.
  return readList<ToolsData>(
      "toolsArray", [](const ToolsData& t) { return t.num >= 0; },
      [](const ToolsData& t) { return std::optional<int>(t.ID); });
}
void GameData::setToolsList(const std::vector<ToolsData>& l) { writeList("toolsArray", l); }

void GameData::addTool(int id, int count) {
  gdk_localStorage::transaction([&] {
    auto list = toolsList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& t) { return t.ID == id; });
    // The stock stays within 0 .. the int range whatever is added.
    auto add = [&](int num) {
      return static_cast<int>(std::clamp<long long>(static_cast<long long>(num) + count, 0, INT_MAX));
    };
    if (it != list.end()) {
      it->num = add(it->num);
    } else {
      list.push_back({id, add(0)});
    }
    setToolsList(list);
  });
}

int GameData::toolCount(int id) {
  for (auto& t : toolsList())
    if (t.ID == id) return t.num;
  return 0;
}

std::string GameData::dailyRecod() { return gdk_localStorage::getString("dailyRecod"); }
void GameData::setDailyRecod(const std::string& t) { gdk_localStorage::setString("dailyRecod", t); }
std::vector<int> GameData::dailyRecodList() { return readDailyRecod().entries; }
GameData::StoredList GameData::readDailyRecod() {
  // Dates, or days of the year of an earlier record; a day may be listed twice; one cycle.
  const eng::Date today = eng::Clock::today();
  StoredList l;
  l.entries = readList<int>(
      "dailyRecod", [&](int d) { return signDate(d, today) != 0; }, kNoKey, &l.damaged, kSignCycle);
  return l;
}
void GameData::setDailyRecodList(const std::vector<int>& d) { writeList("dailyRecod", d); }

int GameData::lastSignDate() { return std::max(0, readInt("lastSignDate", 0)); }
void GameData::setLastSignDate(int date) { gdk_localStorage::setInt("lastSignDate", date); }

int GameData::dateKey(const eng::Date& d) { return d.year * 10000 + d.month * 100 + d.day; }

namespace {
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int monthLength(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[m - 1] + (m == 2 && leap(y) ? 1 : 0);
}

// The date of day `yday` (1 to 366) of `year`, or nothing when the year has no such day.
std::optional<eng::Date> dayOfYear(int year, int yday) {
  if (yday < 1 || yday > (leap(year) ? 366 : 365)) return std::nullopt;
  int month = 1;
  while (yday > monthLength(year, month)) yday -= monthLength(year, month++);
  return eng::Date{year, month, yday};
}
}  // namespace

int GameData::signDate(int entry, const eng::Date& today) {
  if (entry >= 1 && entry <= 366) {
    // The latest year up to today's that has this day on or before today (366 only in leap
    // years, so a few years back at most).
    for (int y = today.year; y >= today.year - 8; --y)
      if (auto d = dayOfYear(y, entry); d && dateKey(*d) <= dateKey(today)) return dateKey(*d);
    return 0;
  }
  const int y = entry / 10000, m = entry / 100 % 100, d = entry % 100;
  if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > monthLength(y, m)) return 0;
  return entry;
}

int GameData::selectIndex() { return selectIndex_; }
void GameData::setSelectIndex(int v) {
  selectIndex_ = v;
  gdk_localStorage::transaction([&] {
    if (index() < v) setIndex(v);
  });
}

void GameData::resetForTests() {
  selectIndex_ = 0;
  g_reported.clear();
  gameConfig = {};
  gameShopArray.clear();
  piFuArray.clear();
  DaysArray.clear();
  Days7Array.clear();
  wordInfo.reset();
  economy = {};
}

std::vector<int> GameGuideData::guideEndList() {
  std::string text = gdk_localStorage::getString("guideEndList");
  std::vector<int> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty()) {
      if (out.size() == kMaxListEntries) {
        reportDamaged("guideEndList", text, "it holds more than " + std::to_string(kMaxListEntries) + " entries");
        break;
      }
      if (auto v = eng::parseNumber<int>(piece))
        out.push_back(*v);
      else
        reportDamaged("guideEndList", text, "it holds \"" + piece + "\", which is not a decimal number");
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

void GameGuideData::setGuideEndList(const std::vector<int>& ids) {
  std::string text;
  // Each number gets a comma after it, the last one too, so 3 and 7 become "3,7,", which
  // guideEndList accepts.
  for (int id : ids) text += std::to_string(id) + ",";
  gdk_localStorage::setString("guideEndList", text);
}

EndlessData::Best EndlessData::endlessBest() {
  const std::string text = gdk_localStorage::getString("endlessBest");
  Best b;
  if (text.empty()) return b;
  try {
    const jsonrec::Json j = jsonrec::parse(text);
    auto count = [&](const char* member) {
      const jsonrec::Json& v = j.at(member);
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > INT32_MAX)
        throw std::runtime_error(std::string("\"") + member + "\" is not a whole number from 0 to 2147483647");
      return static_cast<int>(v.get<long long>());
    };
    b.score = count("score");
    b.turns = count("turns");
  } catch (const std::exception& e) {
    reportDamaged("endlessBest", text, e.what());
    return Best{};
  }
  return b;
}

bool EndlessData::keepEndless(int score, int turns, const std::string& recording) {
  bool better = false;
  gdk_localStorage::transaction([&] {
    Best b = endlessBest();
    better = score > b.score;
    b.score = std::max(b.score, score);
    b.turns = std::max(b.turns, turns);
    gdk_localStorage::setString("endlessBest", jsonrec::Json{{"score", b.score}, {"turns", b.turns}}.dump());
    if (better && !recording.empty()) gdk_localStorage::setString("endlessReplay", recording);
  });
  return better;
}

std::string EndlessData::endlessReplay() { return gdk_localStorage::getString("endlessReplay"); }

std::string EndlessData::dailyReplay(const std::string& date) {
  return gdk_localStorage::getString(dailyReplayKey(date));
}

std::vector<DailyResult> EndlessData::dailyHistory() {
  return readList<DailyResult>(
      "dailyHistory",
      [](const DailyResult& d) {
        try {
          eng::Clock::parseDate(d.date);
        } catch (const std::exception&) {
          return false;
        }
        return d.score >= 0 && d.turns >= 0;
      },
      [](const DailyResult& d) -> std::optional<int> {
        const eng::Date day = eng::Clock::parseDate(d.date);  // checked above
        return day.year * 10000 + day.month * 100 + day.day;
      });
}

std::optional<DailyResult> EndlessData::daily(const std::string& date) {
  for (const DailyResult& d : dailyHistory())
    if (d.date == date) return d;
  return std::nullopt;
}

bool EndlessData::beginDaily(const std::string& date) {
  bool fresh = false;
  gdk_localStorage::transaction([&] {
    std::vector<DailyResult> list = dailyHistory();
    if (std::any_of(list.begin(), list.end(), [&](const DailyResult& d) { return d.date == date; })) return;
    // A day older than a full history's oldest could never be kept: it is practice, or a clock
    // set back would give it a scored try every time.
    if (list.size() >= kDailyKept && date < list.back().date) return;
    fresh = true;
    list.insert(list.begin(), DailyResult{date, 0, 0});
    // Newest first by date, so a clock set back never pushes today's try out.
    std::stable_sort(list.begin(), list.end(),
                     [](const DailyResult& a, const DailyResult& b) { return a.date > b.date; });
    // A day that leaves the history takes its recording with it.
    for (size_t i = kDailyKept; i < list.size(); ++i) gdk_localStorage::deleteKey(dailyReplayKey(list[i].date));
    if (list.size() > kDailyKept) list.resize(kDailyKept);
    writeList("dailyHistory", list);
  });
  return fresh;
}

void EndlessData::keepDaily(const std::string& date, int score, int turns, const std::string& recording) {
  gdk_localStorage::transaction([&] {
    std::vector<DailyResult> list = dailyHistory();
    for (DailyResult& d : list)
      if (d.date == date) {
        const std::string key = dailyReplayKey(date);
        if (!recording.empty() && (score > d.score || !gdk_localStorage::hasKey(key)))
          gdk_localStorage::setString(key, recording);
        d.score = std::max(d.score, score);
        d.turns = std::max(d.turns, turns);
        writeList("dailyHistory", list);
        return;
      }
  });
}

namespace {
// The constant exists for its initialiser, which registers the reset when the program starts.
const bool kProcessState = eng::ProcessState::add(
    {"game data", eng::ResetStage::Data, eng::Lifetime::Process, [] { GameData::resetForTests(); }});
}  // namespace
