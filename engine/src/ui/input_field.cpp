/*
 * Edits a line of text at its end, with at most one field focused at a time through the shared
 * focused_ pointer. A click activates a field, and update then feeds it the frame's typed text and
 * keys until return, a press elsewhere or loss of interactability ends the edit. Changes pass
 * through the length limit before they are shown and reported.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/input.h"
#include "engine/time.h"

namespace eng {

InputField* InputField::focused_ = nullptr;

// Counts the bytes that are not UTF-8 continuation bytes, so a two-byte "é" counts as one.
size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {
// Cuts `s` to at most `limit` code points.
void cutTo(std::string& s, size_t limit) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == limit) {
        // Cuts at the first byte of the code point over the limit, so no character is split. With
        // limit 2, "aéb" is cut at byte 3 and leaves "aé".
        s.resize(i);
        return;
      }
      ++n;
    }
  }
}

void popCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) return;
  }
}
}  // namespace

InputField::~InputField() {
  if (focused_ == this) focused_ = nullptr;
}

void InputField::activate() {
  if (focused_ == this || !isInteractable()) return;
  if (focused_) focused_->deactivate();
  focused_ = this;
  refresh();
}

void InputField::deactivate() {
  if (focused_ != this) return;
  // Focus is dropped first, so refresh draws no caret and an onEndEdit listener may activate
  // another field.
  focused_ = nullptr;
  refresh();
  onEndEdit.invoke("InputField.onEndEdit", text_);
}

void InputField::set(std::string s, bool notify) {
  // A limit of zero or less means no limit.
  if (characterLimit > 0) cutTo(s, static_cast<size_t>(characterLimit));
  if (s == text_) return;
  text_ = std::move(s);
  refresh();
  if (notify) onValueChanged.invoke("InputField.onValueChanged", text_);
}

void InputField::onPointerClick(PointerEventData&) { activate(); }

void InputField::onDisable() {
  Selectable::onDisable();
  deactivate();
}

void InputField::update() {
  if (!isFocused()) return;
  if (!isInteractable()) {
    deactivate();
    return;
  }
  // A press anywhere else ends the edit.
  if (Input::pointerDownThisFrame()) {
    Node* hit = Ui::raycast(Input::pointer());
    if (!hit || !hit->isChildOf(node())) {
      deactivate();
      return;
    }
  }
  std::string s = text_ + Input::textThisFrame();
  bool done = false;
  for (const std::string& k : Input::keysThisFrame()) {
    // Backspace acts after the frame's typed text has been appended, so it removes that text
    // first.
    if (k == "backspace") popCodePoint(s);
    if (k == "return" || k == "keypad enter") done = true;
  }
  setText(std::move(s));
  if (done) deactivate();
}

void InputField::lateUpdate() {
  Selectable::lateUpdate();
  refresh();
}

void InputField::refresh() {
  bool caret = isFocused() && std::fmod(Time::unscaledTime(), 1.0) < 0.5;
  if (textComponent) textComponent->setText(caret ? text_ + "|" : text_);
  if (placeholder) placeholder->node()->setActive(text_.empty() && !isFocused());
}

}  // namespace eng
