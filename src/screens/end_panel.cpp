/*
 * Two one-way flags gate leaving and closing.
 */
#include "screens/end_panel.h"

void EndPanel::close() {
  if (closed_) return;
  closed_ = true;
  // A direct close also blocks later exits.
  leaving_ = true;
  gdk_base_panel::close();
}

bool EndPanel::beginLeave() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}
