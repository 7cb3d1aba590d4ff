/*
 * Builds the props panel from the text table. OnLoad clears the list, makes one row per tool from
 * the prefab and lets PropItem::fill() set its texts, price and picture. The row index picks the
 * text keys and the picture, and also gives the tool id used for the price.
 */
#include "screens/hud/prop_panel.h"

#include "data/economy.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/text_table.h"
#include "platform/sdk_manager.h"
#include "screens/hud/tool_effect.h"

namespace {
// Index 2 with part "des" gives the key "prop.2.des".
i18n::Words propWords(int index, const char* part) { return i18n::tr("prop." + std::to_string(index) + "." + part); }
PropModel propInfo(int index, i18n::Language lang) {
  if (index < 0 || index >= PropPanelModule::kProps) return {};
  return {i18n::text(propWords(index, "name"), lang), i18n::text(propWords(index, "des"), lang)};
}
}  // namespace

PropModel PropPanelModule::GetPropInfo_Chinese(int index) { return propInfo(index, i18n::Language::Chinese); }

PropModel PropPanelModule::GetPropInfo(int index) { return propInfo(index, i18n::Language::English); }

void PropItem::fill(const std::string& sprite, int index, int price) {
  if (textName) i18n::bind(textName, propWords(index, "name"));
  if (textDes) i18n::bind(textDes, propWords(index, "des"));
  if (priceText) priceText->setText(i18n::shortNumber(price));
  if (image) {
    image->setSprite(eng::Resources::trySprite(sprite));
    // Native size comes from the sprite, so it is applied only when the picture was found.
    if (image->sprite()) image->setNativeSize();
  }
}

void PropPanel::OnLoad() {
  if (rowItemBox) rowItemBox->setActive(true);
  if (scrollContent) {
    // Old rows go first, so the list does not keep them beside the new ones.
    for (auto& c : scrollContent->children()) c->destroy();
    for (int i = 0; i < PropPanelModule::kProps; ++i) {
      eng::NodePtr row = eng::World::get().instantiate(kRowPath);
      // Every row uses the same prefab, so one failure ends the loop.
      if (!row) break;
      row->setName("PropItem" + std::to_string(i));
      eng::Node* r = scrollContent->addChild(row);
      // Row i is tool 3 + i.
      if (auto* item = r->getComponent<PropItem>())
        item->fill(i < int(sp.size()) ? sp[size_t(i)] : "", i, economy::toolPrice(3 + i));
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
