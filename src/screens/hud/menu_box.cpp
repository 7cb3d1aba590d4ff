/*
 * Makes both once-per-turn buttons pressable whenever the menu is enabled, and requests the slider
 * by event.
 */
#include "screens/hud/menu_box.h"

#include "gameplay/gp_events.h"
#include "screens/hud/tool_effect.h"

void MenuBox::onEnable() {
  if (ironBtn) ironBtn->interactable = true;
  if (effectBtn) effectBtn->interactable = true;
}

void MenuBox::OnSliderClick() {
  hud::click();
  gp::send(gp::ev::SHOW_PLAY_SLIDER);
}
