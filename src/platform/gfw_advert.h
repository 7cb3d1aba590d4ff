#pragma once
// The SDK module for placement adverts: create, show and remove through the host's actions,
// results back through the adapter's events.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/sdk_module.h"

class BaseGamePlat;

class GFW_Advert : public BaseModule {
 public:
  using CreateCallback = std::function<void(bool ok, const std::string& placementId, const std::string& adType,
                                            const std::string& callbackExtra, const nlohmann::json& obj)>;
  using ResultCallback = std::function<void(int ret, const std::string& placementId, const nlohmann::json& obj)>;
  /// Listens to the adapter's events; `plat` outlives the module.
  explicit GFW_Advert(BaseGamePlat& plat);
  ~GFW_Advert() override;

  /// `adunitId` must be a decimal placement id (it is sent as an integer).
  void CreateAdvert(const std::string& adunitId, CreateCallback cb, const std::string& adType,
                    const std::string& appExtra = "testAppExtra", const std::string& extraInfo = "");
  void ShowAdvert(const std::string& adunitId, nlohmann::json adInfo, ResultCallback cb);
  void RemoveAdvert(const std::string& adunitId, nlohmann::json adInfo);
  nlohmann::json CacheAdvert();
  std::string GetDesignSize();
  std::string GetScale();

  void onPlatEvent(const std::string& methodName, int code, const std::string& data);

  std::map<std::string, CreateCallback> createList;
  std::map<std::string, ResultCallback> resultList;

 private:
  BaseGamePlat& plat_;
  int sub_ = 0;
};
