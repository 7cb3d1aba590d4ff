/*
 * Wires the buttons and panels to the client event channel. A click dispatches the button's event,
 * the panel registered for it activates its node, and that activation runs show(), which fills the
 * text and binds the close button. Listeners are registered in awake and removed in onDestroy, so
 * a hidden node still hears the event that brings it back. Nodes and components are looked up by
 * name and type, and a missing one raises an error that names it.
 */
#include "screens/legal_panels.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "platform/privacy_policy_tool.h"
#include "platform/sdk_manager.h"
#include "screens/paragraph_text.h"

namespace {
eng::Node* named(eng::Node* root, const std::string& name) {
  eng::Node* n = root->findDeep(name);
  if (!n) throw eng::Error("panel \"" + root->name() + "\" has no node \"" + name + "\"");
  return n;
}
template <class C>
C* part(eng::Node* n) {
  C* c = n->getComponent<C>();
  if (!c) throw eng::Error("node \"" + n->name() + "\" has no " + typeid(C).name());
  return c;
}
}  // namespace

// ---- buttons

void ClientEventButton::start() {
  // A second start must not add a second listener, or one click would dispatch the event twice.
  if (bound_) return;
  bound_ = true;
  part<eng::Button>(node())->onClick.add([this] { EventManager::Instance().DispatchClientEvent(event()); });
}

void BtnSetting::awake() {
  EventManager::Instance().RegisterClientEventListener(ClientEventType::HidenSetingBtn, this);
  EventManager::Instance().RegisterClientEventListener(ClientEventType::ShowSettingBtn, this);
}

void BtnSetting::onDestroy() {
  // existing() may be null at teardown; there is then nothing to unregister from.
  if (auto* m = EventManager::existing()) {
    m->UnRegisterClientEventListener(ClientEventType::HidenSetingBtn, this);
    m->UnRegisterClientEventListener(ClientEventType::ShowSettingBtn, this);
  }
}

void BtnSetting::OnClientEventHandler(ClientEventType type, const std::vector<std::any>&) {
  if (type == ClientEventType::ShowSettingBtn) node()->setActive(true);
  if (type == ClientEventType::HidenSetingBtn) node()->setActive(false);
}

void EmailButton::start() {
  node()->setActive(visibleIn(Version::IsFenn(), Version::IsBrisk()));
  ClientEventButton::start();
}

// ---- panels

void UiCanvasPanel::awake() {
  EventManager::Instance().RegisterClientEventListener(openEvent(), this);
  part<eng::CanvasGroup>(node())->alpha = 1;
  node()->setActive(false);
}

void UiCanvasPanel::onEnable() {
  // Activations before woken() holds do not fill or bind anything.
  if (woken()) show();
}

void UiCanvasPanel::onDestroy() {
  if (auto* m = EventManager::existing()) m->UnRegisterClientEventListener(openEvent(), this);
}

void UiCanvasPanel::OnClientEventHandler(ClientEventType type, const std::vector<std::any>&) {
  if (type == openEvent()) node()->setActive(true);
}

void UiCanvasPanel::show() {
  eng::Log::info("show");
  fill();
  eng::Node* close = named(node(), closeButtonName());
  // Compares the node rather than a flag, so a replaced close button gets its own listener.
  // boundClose_ is set last: if the button is missing, the error leaves it unset and the next show
  // tries again.
  if (close == boundClose_) return;  // bound on an earlier show
  part<eng::Button>(close)->onClick.add([this] { OnClickClose(); });
  boundClose_ = close;
}

void UiCanvasPanel::OnClickClose() { node()->setActive(false); }

void UiCanvasPanel::fillText(const std::string& labelName, const std::string& text, int height) {
  eng::Node* label = named(node(), labelName);
  part<eng::Text>(label)->setText(text);
  const float h = static_cast<float>(height);
  // The width has to be set before rebuild() below, which wraps its paragraphs to the label's
  // current width.
  label->setSize({UiCanvas_PrivacyPolicy::kTextWidth, h});
  eng::Node* content = label->parent();
  if (content) content->setSize({0, h});
  // A label drawn by paragraphs knows the height its text takes: the scrolled area then ends
  // at the last line (at least a view high) instead of running on empty to the publisher's
  // height, and no line is ever cut off.
  if (auto* para = label->getComponent<ParagraphText>()) {
    const float view = content && content->parent() ? content->parent()->rectSize().y : 0;
    // With a view 600 high, a text of 450 gives 600 and a text of 900 gives 900.
    const float fitted = std::max(para->rebuild(), view);
    label->setSize({UiCanvas_PrivacyPolicy::kTextWidth, fitted});
    if (content) content->setSize({0, fitted});
  }
  if (content && content->parent())
    if (auto* scroll = content->parent()->getComponent<eng::ScrollView>()) {
      scroll->stopMovement();
      scroll->setVerticalNormalizedPosition(1);  // every opening starts at the top
    }
}

void UiCanvas_PrivacyPolicy::fill() {
  // Runs before the static text and height are read, so both are taken after the language has been
  // followed.
  PrivacyPolicyTool::followLanguage();
  fillText("UserContent_PrivacyPolicy", PrivacyPolicyTool::PrivacyPolicyContent,
           PrivacyPolicyTool::PrivacyPolicyHeight);
}

void UiCanvas_UserAgreement::fill() {
  PrivacyPolicyTool::followLanguage();
  fillText("UserContent_UserAgreement", PrivacyPolicyTool::UserAgreementContent,
           PrivacyPolicyTool::UserAgreementHeight);
}
