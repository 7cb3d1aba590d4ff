/*
 * Reads the start-up tables from JSON files into model structs. The loaders share one template,
 * which takes a file path and a top-level member name, parses the text and converts that member
 * alone. Nothing is kept here, so each call reads its file again and returns a fresh value.
 */
#include "data/logo_scene_module.h"

#include "data/economy_table.h"
#include "engine/error.h"
#include "framework/gdk_www.h"
#include "framework/json_record.h"

namespace {
// Only the named top-level member is read; other members of the file are left alone.
template <class T>
T member(const std::string& file, const std::string& name) {
  // Outside the try, so an error from loading passes on without the prefix added below.
  std::string text = gdk_www::Instance().loadJson(file);
  try {
    jsonrec::Json j = jsonrec::parse(text);
    if (!j.is_object()) throw eng::Error("expected an object at the top level, got " + std::string(j.type_name()));
    auto it = j.find(name);
    if (it == j.end()) throw eng::Error("top-level member \"" + name + "\" is missing");
    T out{};
    std::string path = name;
    jsonrec::read(*it, out, path);
    return out;
  } catch (const eng::Error& e) {
    // Puts the file in front of the message, as in: Jsons/shop.json: top-level member
    // "GameShopListModel" is missing.
    throw eng::Error(file + ": " + e.what());
  }
}
}  // namespace

GameConfigModel LogoSceneModule::loadGameConfigJson() {
  return member<GameConfigModel>("Jsons/gameConfig.json", "GameConfigModel");
}
DaysListModel LogoSceneModule::loadDaysJson() { return member<DaysListModel>("Jsons/Days/Daily.json", "DailyModel"); }
PiFuListModel LogoSceneModule::loadPiFuJson() {
  return member<PiFuListModel>("Jsons/Balls/PiFu_Chinese.json", "PiFuModel");
}
GameShopListModel LogoSceneModule::loadGameShopJson() {
  return member<GameShopListModel>("Jsons/shop.json", "GameShopListModel");
}
EconomyModel LogoSceneModule::loadEconomyJson() {
  EconomyModel m = member<EconomyModel>("Jsons/economy.json", "EconomyModel");
  // Only the check is wrapped: errors from member() already carry the file name and would
  // otherwise get it twice.
  try {
    economy::check(m);
  } catch (const eng::Error& e) {
    throw eng::Error(std::string("Jsons/economy.json: ") + e.what());
  }
  return m;
}
WordInfoModel LogoSceneModule::loadWordInfoJson() {
  return member<WordInfoModel>("Jsons/wordInfo.json", "WordInfoModel");
}
