/*
 * Sends advert requests to the host as JSON text and brings the answers back to the caller that
 * asked. Each request goes out through the adapter's DoAction; create and show answers arrive
 * later as adapter events in onPlatEvent. The text of the placement id ties the two halves
 * together, as the key of createList and resultList. A create callback serves one answer, while a
 * show callback stays for further results.
 */
#include "platform/gfw_advert.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/bridge_json.h"
#include "platform/game_plat.h"
#include "platform/platform_hooks.h"
#include "platform/sdk_debuger.h"
#include "platform/sdk_internal.h"

using sdk_internal::clampInt;
using sdk_internal::intAt;

// The subscription captures `this`, so the destructor has to end it before the object goes.
GFW_Advert::GFW_Advert(BaseGamePlat& plat) : plat_(plat) {
  sub_ =
      plat_.subscribe([this](const std::string& m, int code, const std::string& data) { onPlatEvent(m, code, data); });
}
GFW_Advert::~GFW_Advert() { plat_.unsubscribe(sub_); }

void GFW_Advert::CreateAdvert(const std::string& adunitId, CreateCallback cb, const std::string& adType,
                              const std::string& appExtra, const std::string& extraInfo) {
  // The id is converted before the callback is stored, so a conversion that throws leaves
  // createList unchanged.
  nlohmann::json j{{"appAdTypes", adType},
                   {"placementId", bridge_json::parseInt32(adunitId, "placement id")},
                   {"appExtra", appExtra},
                   {"extraInfo", extraInfo}};
  // Stored before DoAction, so an answer finds it however early it comes. An empty callback leaves
  // an earlier one for the same id in place, whereas ShowAdvert overwrites its entry.
  if (cb) createList[adunitId] = std::move(cb);
  std::string text = j.dump();
  Debuger::Log("请求创建广告:" + text);
  plat_.DoAction(action_CreateAdvert, text);
}

void GFW_Advert::ShowAdvert(const std::string& adunitId, nlohmann::json adInfo, ResultCallback cb) {
  if (!adInfo.is_object()) adInfo = nlohmann::json::object();
  adInfo["placementId"] = bridge_json::parseInt32(adunitId, "placement id");
  resultList[adunitId] = std::move(cb);
  // The replace handler turns invalid UTF-8 in the caller's texts into U+FFFD; the default handler
  // would throw.
  std::string text = adInfo.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Debuger::Log("请求展示广告:" + text);
  plat_.DoAction(action_ShowAdvert, text);
}

void GFW_Advert::RemoveAdvert(const std::string& adunitId, nlohmann::json adInfo) {
  if (!adInfo.is_object()) adInfo = nlohmann::json::object();
  adInfo["placementId"] = adunitId;  // a text here, unlike create and show
  std::string text = adInfo.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Debuger::Log("移除广告:" + text);
  plat_.DoAction(action_RemoveAdvert, text);
}

// Answers at once from DoAction's return value, without an event. Text that fails to parse is
// logged and yields an empty object.
nlohmann::json GFW_Advert::CacheAdvert() {
  std::string text = plat_.DoAction(action_GetAdvertType, "");
  try {
    return bridge_json::parseObject(text, "advert types");
  } catch (const std::exception& e) {
    eng::Log::error(e.what());
    return nlohmann::json::object();
  }
}

std::string GFW_Advert::GetDesignSize() { return plat_.DoAction(actionMobileResolution, ""); }
std::string GFW_Advert::GetScale() { return plat_.DoAction(atction_GetDesignSize, ""); }

void GFW_Advert::onPlatEvent(const std::string& methodName, int code, const std::string& data) {
  if (methodName != PlatMethod::Action) return;
  if (code != event_CreateAdvert && code != event_ShowAdvert) return;
  nlohmann::json obj;
  try {
    obj = bridge_json::parseObject(data, "advert event");
  } catch (const std::exception& e) {
    eng::Log::error(std::string("GameSDK dropped an advert event: ") + e.what());
    return;
  }
  if (code == event_CreateAdvert) {
    PlatformHooks::debugText(i18n::tr("debug.said.createAdvert"), 2);
    if (obj.contains("placementId")) {
      std::string id = bridge_json::text(obj["placementId"]);
      auto it = createList.find(id);
      if (it != createList.end() && it->second) {
        auto cb = it->second;
        // Only "ret" 1 counts as success; a record without a usable "ret" reports false.
        auto ret = intAt(obj, "ret");
        cb(ret && *ret == 1, id, bridge_json::textOr(obj, "adType"), bridge_json::textOr(obj, "callbackExtra"), obj);
      } else {
        Debuger::LogWarning("拉取广告成功,但是不存在回调");
      }
      createList.erase(id);
      PlatformHooks::debugText(i18n::tr("debug.said.listenerRemoved"), 2);
    } else {
      Debuger::Log("拉取广告失败,广告ID(场景)不存在");
      PlatformHooks::debugText(i18n::tr("debug.said.noPlacement"), 2);
    }
  } else {
    PlatformHooks::debugText(i18n::tr("debug.said.showAdvert"), 2);
    if (obj.contains("placementId")) {
      std::string id = bridge_json::text(obj["placementId"]);
      auto it = resultList.find(id);
      if (it != resultList.end() && it->second) {
        // Called through a copy, because the callback may show the same id again and so replace
        // the function in the map.
        auto cb = it->second;  // the entry stays for later results
        auto ret = intAt(obj, "ret");
        cb(ret ? clampInt(*ret) : 0, id, obj);
      } else {
        Debuger::Log("展示广告结果回调不存在");
      }
      PlatformHooks::debugText(i18n::tr("debug.said.found"), 2);
    } else {
      Debuger::Log("展示广告结果:广告ID(场景)不存在");
    }
  }
}
