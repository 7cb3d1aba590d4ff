#pragma once
// The marker of SDK modules (sdk_modules.h keeps one of each).

/// The marker of SDK modules; the module manager creates one of each.
class IModule {
 public:
  virtual ~IModule() = default;
};
class BaseModule : public IModule {};
