/*
 * Keeps the start stamp and hands messages and debug text on to their view managers; the stamp and
 * the debug flag are static, so a process-state reset has to clear them.
 */
#include "framework/gdk_game_manager.h"

#include "engine/log.h"
#include "engine/process_state.h"
#include "framework/gdk_game_data.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_view_managers.h"

TimeModel gdk_game_manager::lastTime;

void gdk_game_manager::init() {
  eng::Log::info("gdk_game_manager init");
  // Read before the write below, or lastTime would hold this start instead of the previous one.
  lastTime = gdk_game_data::lastTime();
  gdk_game_data::setLastTime(currentTimeModel());
}

void gdk_game_manager::message(const std::string& msg) { gdk_message_manager::show(MessageID::TextMessage, msg); }
void gdk_game_manager::message(const i18n::Words& words) { gdk_message_manager::show(MessageID::TextMessage, words); }

void gdk_game_manager::log(const std::string& msg, float time) {
  if (!isDebug) return;
  gdk_log_manager::log(msg, time);
}

void gdk_game_manager::log(const i18n::Words& words, float time) {
  if (!isDebug) return;
  gdk_log_manager::log(words, time);
}

namespace {
const bool kProcessState =
    eng::ProcessState::add({"game manager", eng::ResetStage::Framework, eng::Lifetime::Process, [] {
                              gdk_game_manager::lastTime = {};
                              // This is the flag gdk_info reads too, so the reset also hides the
                              // frame rate.
                              gdk_game_manager::isDebug = false;
                            }});
}  // namespace
