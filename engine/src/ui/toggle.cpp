/*
 * Keeps an on/off control's state, graphic and listeners in step, and lets a group switch its
 * other members off when one goes on. Group and members hold plain pointers to each other, which
 * setGroup() and the group's destructor unlink.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace eng {

void Toggle::awake() {
  Selectable::awake();
  if (graphic) graphic->setActive(isOn_);
}

void Toggle::setGroup(ToggleGroup* g) {
  if (g == group_) return;
  if (group_) std::erase(group_->toggles_, this);
  group_ = g;
  if (!g) return;
  g->toggles_.push_back(this);
  if (isOn_) g->turnedOn(this, true);
}

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (graphic) graphic->setActive(on);
  // The others go off first, so listeners of this one see the group's final state.
  if (on && group_) group_->turnedOn(this, notify);
  if (notify) onValueChanged.invoke("Toggle.onValueChanged", on);
}

void Toggle::onPointerClick(PointerEventData&) {
  if (!isInteractable()) return;
  // Only clicks obey allowSwitchOff; set() does not test it.
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  setIsOn(!isOn_);
}

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
  auto copy = toggles_;
  for (Toggle* t : copy) t->setIsOn(false);
}

void ToggleGroup::turnedOn(Toggle* on, bool notify) {
  // Copied because listeners run by set() may change toggles_ through setGroup().
  auto copy = toggles_;
  for (Toggle* t : copy)
    if (t != on) t->set(false, notify);
}

ToggleGroup::~ToggleGroup() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

}  // namespace eng
