// The settings, legal and contact panels and their buttons on small node fixtures: each panel
// opens on its own client event and closes by its named button, the legal panels fill and size
// their text, a template without its close button reports it, and the buttons raise their events.
#include "screens/legal_panels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "platform/platform_fixture.h"
#include "platform/privacy_policy_tool.h"
#include "screens/paragraph_text.h"

using eng::Node;

namespace {

// One row drives build, the event a test raises and the text of its failure messages. The open
// field also picks the component in build's switch, so a row with an event that has no case there
// gets UiCanvas_EmailPanel.
struct PanelCase {
  const char* name;
  ClientEventType open;
  const char* close;
  const char* label;  // the legal panels' text label, else null
};

// Tests take rows by index: 0 is the settings panel, 1 the privacy policy and 2 the user
// agreement. Add new rows at the end, or those indexes point at other panels.
const PanelCase kPanels[] = {
    {"UiCanvas_SettingPanel", ClientEventType::OpenSettingPanel, "CloseButton_SettingPanel", nullptr},
    {"UiCanvas_PrivacyPolicy", ClientEventType::OpenPrivacyPolicyPanel, "CloseButton_PrivacyPolicy",
     "UserContent_PrivacyPolicy"},
    {"UiCanvas_UserAgreement", ClientEventType::OpenUserAgreementPanel, "CloseButton_UserAgreement",
     "UserContent_UserAgreement"},
    {"UiCanvas_EmailPanel", ClientEventType::OpenEmailPanel, "Btn_Close_UserPanel", nullptr},
};

class LegalPanelsTest : public PlatformTest {
 protected:
  /// The panel's node as a template lays it out: canvas group, the close button somewhere
  /// below, and for a legal panel the label inside a content node.
  Node* build(const PanelCase& c, bool withClose = true) {
    Node* root = scene().createChild(c.name);
    // Starting below 1 lets a later check of alpha 1 prove that the panel itself wrote the value.
    root->addComponent<eng::CanvasGroup>()->alpha = 0.2f;
    Node* card = root->createChild("Card");
    // The button sits two levels under the root, so a lookup limited to direct children would miss
    // it.
    if (withClose) card->createChild(c.close)->addComponent<eng::Button>();
    // Tests reach the scrolling parts from the label upwards: its parent is Content and the parent
    // of that is Viewport.
    if (c.label) card->createChild("Viewport")->createChild("Content")->createChild(c.label)->addComponent<eng::Text>();
    // The panel component goes on last, when its children already exist. Callers check the hidden
    // state straight after build without running a frame, so the panel has to set itself up while
    // it is being added.
    switch (c.open) {
      case ClientEventType::OpenSettingPanel:
        root->addComponent<UiCanvas_SettingPanel>();
        break;
      case ClientEventType::OpenPrivacyPolicyPanel:
        root->addComponent<UiCanvas_PrivacyPolicy>();
        break;
      case ClientEventType::OpenUserAgreementPanel:
        root->addComponent<UiCanvas_UserAgreement>();
        break;
      default:
        root->addComponent<UiCanvas_EmailPanel>();
        break;
    }
    return root;
  }
  void raise(ClientEventType t) { EventManager::Instance().DispatchClientEvent(t); }
  // The node must carry an eng::Button, because the result of getComponent is used without a null
  // check.
  void click(Node* n) { n->getComponent<eng::Button>()->click(); }
  // Counts the log entries that are exactly "show". The count covers everything since lines was
  // last cleared, so a test that wants a figure per opening clears it first.
  int shows() const { return static_cast<int>(std::count(lines.begin(), lines.end(), "show")); }
};

}  // namespace

TEST_F(LegalPanelsTest, EachPanelStartsHiddenOpensOnItsOwnEventAndClosesByItsNamedButton) {
  std::vector<Node*> nodes;
  // The four panels are built before an event is raised, so each event goes out while the other
  // panels are listening too.
  for (const PanelCase& c : kPanels) nodes.push_back(build(c));
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_FALSE(nodes[i]->activeSelf()) << kPanels[i].name;
    EXPECT_FLOAT_EQ(nodes[i]->getComponent<eng::CanvasGroup>()->alpha, 1) << kPanels[i].name;
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    const PanelCase& c = kPanels[i];
    // Without this the count below would grow with each pass: 1, then 2, then 3.
    lines.clear();
    raise(c.open);
    // For i = 1 this expects nodes[1] active and the rest inactive, which also confirms that the
    // panel of the previous pass stayed closed.
    for (size_t j = 0; j < nodes.size(); ++j)
      EXPECT_EQ(nodes[j]->activeSelf(), i == j) << c.name << " opens only itself";
    EXPECT_EQ(shows(), 1) << c.name;
    click(nodes[i]->findDeep(c.close));
    EXPECT_FALSE(nodes[i]->activeSelf()) << c.name;
  }
  EXPECT_TRUE(errors.empty());
}

