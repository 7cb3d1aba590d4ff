#pragma once
// The module lookup that every gameplay view uses (the table of the gameplay's modules is
// gameplay/module_table.h).
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/error.h"
#include "framework/gdk_module.h"

namespace gp {

/// The module of class T; raises an Error naming the class when the game's module table
/// does not list it.
template <class T>
T& module() {
  if (T* m = GDK::ModuleManger.Module<T>()) return *m;
  throw eng::Error(std::string("module ") + typeid(T).name() + " is not in the module table");
}

}  // namespace gp
