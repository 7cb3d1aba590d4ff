// The settings card of both settings templates, built from the game's own templates: the
// stored volumes, changes that are stored at once, the privacy policy and user agreement
// panels it opens and closes, and the shipped legal texts fitting their scrolled areas.
#include "screens/setting_panel.h"

#include <gtest/gtest.h>

#include <set>

#include "content.h"
#include "engine/image.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_local_storage.h"
#include "framework/gdk_music.h"
#include "framework/gdk_scene_manager.h"
#include "platform/privacy_policy_tool.h"
#include "screens/legal_panels.h"
#include "screens/paragraph_text.h"
#include "screens/screen_fixture.h"

using eng::Node;

namespace {

// The tests reach the card the way a player does. open() shows one of the two templates, controls
// are found by node name, and results are read from gdk_localStorage, gdk_music or the node tree.
// No extra module is listed, so only the two that ScreenTest puts in its table are there. Renaming
// a row or button in a template breaks these lookups.
class SettingPanelTest : public ScreenTest<> {
 protected:
  // ScreenTest::SetUp() calls this before startUp(), so both settings templates are known by the
  // time a test asks for either.
  void beforeStart() override { content::registerSettings(); }

  /// Opens the lobby's settings panel (or the shop's settings layer) and lets it start.
  Node* open(bool fromShop) {
    // The lobby card and the shop's layer have separate ids and separate show calls. Both calls
    // return the card's own node, which lets the tests treat the two alike.
    Node* n =
        fromShop ? gdk_game_manager::showSetting(SettingID::SETTING) : gdk_game_manager::showPanel(PanelID::SETTING);
    frames(30);  // popped in
    return n;
  }
  // The row has to be a direct child of the card, while the slider may sit at any depth below the
  // row. The pointer is good only as long as the card lives.
  eng::Slider* slider(Node* card, const char* row) {
    return card->findChildDirect(row)->findDeep("Slider")->getComponent<eng::Slider>();
  }
  // Goes through the Button component rather than a handler, so the wiring from the named node to
  // its action is tested too.
  void click(Node* root, const char* name) { root->findDeep(name)->getComponent<eng::Button>()->click(); }
};

}  // namespace

TEST_F(SettingPanelTest, BothSettingsShowTheStoredVolumesAndStoreEachChangeAtOnce) {
  for (bool fromShop : {false, true}) {
    // Written anew in each pass, because the pass before leaves 0.55 and 0 in the storage.
    gdk_localStorage::setFloat("MusicVolume", 0.3f);
    gdk_localStorage::setFloat("SoundVolume", 0.8f);
    // Comes after the two writes and before the card opens, so volumes the singleton may still
    // hold from the last pass cannot stand in for the stored ones.
    gdk_music::Instance().resetForTests();
    Node* card = open(fromShop);
    EXPECT_FLOAT_EQ(slider(card, "Music")->value(), 0.3f) << fromShop;
    EXPECT_FLOAT_EQ(slider(card, "Sound")->value(), 0.8f) << fromShop;

    slider(card, "Music")->setValue(0.55f);
    slider(card, "Sound")->setValue(0.0f);
    // No frame runs and nothing closes between setValue() and these checks, so saving only on
    // close would fail here.
    EXPECT_FLOAT_EQ(gdk_localStorage::getFloat("MusicVolume"), 0.55f) << fromShop;
    EXPECT_FLOAT_EQ(gdk_localStorage::getFloat("SoundVolume"), 0.0f) << fromShop;
    EXPECT_FLOAT_EQ(gdk_music::Instance().GetMusicVolume(), 0.55f) << fromShop;
    EXPECT_FLOAT_EQ(gdk_music::Instance().GetSoundVolume(), 0.0f) << fromShop;

    // Taken while the card is certainly alive. After the frames below, even asking the raw pointer
    // for a weak reference could touch a freed node.
    const eng::NodeRef cardRef = card->weak();
    click(card, "BtnClose");
    frames(60);
    // The closed card may be gone already: look through a weak reference.
    Node* left = eng::lock(cardRef);
    // Freed, marked as destroyed and merely hidden all count as closed, so the test does not tie
    // either template to one way of closing.
    EXPECT_TRUE(!left || left->destroyed() || !left->activeInHierarchy()) << fromShop;
    Node* again = open(fromShop);
    EXPECT_FLOAT_EQ(slider(again, "Music")->value(), 0.55f) << "the next opening shows the change";
    click(again, "BtnClose");
    frames(60);
  }
}