// Reopens one panel to catch click handlers or event listeners that pile up from one opening to
// the next.
TEST_F(LegalPanelsTest, OpenedAndClosedThreeTimesOneClickStillCloses) {
  Node* n = build(kPanels[1]);
  Node* close = n->findDeep(kPanels[1].close);
  for (int i = 0; i < 3; ++i) {
    raise(ClientEventType::OpenPrivacyPolicyPanel);
    EXPECT_TRUE(n->activeSelf());
    click(close);
  }
  raise(ClientEventType::OpenPrivacyPolicyPanel);
  // Three openings in the loop and one after it make 4, as lines is not cleared here. A listener
  // added twice would push the count higher.
  EXPECT_EQ(shows(), 4);
  click(close);
  EXPECT_FALSE(n->activeSelf());
}

TEST_F(LegalPanelsTest, TheLegalPanelsShowThePublishersTextAtItsHeight) {
  // The texts and heights are set before the events are raised, since the panels read them when
  // they open. The two heights differ, so a panel that took the other one's values would fail.
  PrivacyPolicyTool::PrivacyPolicyContent = "privacy text";
  PrivacyPolicyTool::PrivacyPolicyHeight = 3300;
  PrivacyPolicyTool::UserAgreementContent = "agreement text";
  PrivacyPolicyTool::UserAgreementHeight = 16100;
  struct Case {
    const PanelCase& panel;
    const char* text;
    float height;
  } cases[] = {{kPanels[1], "privacy text", 3300}, {kPanels[2], "agreement text", 16100}};
  for (const Case& c : cases) {
    Node* n = build(c.panel);
    raise(c.panel.open);
    Node* label = n->findDeep(c.panel.label);
    EXPECT_EQ(label->getComponent<eng::Text>()->text(), c.text);
    // The width is the same for both panels, while the height follows the value set for each text.
    EXPECT_FLOAT_EQ(label->rect().size.x, 524);
    EXPECT_FLOAT_EQ(label->rect().size.y, c.height);
    EXPECT_FLOAT_EQ(label->parent()->rect().size.x, 0) << "the content spans the view's width";
    EXPECT_FLOAT_EQ(label->parent()->rect().size.y, c.height);
  }
}

TEST_F(LegalPanelsTest, APanelWithoutItsCloseButtonSaysSoAndStaysShown) {
  Node* n = build(kPanels[2], false);
  PrivacyPolicyTool::UserAgreementContent = "agreement text";
  raise(ClientEventType::OpenUserAgreementPanel);
  // An ASSERT, because the next line indexes errors[0] and must not run on an empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("CloseButton_UserAgreement"), std::string::npos) << errors[0];
  EXPECT_TRUE(n->activeSelf());
  EXPECT_EQ(n->findDeep("UserContent_UserAgreement")->getComponent<eng::Text>()->text(), "agreement text")
      << "filled before the close button is looked up";
}

TEST_F(LegalPanelsTest, ADestroyedPanelNoLongerListens) {
  Node* n = build(kPanels[0]);
  // The panel is still hidden here, so it subscribes when it is built and not when it is first
  // shown.
  EXPECT_EQ(EventManager::Instance().listenerCount(ClientEventType::OpenSettingPanel), 1u);
  n->destroy();
  // The listener count is read after a frame has run, which gives the destruction time to finish.
  frames(1);
  EXPECT_EQ(EventManager::Instance().listenerCount(ClientEventType::OpenSettingPanel), 0u);
  raise(ClientEventType::OpenSettingPanel);
  EXPECT_TRUE(errors.empty());
}

