// The settings card, on both settings templates ("SettingPanel" on the panel layer, from the
// lobby; "GameSetting" on the setting layer, from the coin shop), and the three panels it
// opens: the privacy policy, the user agreement and the contact address.
//
//   +------------- 设置 (ribbon) -------------[x]+
//   |  [♪] 音乐   [=========o------]             |
//   |  [🔊] 音效   [=============o--]             |
//   |  [▣] 全屏                       [ on/off ]  |
//   |  [◍] 语言            [ 中文 ] [ English ]   |
//   |  [ 隐私政策 ]              [ 用户协议 ]      |
//   |            [ 联系我们 ]                     |
//   +--------------------------------------------+
//
// The legal panels are full-screen overlays inside the settings template, hidden until their
// button raises their open event; the text scrolls inside a clipped viewport with a scroll bar.
#include "content.h"
#include "engine/image.h"
#include "engine/ui/events.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/gdk_ids.h"
#include "screens/legal_panels.h"
#include "screens/paragraph_text.h"
#include "screens/setting_panel.h"
#include "widgets.h"

namespace content {
namespace {

const eng::Color kSoft = eng::Color::rgb255(196, 208, 255);
const eng::Color kBlue = eng::Color::rgb255(58, 134, 255);
const eng::Color kInner = eng::Color(0, 0, 0, 0.3f);

/// A row of the card: the icon and the name on the left.
eng::Node* row(eng::Node* card, const std::string& name, const std::string& icon, const i18n::Words& title, float y) {
  eng::Node* r = place(card->createChild(name), 0, y);
  r->setSize({520, 90});
  eng::Node* bg = r->createChild("Bg");
  bg->stretchToParent();
  spriteImage(bg, "UI/Common/panel_inner", kInner)->raycastTarget = false;
  picture(r, "Icon", icon, {-220, 0}, {52, 52}, {1, 1, 1, 1});
  auto* t = textLabel(r, "Name", title, 32, {-110, 0}, {120, 60});
  t->style().align = eng::TextAlign::MiddleLeft;
  return r;
}

eng::Slider* volumeSlider(eng::Node* r) {
  eng::Node* s = place(r->createChild("Slider"), 90, 0);
  s->setSize({280, 28});
  spriteImage(s, "UI/Common/bar_track", eng::Color(0, 0, 0, 0.5f));
  auto* slider = s->addComponent<eng::Slider>();
  eng::Node* fillArea = s->createChild("FillArea");
  fillArea->stretchToParent();
  eng::Node* fill = fillArea->createChild("Fill");
  fill->stretchToParent();  // the slider spans it along x to the value
  spriteImage(fill, "UI/Common/bar_fill", eng::Color::rgb255(80, 210, 120))->raycastTarget = false;
  slider->fillRect = fill;
  eng::Node* handleArea = s->createChild("HandleArea");
  handleArea->stretchToParent();
  eng::Node* handle = handleArea->createChild("Handle");
  handle->setSize({48, 48});
  spriteImage(handle, "UI/Game/slider_handle", {1, 1, 1, 1});
  slider->handleRect = handle;
  return slider;
}

eng::Toggle* onOffToggle(eng::Node* r) {
  eng::Node* t = place(r->createChild("FullscreenToggle"), 180, 0);
  t->setSize({110, 56});
  spriteImage(t, "UI/Common/toggle_off", eng::Color(0.4f, 0.4f, 0.45f, 1));
  auto* toggle = t->addComponent<eng::Toggle>();
  eng::Node* on = t->createChild("On");
  on->stretchToParent();
  spriteImage(on, "UI/Common/toggle_on", eng::Color::rgb255(80, 210, 120))->raycastTarget = false;
  toggle->graphic = on;
  return toggle;
}

/// The language row's buttons: each language's name in its own words, the one shown now lit.
void languageButtons(eng::Node* r, SettingControls* controls) {
  controls->litSprite = "UI/Common/btn_blue";
  controls->unlitSprite = "UI/Common/btn_grey";
  auto add = [&](const char* name, const char* id, float x, i18n::Language lang) {
    eng::Node* b = button(r, name, i18n::tr(id), {128, 60}, controls->unlitSprite, kBlue,
                          [controls, lang] { controls->onLanguage(lang); });
    place(b, x, 0);
    return b->getComponent<eng::Image>();
  };
  controls->chineseButton = add("LanguageChinese", "settings.language.zh", 48, i18n::Language::Chinese);
  controls->englishButton = add("LanguageEnglish", "settings.language.en", 186, i18n::Language::English);
}

/// A full-screen panel of scrolled text: a dim backdrop, a card with a title, the clipped
/// viewport with the content node (full width, top-anchored) holding the label, a scroll bar,
/// and the close button.
template <class Panel>
void textPanel(eng::Node* parent, const std::string& name, const i18n::Words& title, const std::string& labelName,
               const std::string& closeName) {
  eng::Node* root = parent->createChild(name);
  root->setSize({720, 1280});
  root->addComponent<eng::CanvasGroup>();
  eng::Node* dim = root->createChild("Dim");
  dim->stretchToParent();
  dim->addComponent<eng::Image>()->setColor(eng::Color(0, 0, 0, 0.7f));  // takes the touches below

  // Clear of the banner strip at the bottom of the screen.
  eng::Node* card = place(root->createChild("Card"), 0, 30);
  const eng::Vec2 size{640, 1060};
  panelCard(*card, size, title, false);

  eng::Node* view = place(card->createChild("Viewport"), -10, -30);
  view->setSize({560, 880});
  view->addComponent<eng::Image>()->setColor(eng::Color(0, 0, 0, 0.25f));
  view->addComponent<eng::RectMask>();
  auto* scroll = view->addComponent<eng::ScrollView>();
  scroll->horizontal = false;
  scroll->movementType = eng::ScrollView::MovementType::Elastic;

  eng::Node* contentNode = view->createChild("Content");
  contentNode->rect().anchorMin = {0, 1};
  contentNode->rect().anchorMax = {1, 1};
  contentNode->rect().pivot = {0.5f, 1};
  contentNode->setSize({0, 880});
  scroll->content = contentNode;

  eng::Node* label = contentNode->createChild(labelName);
  label->rect().anchorMin = {0.5f, 1};
  label->rect().anchorMax = {0.5f, 1};
  label->rect().pivot = {0.5f, 1};
  label->setSize({UiCanvas_PrivacyPolicy::kTextWidth, 880});
  auto* text = label->addComponent<eng::Text>("", 24);
  text->style().align = eng::TextAlign::UpperLeft;
  text->setColor(eng::Color::rgb255(230, 234, 255));
  label->addComponent<ParagraphText>();

  eng::Node* bar = place(card->createChild("Scrollbar"), 282, -30);
  bar->setSize({14, 880});
  spriteImage(bar, "UI/Common/scroll_track", eng::Color(1, 1, 1, 0.15f));
  auto* sb = bar->addComponent<eng::ScrollBar>();
  eng::Node* area = bar->createChild("SlidingArea");
  area->stretchToParent();
  eng::Node* handle = area->createChild("Handle");
  handle->stretchToParent();  // the bar spans it along y; across, it fills the track
  spriteImage(handle, "UI/Common/scroll_handle", eng::Color(1, 1, 1, 0.6f));
  sb->handleRect = handle;
  scroll->setVerticalScrollbar(sb);

  cornerClose(*card, closeName, size, nullptr);
  root->addComponent<Panel>();
}

template <class B>
eng::Node* eventButton(eng::Node* card, const std::string& name, const i18n::Words& text, float x, float y) {
  eng::Node* b = button(card, name, text, {230, 84}, "UI/Common/btn_blue", kBlue, nullptr);
  place(b, x, y);
  b->addComponent<B>();
  return b;
}

/// The card shared by both templates; `onClose` closes the view.
template <class View>
void settingsCard(eng::Node& root) {
  const eng::Vec2 size{600, 780};
  panelCard(root, size, i18n::tr("settings.title"));
  auto* view = root.addComponent<View>();
  auto* controls = root.addComponent<SettingControls>();

  controls->musicSlider = volumeSlider(row(&root, "Music", "UI/Common/icon_music_on", i18n::tr("settings.music"), 280));
  controls->soundSlider = volumeSlider(row(&root, "Sound", "UI/Common/icon_sound_on", i18n::tr("settings.sound"), 170));
  controls->fullscreenToggle =
      onOffToggle(row(&root, "Fullscreen", "UI/Common/icon_fullscreen", i18n::tr("settings.fullscreen"), 60));
  languageButtons(row(&root, "Language", "UI/Common/icon_language", i18n::tr("settings.language"), -50), controls);

  textLabel(&root, "LegalTitle", i18n::tr("settings.legal"), 26, {0, -140}, {400, 40}, kSoft);
  eventButton<PrivacyPolicyButton>(&root, "PrivacyPolicyButton", i18n::tr("settings.privacy"), -130, -210);
  eventButton<UserAgreementButton>(&root, "UserAgreementButton", i18n::tr("settings.agreement"), 130, -210);
  // No contact address is published for this edition, so the card has no contact row (the
  // e-mail button and its panel stay in platform/legal_panels for an edition that has one).
  cornerClose(root, "BtnClose", size, [view] { view->onCloseClick(); });

  // Above the card: the panels its buttons open.
  textPanel<UiCanvas_PrivacyPolicy>(&root, "UiCanvas_PrivacyPolicy", i18n::tr("settings.privacy"),
                                    "UserContent_PrivacyPolicy", "CloseButton_PrivacyPolicy");
  textPanel<UiCanvas_UserAgreement>(&root, "UiCanvas_UserAgreement", i18n::tr("settings.agreement"),
                                    "UserContent_UserAgreement", "CloseButton_UserAgreement");
}

}  // namespace

void registerSettings() {
  auto& w = eng::World::get();
  w.registerTemplate(PanelID::SETTING, [](eng::Node& root) { settingsCard<SettingPanel>(root); });
  w.registerTemplate(SettingID::SETTING, [](eng::Node& root) { settingsCard<GameSetting>(root); });
}

}  // namespace content
