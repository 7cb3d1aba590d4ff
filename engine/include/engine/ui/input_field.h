#pragma once
// A one-line text input field (level editor names, numbers).
#include <string>

#include "engine/ui/selectable.h"

namespace eng {

/// A click focuses the field; while focused it takes the frame's typed text
/// (Input::textThisFrame), "backspace" removes the last character, "return" or a press
/// elsewhere ends the edit. Only one field is focused at a time.
class InputField : public Selectable, public PointerClickHandler {
 public:
  /// The label that shows the text (a caret is added while focused); may be null.
  Text* textComponent = nullptr;
  /// Shown while the text is empty and the field is not focused; may be null.
  Text* placeholder = nullptr;
  /// Most characters (code points) the text may hold; 0 = no limit.
  int characterLimit = 0;
  /// Runs after each change of the text by typing or setText().
  Signal<const std::string&> onValueChanged;
  /// Runs with the text when an edit ends.
  Signal<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void setText(std::string s) { set(std::move(s), true); }
  void setTextWithoutNotify(std::string s) { set(std::move(s), false); }
  bool isFocused() const { return focused_ == this; }
  /// Focuses this field (ending the edit of another one).
  void activate();
  /// Ends the edit: onEndEdit runs.
  void deactivate();
  static InputField* focused() { return focused_; }

  ~InputField() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;
  void onPointerClick(PointerEventData&) override;

 private:
  void set(std::string s, bool notify);
  void refresh();
  std::string text_;
  static InputField* focused_;
};

/// The number of UTF-8 code points in `s`.
size_t utf8Length(const std::string& s);

}  // namespace eng
