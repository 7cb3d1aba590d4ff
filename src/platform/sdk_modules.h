#pragma once
// The SDK modules and their manager, which keeps one of each.
#include <memory>
#include <typeinfo>
#include <vector>

/// The marker of SDK modules; the module manager creates one of each.
class IModule {
 public:
  virtual ~IModule() = default;
};
class BaseModule : public IModule {};

class SDKModuleManager {
 public:
  SDKModuleManager();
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
