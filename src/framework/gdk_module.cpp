/*
 * Keeps the factory table apart from the built modules: setModuleTable fills the table, and the
 * first lookup runs it once.
 */
#include "framework/gdk_module.h"

#include "engine/error.h"
#include "engine/process_state.h"

gdk_module_manger GDK::ModuleManger;

namespace {
std::vector<gdk_module_manger::Factory>& table() {
  static std::vector<gdk_module_manger::Factory> t;
  return t;
}
}  // namespace

void gdk_module_manger::setModuleTable(std::vector<Factory> t) {
  if (GDK::ModuleManger.built_) throw eng::Error("the module table must be set before the first module lookup");
  table() = std::move(t);
}

void gdk_module_manger::build() {
  if (built_) return;
  // Set before the factories run, so a module that looks up another in its constructor does not
  // start a second build; it finds only modules earlier in the table.
  built_ = true;
  list_.clear();
  list_.push_back(std::make_unique<gdk_base_Imodule>());
  for (auto& f : table()) list_.push_back(f());
}

void gdk_module_manger::resetForTests(std::vector<Factory> t) {
  GDK::ModuleManger.list_.clear();
  GDK::ModuleManger.built_ = false;
  // With the default empty table, the next lookup builds only gdk_base_Imodule.
  table() = std::move(t);
}

namespace {
// The modules are the game's long-lived state: they go before the framework they use.
const bool kProcessState = eng::ProcessState::add(
    {"modules", eng::ResetStage::Game, eng::Lifetime::Process, [] { gdk_module_manger::resetForTests(); }});
}  // namespace
