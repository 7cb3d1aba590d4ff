/*
 * Builds the fixed set of SDK modules, which the Module template later finds by exact class.
 */
#include "platform/sdk_modules.h"

#include "platform/gfw_advert.h"
#include "platform/gfw_login.h"

SDKModuleManager::SDKModuleManager(BaseGamePlat& plat) {
  list_.push_back(std::make_unique<BaseModule>());
  list_.push_back(std::make_unique<GFW_Advert>(plat));
  list_.push_back(std::make_unique<GFW_Login>(plat));
}
