#include "data/game_data.h"

#include <algorithm>

#include "engine/error.h"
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
int readInt(const char* key, int def) {
  return gdk_localStorage::hasKey(key) ? gdk_localStorage::getInt(key) : def;
}

template <class T>
std::vector<T> readList(const char* key) {
  std::string text = gdk_localStorage::getString(key);
  if (text.empty()) return {};
  try {
    return jsonrec::fromText<std::vector<T>>(text);
  } catch (const std::exception& e) {
    throw eng::Error(std::string("stored \"") + key + "\" is not the expected JSON: " + e.what());
  }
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
std::vector<LevelNoteModel> GameData::levelNoteList() { return readList<LevelNoteModel>("levelNote"); }
void GameData::setLevelNoteList(const std::vector<LevelNoteModel>& l) { writeList("levelNote", l); }

void GameData::setLevelStars(int level, int s) {
  auto list = levelNoteList();
  auto it = std::find_if(list.begin(), list.end(), [&](auto& n) { return n.index == level; });
  if (it != list.end()) {
    it->stars = s;
  } else {
    list.push_back({level, s});
  }
  setLevelNoteList(list);
}

int GameData::levelStars(int level) {
  for (auto& n : levelNoteList())
    if (n.index == level) return n.stars;
  return 0;
}

std::string GameData::pifuballs() { return gdk_localStorage::getString("pifuballs"); }
void GameData::setPifuballs(const std::string& t) { gdk_localStorage::setString("pifuballs", t); }
std::vector<int> GameData::pifuballsList() { return readList<int>("pifuballs"); }
void GameData::addPifuBall(int skin) {
  auto l = pifuballsList();
  l.push_back(skin);
  writeList("pifuballs", l);
}
bool GameData::ownsSkin(int skin) {
  if (skin == 0) return true;
  auto l = pifuballsList();
  return std::find(l.begin(), l.end(), skin) != l.end();
}

std::string GameData::toolsArray() { return gdk_localStorage::getString("toolsArray"); }
void GameData::setToolsArray(const std::string& t) { gdk_localStorage::setString("toolsArray", t); }
std::vector<ToolsData> GameData::toolsList() { return readList<ToolsData>("toolsArray"); }
void GameData::setToolsList(const std::vector<ToolsData>& l) { writeList("toolsArray", l); }

void GameData::addTool(int id, int count) {
  auto list = toolsList();
  auto it = std::find_if(list.begin(), list.end(), [&](auto& t) { return t.ID == id; });
  if (it != list.end()) {
    it->num += count;
  } else {
    list.push_back({id, count});
  }
  setToolsList(list);
}

int GameData::toolCount(int id) {
  for (auto& t : toolsList())
    if (t.ID == id) return t.num;
  return 0;
}

std::string GameData::dailyRecod() { return gdk_localStorage::getString("dailyRecod"); }
void GameData::setDailyRecod(const std::string& t) { gdk_localStorage::setString("dailyRecod", t); }
std::vector<int> GameData::dailyRecodList() { return readList<int>("dailyRecod"); }
void GameData::setDailyRecodList(const std::vector<int>& d) { writeList("dailyRecod", d); }

int GameData::selectIndex() { return selectIndex_; }
void GameData::setSelectIndex(int v) {
  selectIndex_ = v;
  if (index() < v) setIndex(v);
}

void GameData::resetForTests() {
  selectIndex_ = 0;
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
      size_t used = 0;
      int v = 0;
      try {
        v = std::stoi(piece, &used);
      } catch (...) {
        used = 0;
      }
      if (used != piece.size() || used == 0)
        throw eng::Error("stored \"guideEndList\" holds \"" + piece + "\", which is not a decimal number");
      out.push_back(v);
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
