#pragma once
// On/off toggles and the groups that keep at most one of them on.
#include <vector>

#include "engine/ui/selectable.h"

namespace eng {

class ToggleGroup;

/// A check box or a tab: a click flips it (in a group, turning one on turns the others off).
class Toggle : public Selectable, public PointerClickHandler {
 public:
  /// Shown while on (a check mark); may be null.
  Node* graphic = nullptr;
  /// Runs with the new state each time it changes through setIsOn() or a click.
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { set(on, true); }
  void setIsOnWithoutNotify(bool on) { set(on, false); }
  /// Joins a group (null leaves it). Joining while on turns the group's other toggles off.
  void setGroup(ToggleGroup* g);
  ToggleGroup* group() const { return group_; }

  ~Toggle() override { setGroup(nullptr); }
  void awake() override;
  void onPointerClick(PointerEventData&) override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

/// Keeps at most one of its toggles on. Without allowSwitchOff a click on the toggle that is
/// on leaves it on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  /// The toggle that is on, or null.
  Toggle* activeToggle() const;
  bool anyTogglesOn() const { return activeToggle() != nullptr; }
  /// Turns every toggle off (with notification).
  void setAllTogglesOff();
  ~ToggleGroup() override;

 private:
  friend class Toggle;
  void turnedOn(Toggle* t, bool notify);
  std::vector<Toggle*> toggles_;
};

}  // namespace eng
