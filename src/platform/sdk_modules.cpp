/*
 * Fills the module list once, at construction; Module<T>() later searches it by exact class.
 */
#include "platform/sdk_modules.h"

#include "platform/gfw_advert.h"
#include "platform/gfw_login.h"

SDKModuleManager::SDKModuleManager() {
  list_.push_back(std::make_unique<BaseModule>());
  list_.push_back(std::make_unique<GFW_Advert>());
  list_.push_back(std::make_unique<GFW_Login>());
}
