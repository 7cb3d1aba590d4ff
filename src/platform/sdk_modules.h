#pragma once
// The SDK modules and their manager, which keeps one of each.
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/sdk_module.h"

class BaseGamePlat;

class SDKModuleManager {
 public:
  /// The modules, each talking to the host through `plat`, which outlives them.
  explicit SDKModuleManager(BaseGamePlat& plat);
  /// The kept module whose exact class is T, or nullptr.
  template <class T>
  T* Module() {
    for (auto& m : list_)
      if (typeid(*m) == typeid(T)) return static_cast<T*>(m.get());
    return nullptr;
  }
  size_t count() const { return list_.size(); }

 private:
  std::vector<std::unique_ptr<IModule>> list_;
};
