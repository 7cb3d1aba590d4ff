#pragma once
// The settings, privacy policy, user agreement and contact panels, and the buttons that open
// them. They are plain components on canvas nodes and meet only through the client event
// channel: a button raises an open event, the one panel listening for it shows itself.
//
// A panel starts hidden. Shown, it binds its close button (found by name in its own subtree);
// the close button hides it again. The two legal panels also fill their scrolled text with the
// publisher's text and size it by the publisher's height (PrivacyPolicyTool).
#include <string>

#include "engine/node.h"
#include "platform/client_events.h"

/// A button component that raises one client event on click; it binds the eng::Button of its
/// node before the node's first frame.
class ClientEventButton : public eng::Component {
 public:
  void start() override;

 protected:
  virtual ClientEventType event() const = 0;

 private:
  bool bound_ = false;
};

/// Raises OpenSettingPanel. ShowSettingBtn shows its node, HidenSetingBtn hides it.
class BtnSetting : public ClientEventButton, public IClientEventListener {
 public:
  void awake() override;
  void onDestroy() override;
  void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override;
  std::string toString() const override { return "BtnSetting"; }

 protected:
  ClientEventType event() const override { return ClientEventType::OpenSettingPanel; }
};

class PrivacyPolicyButton : public ClientEventButton {
 protected:
  ClientEventType event() const override { return ClientEventType::OpenPrivacyPolicyPanel; }
};

class UserAgreementButton : public ClientEventButton {
 protected:
  ClientEventType event() const override { return ClientEventType::OpenUserAgreementPanel; }
};

/// Raises OpenEmailPanel; shown only in the flavours that have a contact address (Fenn and
/// Brisk).
class EmailButton : public ClientEventButton {
 public:
  void start() override;
  /// Whether the flavour shows the button.
  static bool visibleIn(bool isFenn, bool isBrisk) { return isFenn || isBrisk; }

 protected:
  ClientEventType event() const override { return ClientEventType::OpenEmailPanel; }
};

/// What the four panels share: the open event, the hidden start, show() on each activation,
/// the named close button.
class UiCanvasPanel : public eng::Component, public IClientEventListener {
 public:
  /// Registers for the open event, sets the node's canvas group fully opaque and hides the
  /// node.
  void awake() override;
  /// Activation runs show().
  void onEnable() override;
  void onDestroy() override;
  void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override;

  /// Logs "show", fills the panel (the legal ones), then binds the close button. A missing
  /// node raises an error there, and the panel stays shown.
  void show();
  /// Hides the panel.
  void OnClickClose();

 protected:
  virtual ClientEventType openEvent() const = 0;
  virtual std::string closeButtonName() const = 0;
  virtual void fill() {}
  /// Sets the text label `labelName` to `text`, the label 524 wide and `height` high, and its
  /// parent (the scrolled content) `height` high across the full width of the view. A label
  /// drawn by paragraphs (ParagraphText) is sized to its text instead. The view scrolls back
  /// to the top.
  void fillText(const std::string& labelName, const std::string& text, int height);

 private:
  eng::Node* boundClose_ = nullptr;
};

class UiCanvas_SettingPanel : public UiCanvasPanel {
 public:
  std::string toString() const override { return "UiCanvas_SettingPanel"; }

 protected:
  ClientEventType openEvent() const override { return ClientEventType::OpenSettingPanel; }
  std::string closeButtonName() const override { return "CloseButton_SettingPanel"; }
};

class UiCanvas_PrivacyPolicy : public UiCanvasPanel {
 public:
  /// Width of the text label in canvas units.
  static constexpr float kTextWidth = 524;
  std::string toString() const override { return "UiCanvas_PrivacyPolicy"; }

 protected:
  ClientEventType openEvent() const override { return ClientEventType::OpenPrivacyPolicyPanel; }
  std::string closeButtonName() const override { return "CloseButton_PrivacyPolicy"; }
  void fill() override;
};

class UiCanvas_UserAgreement : public UiCanvasPanel {
 public:
  std::string toString() const override { return "UiCanvas_UserAgreement"; }

 protected:
  ClientEventType openEvent() const override { return ClientEventType::OpenUserAgreementPanel; }
  std::string closeButtonName() const override { return "CloseButton_UserAgreement"; }
  void fill() override;
};

class UiCanvas_EmailPanel : public UiCanvasPanel {
 public:
  std::string toString() const override { return "UiCanvas_EmailPanel"; }

 protected:
  ClientEventType openEvent() const override { return ClientEventType::OpenEmailPanel; }
  std::string closeButtonName() const override { return "Btn_Close_UserPanel"; }
};