TEST_F(LegalPanelsTest, ButtonsRaiseTheirEventsAndTheSettingButtonFollowsShowAndHide) {
  for (const PanelCase& c : kPanels) build(c);
  Node* row = scene().createChild("Buttons");
  // The second parameter carries nothing but a type: the null pointer is never dereferenced, and B
  // is the class it points to. The eng::Button is added first, so the tag component finds it on
  // its own node.
  auto make = [&](const char* name, auto* tag) {
    using B = std::remove_pointer_t<decltype(tag)>;
    Node* b = row->createChild(name);
    b->addComponent<eng::Button>();
    b->addComponent<B>();
    return b;
  };
  Node* setting = make("BtnSetting", static_cast<BtnSetting*>(nullptr));
  Node* privacy = make("PrivacyPolicyButton", static_cast<PrivacyPolicyButton*>(nullptr));
  Node* agreement = make("UserAgreementButton", static_cast<UserAgreementButton*>(nullptr));
  Node* email = make("EmailButton", static_cast<EmailButton*>(nullptr));
  frames(1);  // the buttons bind when they start

  struct Case {
    Node* button;
    const char* panel;
  } cases[] = {{setting, "UiCanvas_SettingPanel"},
               {privacy, "UiCanvas_PrivacyPolicy"},
               {agreement, "UiCanvas_UserAgreement"},
               {email, "UiCanvas_EmailPanel"}};
  for (const Case& c : cases) {
    click(c.button);
    Node* panel = scene().findChildDirect(c.panel);
    EXPECT_TRUE(panel->activeSelf()) << c.panel;
    // Hides the panel directly, so this test does not depend on the close buttons.
    panel->setActive(false);
  }
  EXPECT_TRUE(email->activeSelf()) << "the shipped flavour has a contact address";

  raise(ClientEventType::HidenSetingBtn);
  EXPECT_FALSE(setting->activeSelf());
  // The button is inactive at this moment, so it has to keep listening while hidden or it could
  // not come back.
  raise(ClientEventType::ShowSettingBtn);
  EXPECT_TRUE(setting->activeSelf());
  setting->destroy();
  frames(1);
  EXPECT_EQ(EventManager::Instance().listenerCount(ClientEventType::ShowSettingBtn), 0u);
}

// visibleIn takes the flavour as two flags, so the rule can be tested for flavours other than the
// one being built. Either flag alone is enough.
TEST_F(LegalPanelsTest, TheContactButtonShowsOnlyInFlavoursWithAnAddress) {
  EXPECT_TRUE(EmailButton::visibleIn(true, false));
  EXPECT_TRUE(EmailButton::visibleIn(false, true));
  EXPECT_FALSE(EmailButton::visibleIn(false, false));
}

TEST_F(LegalPanelsTest, ALongTextIsDrawnByParagraphsAndItsAreaEndsAtItsLastLine) {
  Node* n = build(kPanels[1]);
  Node* label = n->findDeep("UserContent_PrivacyPolicy");
  Node* view = label->parent()->parent();
  view->setSize({560, 300});
  // ParagraphText must be on the label before the panel opens, because the text is split up during
  // the opening.
  label->addComponent<ParagraphText>();
  // Covers a blank line, a numbered heading and a Windows line ending. The blank line gives no
  // paragraph and the carriage return is dropped, which leaves four paragraphs.
  PrivacyPolicyTool::PrivacyPolicyContent = "Title\n\n一、要点\n" + std::string(40, 'x') + "。\r\nlast line。";
  PrivacyPolicyTool::PrivacyPolicyHeight = 18100;
  raise(ClientEventType::OpenPrivacyPolicyPanel);

  auto* whole = label->getComponent<eng::Text>();
  EXPECT_EQ(whole->text(), PrivacyPolicyTool::PrivacyPolicyContent) << "the label keeps the whole text";
  EXPECT_FALSE(whole->enabled()) << "only its paragraphs are drawn";
  std::vector<std::string> texts;
  std::vector<bool> bold;
  float bottom = 0;
  for (auto& p : label->children()) {
    texts.push_back(p->getComponent<eng::Text>()->text());
    bold.push_back(p->getComponent<eng::Text>()->style().bold);
    // Positions fall below zero going down, so -y is the depth of a paragraph's top edge. Each top
    // must lie at or below the bottom of the paragraph before it, which rules out overlaps.
    EXPECT_GE(-p->localPosition().y, bottom) << texts.back();
    bottom = -p->localPosition().y + p->rectSize().y;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Title", "一、要点", std::string(40, 'x') + "。", "last line。"}));
  EXPECT_EQ(bold, (std::vector<bool>{true, true, false, false}));
  const float height = label->getComponent<ParagraphText>()->height();
  EXPECT_GE(height, bottom);
  // The content is as tall as the text or the view's 300, whichever is greater.
  EXPECT_FLOAT_EQ(label->parent()->rectSize().y, std::max(height, 300.0f))
      << "not the publisher's 18100: the scroll ends at the text";

  // A new text is laid out again at the next opening.
  click(n->findDeep("CloseButton_PrivacyPolicy"));
  PrivacyPolicyTool::PrivacyPolicyContent = "only line。";
  raise(ClientEventType::OpenPrivacyPolicyPanel);
  // Destroyed nodes stay in the child list until the frame ends, so the four old paragraphs and
  // the new one make 5 here and 1 after the next frame.
  ASSERT_EQ(label->children().size(), 1u + texts.size()) << "the old paragraphs go at the end of the frame";
  frames(1);
  ASSERT_EQ(label->children().size(), 1u);
  EXPECT_FLOAT_EQ(label->parent()->rectSize().y, 300) << "a short text still fills the view";
}
