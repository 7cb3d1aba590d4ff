#include "data/game_data.h"

#include <algorithm>
#include <climits>
#include <map>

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
int GameData::selectIndex_ = 0;

namespace {
int readInt(const char* key, int def) { return gdk_localStorage::hasKey(key) ? gdk_localStorage::getInt(key) : def; }

// The damaged texts reported so far, by key.
std::map<std::string, std::string> g_reported;

// One report per key and damaged text, however often the list is read.
void reportDamaged(const char* key, const std::string& text, const std::string& why) {
  auto [it, fresh] = g_reported.try_emplace(key, text);
  if (!fresh && it->second == text) return;
  it->second = text;
  eng::Log::error(std::string("stored \"") + key + "\" is damaged (" + why +
                  "); the readable entries are kept and the list is rewritten whole at its next change");
}

// The top-level elements of a JSON array text, each as its own text, up to the first one that
// is cut off: a text cut short by a crash still gives every entry written before the cut.
std::vector<std::string> arrayElements(const std::string& text) {
  std::vector<std::string> out;
  size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string::npos || text[i] != '[') return out;
  int depth = 0;
  bool inString = false, escaped = false;
  size_t begin = i + 1;
  for (size_t k = i + 1; k < text.size(); ++k) {
    const char ch = text[k];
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
      ++depth;
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      --depth;
    } else if (depth == 0 && (ch == ',' || ch == ']')) {
      out.push_back(text.substr(begin, k - begin));
      begin = k + 1;
      if (ch == ']') break;
    }
  }
  return out;
}

// Reads a stored list. A text that is not the expected JSON, or holds entries that cannot be
// right (`sane` says which may stay; `same` finds a second entry for one key), is reported
// once and its trustworthy entries are kept; the next change rewrites it whole.
template <class T, class Sane, class Same>
std::vector<T> readList(const char* key, Sane sane, Same same) {
  std::string text = gdk_localStorage::getString(key);
  if (text.empty()) return {};
  std::vector<std::string> pieces;
  std::string why;
  try {
    jsonrec::Json j = jsonrec::parse(text);
    if (!j.is_array()) {
      why = std::string("expected an array, got ") + j.type_name();
    } else {
      for (auto& e : j) pieces.push_back(e.dump());
    }
  } catch (const std::exception& e) {
    why = e.what();
    pieces = arrayElements(text);
  }
  std::vector<T> out;
  size_t dropped = 0;
  for (const std::string& piece : pieces) {
    T item{};
    try {
      item = jsonrec::fromText<T>(piece);
    } catch (const std::exception& e) {
      if (why.empty()) why = e.what();
      ++dropped;
      continue;
    }
    bool dup = std::any_of(out.begin(), out.end(), [&](const T& o) { return same(o, item); });
    if (!sane(item) || dup) {
      if (why.empty()) why = dup ? "an entry listed twice" : "an entry out of range: " + piece;
      ++dropped;
      continue;
    }
    out.push_back(item);
  }
  if (!why.empty())
    reportDamaged(key, text,
                  why + "; " + std::to_string(out.size()) + " entries kept, " + std::to_string(dropped) + " dropped");
  return out;
}

template <class T>
std::vector<T> readList(const char* key) {
  return readList<T>(
      key, [](const T&) { return true; }, [](const T&, const T&) { return false; });
}

template <class T>
void writeList(const char* key, const std::vector<T>& list) {
  gdk_localStorage::setString(key, jsonrec::toText(list));
}
}  // namespace

int GameData::index() { return readInt("index", 1); }
void GameData::setIndex(int v) { gdk_localStorage::setInt("index", v); }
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
  return gdk_localStorage::hasKey("closeAD") && gdk_localStorage::getString("closeAD") == "ON";
}
void GameData::setCloseAD(bool on) { gdk_localStorage::setString("closeAD", on ? "ON" : "OFF"); }

std::string GameData::levelNote() { return gdk_localStorage::getString("levelNote"); }
void GameData::setLevelNote(const std::string& t) { gdk_localStorage::setString("levelNote", t); }
std::vector<LevelNoteModel> GameData::levelNoteList() {
  // One entry per level, with the stars a level can give.
  return readList<LevelNoteModel>(
      "levelNote", [](const LevelNoteModel& n) { return n.index >= 1 && n.stars >= 0 && n.stars <= 3; },
      [](const LevelNoteModel& a, const LevelNoteModel& b) { return a.index == b.index; });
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

void GameData::keepLevelNoteWhole() {
  const std::string stored = levelNote();
  if (stored.empty()) return;
  const std::string whole = jsonrec::toText(levelNoteList());
  if (stored != whole) setLevelNote(whole);
}

int GameData::levelStars(int level) {
  for (auto& n : levelNoteList())
    if (n.index == level) return n.stars;
  return 0;
}

std::string GameData::pifuballs() { return gdk_localStorage::getString("pifuballs"); }
void GameData::setPifuballs(const std::string& t) { gdk_localStorage::setString("pifuballs", t); }
std::vector<int> GameData::pifuballsList() {
  return readList<int>(
      "pifuballs", [](int skin) { return skin >= 0; }, [](int, int) { return false; });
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
      [](const ToolsData& a, const ToolsData& b) { return a.ID == b.ID; });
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
std::vector<int> GameData::dailyRecodList() {
  // Day-of-year numbers; a day may be listed twice.
  return readList<int>(
      "dailyRecod", [](int d) { return d >= 1 && d <= 366; }, [](int, int) { return false; });
}
void GameData::setDailyRecodList(const std::vector<int>& d) { writeList("dailyRecod", d); }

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
}

std::vector<int> GameGuideData::guideEndList() {
  std::string text = gdk_localStorage::getString("guideEndList");
  std::vector<int> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty()) {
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
  for (int id : ids) text += std::to_string(id) + ",";
  gdk_localStorage::setString("guideEndList", text);
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"game data", eng::ResetStage::Data, eng::Lifetime::Process, [] { GameData::resetForTests(); }});
}  // namespace
