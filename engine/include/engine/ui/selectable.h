#pragma once
// The base of every interactive widget (button, toggle, slider, scroll bar, input field):
// the interactable flag and the pressed / disabled look.
#include "engine/image.h"
#include "engine/node.h"
#include "engine/ui/events.h"
#include "engine/ui/signal.h"

namespace eng {

/// An interactive widget. The look tints `targetGraphic` (by default the Image on the same
/// node) and scales the node while pressed; the colour and scale the widget had before the
/// tint are put back when it returns to normal, so set colours while it is not pressed.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  /// A widget that is not interactable ignores the pointer but still blocks the views below.
  bool interactable = true;
  /// On this node or a descendant (it must live as long as the widget).
  Image* targetGraphic = nullptr;
  /// Multiplies the graphic's colour while pressed / while not interactable.
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  /// Multiplies the node's scale while pressed; 1 leaves the scale alone (for a widget whose
  /// own tween scales it).
  float pressedScale = 0.95f;

  /// Interactable, active and enabled, and no CanvasGroup above it says otherwise.
  bool isInteractable() const;
  /// The pointer went down on it and was not released yet.
  bool isPressed() const { return pressed_; }

  void awake() override;
  void lateUpdate() override { applyLook(); }
  void onDisable() override;
  void onPointerDown(PointerEventData&) override;
  void onPointerUp(PointerEventData&) override;

 protected:
  void applyLook();

 private:
  enum class Look { Normal, Pressed, Disabled };
  void setLook(Look l);
  Look look_ = Look::Normal;
  bool pressed_ = false;
  Color baseColor_{};
  Vec3 baseScale_{1, 1, 1};
};

/// A button: a click runs the onClick listeners, only while interactable.
class Button : public Selectable, public PointerClickHandler {
 public:
  Signal<> onClick;
  /// Runs the click as a tap would (the automation script); nothing when not interactable.
  void click();
  void onPointerClick(PointerEventData&) override { click(); }
};

}  // namespace eng
