#include "screens/hud/prop_panel.h"

#include "engine/resources.h"
#include "engine/world.h"
#include "platform/sdk_manager.h"
#include "screens/hud/tool_effect.h"

PropModel PropPanelModule::GetPropInfo_Chinese(int index) {
  static const PropModel rows[] = {
      {"闪", "降低所有砖块20%的耐用性."}, {"增加", "增加10个球."},        {"消除", "消除底部一排砖."},
      {"x2", "球造成的伤害x2."},          {"铁砖", "在底部放置5个铁砖."},
  };
  return index >= 0 && index < 5 ? rows[index] : PropModel{};
}

PropModel PropPanelModule::GetPropInfo(int index) {
  static const PropModel rows[] = {
      {"Flash", "Reduce the durability of all bricks by 20 points."},
      {"Add", "In this level , add 10 balls."},
      {"Eliminate", "Eliminate the bottom row of bricks."},
      {"x2", "In this turn ,the ball deals damage x2."},
      {"Iron brick", "In this turn ,set 5 iron blocks at the bottom."},
  };
  return index >= 0 && index < 5 ? rows[index] : PropModel{};
}

void PropItem::fill(const std::string& sprite, const PropModel& m) {
  if (textName) textName->setText(m.propName);
  if (textDes) textDes->setText(m.des);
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
      if (auto* item = r->getComponent<PropItem>())
        item->fill(i < int(sp.size()) ? sp[size_t(i)] : "", PropPanelModule::GetPropInfo_Chinese(i));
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
