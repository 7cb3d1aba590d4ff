#pragma once
// Modules: one long-lived object per module class, created all together on the first lookup
// and never destroyed, so their state survives every scene change. Views reach them with
// GDK::ModuleManger.Module<T>(), which matches the exact class (a subclass does not match).
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class gdk_Imodule {
 public:
  virtual ~gdk_Imodule() = default;
};

class gdk_base_Imodule : public gdk_Imodule {};

class gdk_module_manger {
 public:
  using Factory = std::function<std::unique_ptr<gdk_base_Imodule>()>;
  template <class T>
  static Factory factory() {
    return [] { return std::unique_ptr<gdk_base_Imodule>(new T()); };
  }

  /// The game's fixed table of module classes, in declaration order. gdk_base_Imodule itself
  /// is always first. Must be set before the first lookup; a later call is an error.
  static void setModuleTable(std::vector<Factory> table);

  /// The registered instance whose class is exactly T, or nullptr. Builds the registry on the
  /// first call; a failure while building propagates.
  template <class T>
  T* Module() {
    build();
    for (auto& m : list_)
      if (typeid(*m) == typeid(T)) return static_cast<T*>(m.get());
    return nullptr;
  }

  /// Tests only: forget every instance (and optionally install a new table).
  static void resetForTests(std::vector<Factory> table = {});
  size_t count() const { return list_.size(); }

 private:
  void build();
  std::vector<std::unique_ptr<gdk_base_Imodule>> list_;
  bool built_ = false;
};

/// The process-wide holder of the module registry.
struct GDK {
  static gdk_module_manger ModuleManger;
};