TEST_F(SettingPanelTest, ThePrivacyPolicyAndTheUserAgreementOpenAboveTheSettingsAndClose) {
  // Set ahead of open(), so the panels find the texts whether they read them on starting or on
  // being shown.
  PrivacyPolicyTool::PrivacyPolicyContent = "privacy text";
  PrivacyPolicyTool::PrivacyPolicyHeight = 3300;
  PrivacyPolicyTool::UserAgreementContent = "agreement text";
  PrivacyPolicyTool::UserAgreementHeight = 16100;
  Node* card = open(false);
  // Both panels are part of the card's tree from the start and only inactive. Opening one means
  // activating it, and these pointers stay usable until the card itself closes.
  Node* privacy = card->findDeep("UiCanvas_PrivacyPolicy");
  Node* agreement = card->findDeep("UiCanvas_UserAgreement");
  ASSERT_TRUE(privacy && agreement);
  EXPECT_FALSE(privacy->activeSelf());
  EXPECT_FALSE(agreement->activeSelf());

  // No frames are run between a click and its check, so the panel has to switch within the click
  // itself.
  click(card, "PrivacyPolicyButton");
  EXPECT_TRUE(privacy->activeSelf());
  EXPECT_EQ(privacy->findDeep("UserContent_PrivacyPolicy")->getComponent<eng::Text>()->text(), "privacy text");
  click(privacy, "CloseButton_PrivacyPolicy");
  EXPECT_FALSE(privacy->activeSelf());

  click(card, "UserAgreementButton");
  EXPECT_TRUE(agreement->activeSelf());
  // The privacy text is read from the content node's own Text, the agreement from the child
  // Paragraph0. A text of one paragraph lands there whole.
  EXPECT_EQ(agreement->findDeep("UserContent_UserAgreement")
                ->findChildDirect("Paragraph0")
                ->getComponent<eng::Text>()
                ->text(),
            "agreement text");
  click(agreement, "CloseButton_UserAgreement");
  EXPECT_FALSE(agreement->activeSelf());
  EXPECT_TRUE(card->activeInHierarchy()) << "the settings stay open below";

  click(card, "BtnClose");
  frames(60);
  // A listener left behind would still be called for a panel that is gone the next time the event
  // is sent.
  EXPECT_EQ(EventManager::Instance().listenerCount(ClientEventType::OpenPrivacyPolicyPanel), 0u)
      << "closing the settings takes their panels along";
  EXPECT_TRUE(errors.empty());
}

TEST_F(SettingPanelTest, TheShippedLegalTextsAreReadableAndTheirAreasEndAtTheLastLine) {
  // The loaders are called through function pointers, and the card is opened anew after each so
  // that it is built with the texts just loaded.
  for (auto load : {&PrivacyPolicyTool::LoadTarnwickContent, &PrivacyPolicyTool::LoadSolvaneContent}) {
    load();
    Node* card = open(false);
    click(card, "PrivacyPolicyButton");
    click(card, "UserAgreementButton");
    for (const char* name : {"UserContent_PrivacyPolicy", "UserContent_UserAgreement"}) {
      Node* label = card->findDeep(name);
      auto* para = label->getComponent<ParagraphText>();
      ASSERT_NE(para, nullptr) << name;
      // Also keeps the loop below from passing on an empty label.
      ASSERT_GT(label->children().size(), 20u) << name << ": drawn paragraph by paragraph";
      // Lower edge of the paragraphs seen so far, measured downwards from the label's top.
      // Positions below the top are negative, hence the minus signs: a paragraph at y = -100 that
      // is 40 high sets it to 140, and the next one must start at 139.5 or further down. The half
      // unit allows for rounding.
      float bottom = 0;
      for (auto& p : label->children()) {
        auto* t = p->getComponent<eng::Text>();
        EXPECT_GE(t->style().fontSize, 24) << name << ": readable";
        EXPECT_FLOAT_EQ(p->rectSize().x, 524) << name;
        EXPECT_GE(-p->localPosition().y, bottom - 0.5f) << name << ": paragraphs do not overlap";
        bottom = -p->localPosition().y + p->rectSize().y;
      }
      // The label's parent is the area that scrolls and its grandparent the window onto it. The
      // area is as high as the text but never lower than the window: a text of 300 in a window of
      // 800 gives 800.
      const float view = label->parent()->parent()->rectSize().y;
      EXPECT_GE(label->rectSize().y, bottom) << name << ": no line is cut off";
      EXPECT_FLOAT_EQ(label->parent()->rectSize().y, std::max(para->height(), view)) << name;
    }
    click(card, "BtnClose");
    frames(60);
  }
}

TEST_F(SettingPanelTest, EveryRowShowsItsOwnIconAndFullScreenItsCorners) {
  for (bool fromShop : {false, true}) {
    Node* card = open(fromShop);
    // Made anew for each card, so the lobby and the shop may use the same pictures while the rows
    // of one card may not. insert() reports false for a path that is already in the set.
    std::set<std::string> icons;
    for (const char* row : {"Music", "Sound", "Fullscreen"}) {
      Node* r = card->findDeep(row);
      ASSERT_NE(r, nullptr) << row;
      auto* img = r->findChildDirect("Icon")->getComponent<eng::Image>();
      // Has to stop the test, since the next line goes through the sprite.
      ASSERT_TRUE(img->sprite()) << row << ": its icon is drawn";
      EXPECT_TRUE(icons.insert(img->sprite()->path()).second) << row << " shares its icon";
    }
    auto* full = card->findDeep("Fullscreen")->findChildDirect("Icon")->getComponent<eng::Image>();
    EXPECT_EQ(full->sprite()->path(), "UI/Common/icon_fullscreen") << "not the settings gear";
  }
}
