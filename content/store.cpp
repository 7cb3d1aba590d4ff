// The ball skin store "StoreLayer" and its entry.
//
//   +-------------- ribbon: Ball skins -------------+
//   |  Watch a video to unlock a new ball skin      |
//   |  [(ball)  Classic white  Size: 14 mm [In use]] |   one entry per skin, stacked from the
//   |  [(ball)  Flame orange   Size: 14 mm [▶ Unlock]]|   top; the in-use entry has a brighter
//   |  ...                                          |   card; locked ones a video button
//   +-----------------------------------------------+
#include "content.h"
#include "engine/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "screens/store_panel.h"
#include "widgets.h"

namespace content {
namespace {

const std::string kItemPath = "Prefabs/Items/Store/StoreItem";
const eng::Color kSoft = eng::Color::rgb255(196, 208, 255);
constexpr int kSkinPictures = 6;

/// A button with an icon at its left end; the label stays the first child.
eng::Node* iconButton(eng::Node* parent, const char* name, const i18n::Words& text, const std::string& sprite,
                      eng::Color fallback, const std::string& icon, std::function<void()> onClick) {
  eng::Node* b = place(button(parent, name, text, {190, 80}, sprite, fallback, std::move(onClick)), 190, 0);
  captionBeside(b, -40);
  eng::Node* i = place(b->createChild("Icon"), -62, 2);
  i->setSize({44, 44});
  spriteImage(i, icon, {1, 1, 1, 1})->raycastTarget = false;
  return b;
}

/// An entry, 600 x 116: the ball on a disk, its name and size, and the three buttons of which
/// one shows at a time.
void buildStoreItem(eng::Node& root) {
  root.setSize({600, 116});
  root.addComponent<eng::LayoutElement>()->preferredHeight = 116;
  auto* item = root.addComponent<StoreItem>();
  eng::Node* card = root.createChild("Card");
  card->stretchToParent();
  item->card = spriteImage(card, "UI/Store/item_bg", eng::Color::rgb255(56, 60, 118));
  item->card->raycastTarget = false;
  item->cardNormal = "UI/Store/item_bg";
  item->cardUsed = "UI/Store/item_bg_used";

  eng::Node* disk = place(root.createChild("BallDisk"), -225, 0);
  disk->setSize({96, 96});
  spriteImage(disk, "UI/Common/disk_white", eng::Color(1, 1, 1, 0.12f))->setColor(eng::Color(0, 0, 0, 0.3f));
  eng::Node* ball = place(root.createChild("ImageBall"), -225, 0);
  ball->setSize({72, 72});
  item->imageBall = spriteImage(ball, "UI/Ball/ball_0_big", {1, 1, 1, 1});
  item->imageBall->raycastTarget = false;
  for (int i = 0; i < kSkinPictures; ++i) item->images.push_back("UI/Ball/ball_" + std::to_string(i) + "_big");

  item->textName = label(&root, "TextName", "", 34, {-20, 22}, {240, 48}, {1, 1, 1, 1}, eng::TextAlign::MiddleLeft);
  item->textSize = label(&root, "TextSize", "", 24, {-20, -24}, {240, 36}, kSoft, eng::TextAlign::MiddleLeft);

  item->buttonUse =
      iconButton(&root, "ButtonUse", i18n::tr("store.use"), "UI/Common/btn_blue", eng::Color::rgb255(58, 134, 255),
                 "UI/Common/icon_check", [item] { item->OnUseClick(); });
  item->gaivn = iconButton(&root, "ButtonUnlock", i18n::tr("store.unlock"), "UI/Common/btn_green",
                           eng::Color::rgb255(60, 190, 110), "UI/Common/icon_video", [item] { item->OnBuyClick(); });
  if (eng::Node* t = item->gaivn->findChildDirect("Text")) item->unlockText = t->getComponent<eng::Text>();
  if (eng::Node* i = item->gaivn->findChildDirect("Icon")) item->unlockIcon = i->getComponent<eng::Image>();
  // The in-use marker is a button that does nothing: the skin is in use already.
  item->unUse = iconButton(&root, "UnUse", i18n::tr("store.inUse"), "UI/Common/btn_grey",
                           eng::Color::rgb255(120, 124, 140), "UI/Store/in_use", nullptr);
}

void buildStoreLayer(eng::Node& root) {
  // 900 high: the ribbon stays clear of the top bars and the card ends above the labels of the
  // lobby's buttons.
  const eng::Vec2 size{660, 900};
  panelCard(root, size, i18n::tr("store.title"));
  eng::Text* tip = label(&root, "Tip", i18n::tr("store.tip"), 26, {0, 366}, {560, 44}, kSoft);

  auto* p = root.addComponent<StorePanel>();
  p->tipText = tip;
  p->itemPath = kItemPath;
  eng::Node* content = place(root.createChild("ScrollContent"), 0, -30);
  content->setSize({600, 740});
  auto* stack = content->addComponent<eng::VerticalLayoutGroup>();
  stack->spacing = 10;
  stack->childAlignment = eng::TextAlign::UpperCenter;
  p->scrollContent = content;
  eng::Node* proto = content->addChild(eng::World::get().instantiate(kItemPath));
  proto->setName("RowItemBox");
  p->rowItemBox = proto;

  cornerClose(root, "BtnClose", size, [p] { p->OnCloseClick(); });
}

}  // namespace

void registerStore() {
  auto& w = eng::World::get();
  w.registerTemplate(kItemPath, buildStoreItem);
  w.registerTemplate(PanelID::SHOP, buildStoreLayer);
}

}  // namespace content
