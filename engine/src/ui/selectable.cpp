/*
 * Shows a control as normal, pressed or disabled by tinting its graphic and scaling its node.
 * Pointer handlers record the press, applyLook picks the look from that and from interactability,
 * and setLook applies it to the saved base colour and scale.
 */
#include "engine/ui/selectable.h"

namespace eng {

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && groupsAllowInteraction(node());
}

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = node()->getComponent<Image>();
}

void Selectable::onDisable() {
  pressed_ = false;
  // Set directly, because applyLook would choose Disabled for a component that is no longer
  // active.
  setLook(Look::Normal);
}

void Selectable::onPointerDown(PointerEventData&) {
  if (!isInteractable()) return;
  pressed_ = true;
  applyLook();
}

void Selectable::onPointerUp(PointerEventData&) {
  pressed_ = false;
  applyLook();
}

void Selectable::applyLook() {
  if (!isInteractable()) pressed_ = false;
  setLook(!isInteractable() ? Look::Disabled : pressed_ ? Look::Pressed : Look::Normal);
}

void Selectable::setLook(Look l) {
  if (l == look_) return;
  Node* n = node();
  // The base values are read only when leaving Normal. Reading them in another look would save
  // tinted or scaled values and apply the effect twice.
  if (look_ == Look::Normal) {
    if (targetGraphic) baseColor_ = targetGraphic->color();
    baseScale_ = n->localScale();
  }
  if (targetGraphic)
    targetGraphic->setColor(l == Look::Pressed    ? baseColor_ * pressedTint
                            : l == Look::Disabled ? baseColor_ * disabledTint
                                                  : baseColor_);
  // A press scale of 1 leaves the node's scale alone, so a tween may own it.
  if (pressedScale != 1) {
    if (l == Look::Pressed)
      n->setLocalScale(Vec3{baseScale_.x * pressedScale, baseScale_.y * pressedScale, baseScale_.z});
    else if (look_ == Look::Pressed)
      n->setLocalScale(baseScale_);
  }
  look_ = l;
}

void Button::click() {
  if (isInteractable()) onClick.invoke("Button.onClick");
}

}  // namespace eng
