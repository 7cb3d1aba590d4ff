#include "screens/hud/prop_panel.h"

#include "data/economy.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/text_table.h"
#include "platform/sdk_manager.h"
#include "screens/hud/tool_effect.h"

PropModel PropPanelModule::GetPropInfo_Chinese(int index) {
  static const PropModel rows[] = {
      {"闪", "每块砖的数字减少三分之一再减1."}, {"增加", "本关增加10个球."},
      {"消除", "清除最下面有砖的一行."},        {"x2", "本回合每次击中算两次."},
      {"铁砖", "本回合在底部放置5个铁块挡球."},
  };
  return index >= 0 && index < 5 ? rows[index] : PropModel{};
}

PropModel PropPanelModule::GetPropInfo(int index) {
  static const PropModel rows[] = {
      {"Flash", "Every brick loses a third of its count, plus one."}, {"Add", "Ten more balls for this level."},
      {"Eliminate", "Clears the lowest row that holds bricks."},      {"x2", "Every hit counts twice this turn."},
      {"Iron brick", "Five iron blocks guard the floor this turn."},
  };
  return index >= 0 && index < 5 ? rows[index] : PropModel{};
}

void PropItem::fill(const std::string& sprite, const PropModel& m, int price) {
  if (textName) textName->setText(m.propName);
  if (textDes) textDes->setText(m.des);
  if (priceText) priceText->setText(std::to_string(price));
  if (image) {
    image->setSprite(eng::Resources::trySprite(sprite));
    if (image->sprite()) image->setNativeSize();
  }
}

void PropPanel::OnLoad() {
  if (rowItemBox) rowItemBox->setActive(true);
  if (scrollContent) {
    for (auto& c : scrollContent->children()) c->destroy();
    for (int i = 0; i < 5; ++i) {
      eng::NodePtr row = eng::World::get().instantiate(kRowPath);
      if (!row) break;
      row->setName("PropItem" + std::to_string(i));
      eng::Node* r = scrollContent->addChild(row);
      // Row i is tool 3 + i; its texts in the language shown.
      const PropModel texts = i18n::language() == i18n::Language::English ? PropPanelModule::GetPropInfo(i)
                                                                          : PropPanelModule::GetPropInfo_Chinese(i);
      if (auto* item = r->getComponent<PropItem>())
        item->fill(i < int(sp.size()) ? sp[size_t(i)] : "", texts, economy::toolPrice(3 + i));
    }
  }
  if (rowItemBox) rowItemBox->setActive(false);
}

void PropPanel::OnCloseClick() {
  hud::click();
  close();
  SDKManager::Instance().ShowBanner("0");
  SDKManager::Instance().ShowInters();
}
