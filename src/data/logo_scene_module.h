#pragma once
// The readers of the start-up tables. Each raises an Error naming the file (and the member)
// when the file is missing, is not JSON, lacks its top-level member or holds a wrong value.
#include "data/config_models.h"
#include "framework/gdk_module.h"

class LogoSceneModule : public gdk_base_Imodule {
 public:
  GameConfigModel loadGameConfigJson();
  DaysListModel loadDaysJson();
  PiFuListModel loadPiFuJson();
  GameShopListModel loadGameShopJson();
  WordInfoModel loadWordInfoJson();
  /// "Jsons/economy.json", checked (economy::check) as well as read.
  EconomyModel loadEconomyJson();
};
