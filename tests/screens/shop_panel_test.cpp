// The coin shop built from the game's own templates on a headless lobby: the "shopad" switch,
// the list entries and their tags, the daily video offer with its five videos a day, video
// errors and cancels, the new-day reset, and the panel's buttons.
#include "screens/shop_panel.h"

#include <gtest/gtest.h>

#include "content.h"
#include "data/game_data.h"
#include "engine/clock.h"
#include "engine/prefs.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_local_storage.h"
#include "framework/gdk_scene_manager.h"
#include "screens/screen_fixture.h"

using eng::Node;

namespace {

// A bare settings layer registered under the real id. The shop's settings button can then be
// tested without the settings templates, and the layer is recognised by this component type.
struct PlainSetting : gdk_base_setting_layer {};

// Builds one shop record. The defaults describe a plain entry: an addScale of "0" gives no bonus
// text, and with addType 0 as well the entry shows neither of its two tags.
GameShopModel rec(int shopID, int itype, int coin, std::string addScale = "0", int addType = 0,
                  std::string icon = "shop_video") {
  GameShopModel m;
  m.shopID = shopID;
  m.itype = itype;
  m.coin = coin;
  m.addScale = std::move(addScale);
  m.addType = addType;
  m.iconName = std::move(icon);
  return m;
}

// How the fake advert answers. The first three answer at once, inside the call; Never keeps the
// success callback so that a test can run it later.
enum class Video { Watched, Error, Cancel, Never };

// Runs the real panel and module with two hooks of the module replaced: the switch for the video
// offers and the advert player. A test sets the switch, the answer, the coins and the date, opens
// the shop, clicks, and then reads GameData and the labels. What it sets has to be in place before
// open(), because the panel fills itself when it is shown.
class ShopPanelTest : public ScreenTest<ShopPanelModule> {
 protected:
  // The settings id gets the bare layer here, before the world starts, as the shop's own templates
  // do.
  void beforeStart() override {
    content::registerShop();
    eng::World::get().registerTemplate(SettingID::SETTING, [](Node& root) { root.addComponent<PlainSetting>(); });
  }
  // The base comes first: it fills the module table, and module() has nothing to return before
  // that.
  void SetUp() override {
    ScreenTest::SetUp();

    // Reads the field at each call, so a test can change shopAd after SetUp() as long as it does
    // so before opening the shop.
    module().shopAdOpen = [this] { return shopAd; };
    // Stands in for the advert player. Except for Never, the callback has run by the time this
    // returns, so tests can check coins directly after onClick() without running frames.
    module().playAdvert = [this](const std::string& id, const std::string& type, std::function<void()> done,
                                 std::function<void()> error, std::function<void()> cancel) {
      adverts.push_back(id + "/" + type);
      switch (answer) {
        case Video::Watched:
          done();
          break;
        case Video::Error:
          error();
          break;
        case Video::Cancel:
          cancel();
          break;
        case Video::Never:
          // Only the success callback is kept, and it may outlive the panel that asked for the
          // video.
          pending = std::move(done);
          break;
      }
    };
    // The first record, itype 3, is the daily offer of 50 coins. The two with itype 1 and shop id
    // 900 become the list entries, in this order: 60 coins without tags, then 200 coins with both.
    // Shop ids 101 and 102 must not show up, although 101 has the list's itype.
    GameData::gameShopArray = {rec(900, 3, 50, "0", 1, "shop_coin_2"), rec(900, 1, 60),
                               rec(900, 1, 200, "0.2", 1, "shop_coin_3"), rec(101, 1, 300), rec(102, 2, 800)};
  }

  ShopPanelModule& module() { return *GDK::ModuleManger.Module<ShopPanelModule>(); }
  ShopPanel* open() {
    Node* n = gdk_game_manager::showPanel(PanelID::DIAMONDSHOP);
    frames(1);
    return n->getComponent<ShopPanel>();
  }
  // Rebuilding the list can leave old entries among the children, marked as destroyed, and these
  // must not be counted. Children that are no shop entries are passed over.
  std::vector<ShopPanelItem*> entries(ShopPanel* p) {
    std::vector<ShopPanelItem*> out;
    for (auto& c : p->content->children())
      if (!c->destroyed())
        if (auto* it = c->getComponent<ShopPanelItem>()) out.push_back(it);
    return out;
  }
  // Asks for the whole chain of parents, so a node inside a hidden box counts as hidden even if it
  // is active itself.
  bool shown(Node* n) { return n->activeInHierarchy(); }
  // Looks in the panel layer rather than at a kept pointer, which may be dangling once the shop
  // has closed.
  bool panelOpen() {
    if (Node* layer = gdk_panelLayer::Instance().getNode())
      for (auto& c : layer->children())
        if (!c->destroyed() && c->getComponent<ShopPanel>()) return true;
    return false;
  }
  // Compares whole lines, so a message with anything added to it does not match.
  bool logged(const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

  bool shopAd = true;
  Video answer = Video::Watched;
  std::function<void()> pending;
  std::vector<std::string> adverts;
};

}  // namespace

// With the video offers off (as in this build) the shop is no empty card: the balance, the free
// coins of the day, what coins buy (by the economy table) and where coins come from.
TEST_F(ShopPanelTest, WithTheSwitchOffTheShopGivesTheDaysFreeCoinsAndSaysWhatCoinsBuy) {
  shopAd = false;
  // A fixed date makes "today" and "tomorrow" certain, since the gift is given once per day.
  eng::Clock::setToday({2027, 1, 4});
  GameData::setCoin(1234);
  // Each row is a skin, its price in coins and the stars it needs. Skin 1 costs 300 coins, which
  // is where the 300 in the text below comes from; skin 2 takes 30 stars, hence the words about
  // stars.
  GameData::economy.skins = {{1, 300, 0}, {2, 0, 30}};
  ShopPanel* p = open();
  EXPECT_EQ(p->coinText->text(), "1234");
  EXPECT_TRUE(entries(p).empty());
  EXPECT_FALSE(shown(p->adItem->node()));
  EXPECT_TRUE(shown(p->emptyTip));
  ASSERT_TRUE(shown(p->freeItem->node()));
  EXPECT_EQ(p->freeItem->coinText->text(), "+30");
  EXPECT_EQ(p->usesText->text(),
            "钻石可以买:\n道具 100-150 钻石一次\n复活 150 钻石起\n皮肤 300 钻石起, 有的用星星解锁");

  p->freeItem->btn->click();
  frames(1);
  EXPECT_EQ(GameData::coin(), 1264);
  EXPECT_EQ(p->coinText->text(), "1264");
  EXPECT_FALSE(p->freeItem->btn->interactable);
  EXPECT_EQ(p->freeItem->btnText->text(), "明天再来");
  // Calling the handler passes by the disabled button, so the handler must refuse by itself. The
  // balance stays at 1234 + 30 = 1264.
  p->freeItem->onClick();  // once a day, however it is asked
  EXPECT_EQ(GameData::coin(), 1264);
  EXPECT_TRUE(adverts.empty()) << "no video";

  // Another day, another free gift.
  p->close();
  frames(20);
  // The date changed while the shop was closed; opening it is what makes the gift available again,
  // and 1264 + 30 gives 1294.
  eng::Clock::setToday({2027, 1, 5});
  p = open();
  EXPECT_TRUE(p->freeItem->btn->interactable);
  p->freeItem->btn->click();
  EXPECT_EQ(GameData::coin(), 1294);
}

TEST_F(ShopPanelTest, WithTheSwitchOnTheVideoRecordsBecomeEntriesWithTheirTags) {
  GameData::setCoin(7);
  ShopPanel* p = open();
  EXPECT_TRUE(shown(p->adItem->node()));
  EXPECT_FALSE(shown(p->emptyTip));
  auto list = entries(p);
  ASSERT_EQ(list.size(), 2u) << "only list records (itype 1) with shop id 900";
  EXPECT_EQ(list[0]->info->text(), "60");
  EXPECT_EQ(list[1]->info->text(), "200");
  // The first entry has the default addScale and addType and so no tag; the second has "0.2" and 1
  // and shows both.
  EXPECT_FALSE(shown(list[0]->addIcon01));
  EXPECT_FALSE(shown(list[0]->addIcon02));
  EXPECT_TRUE(shown(list[1]->addIcon01));
  ASSERT_TRUE(shown(list[1]->addIcon02));
  EXPECT_EQ(list[1]->addIcon02->findChildDirect("Text")->getComponent<eng::Text>()->text(), "+20%");
  for (auto* e : list) {
    EXPECT_EQ(e->MoneyText->text(), "");
    EXPECT_TRUE(shown(e->iconInfoIcon01));
    EXPECT_FALSE(shown(e->iconInfoIcon02));
    EXPECT_TRUE(shown(e->adBtnBG));
  }
  // The record holds only the picture's name; the shop looks for it under UI/Shop/.
  EXPECT_EQ(list[1]->iconImage->sprite(), eng::Resources::trySprite("UI/Shop/shop_coin_3"));

  // Opening again rebuilds the list rather than adding to it.
  p->close();
  frames(1);
  EXPECT_EQ(entries(open()).size(), 2u);
}

// The text is a fraction turned into a percentage, with a decimal where needed: 0.125 gives
// +12.5%. Zero, negative and empty values are valid ways to say "no bonus" and stay silent. Text
// that is not wholly a number, such as "0.2x", is an error, and so is "nan", although common
// number parsers accept it.
TEST_F(ShopPanelTest, BonusTagTexts) {
  struct Case {
    const char* addScale;
    const char* tag;
    bool error;
  } cases[] = {
      {"0.2", "+20%", false}, {"0.25", "+25%", false}, {"1", "+100%", false}, {"0.125", "+12.5%", false},
      {"0", "", false},       {"-0.1", "", false},     {"", "", false},       {"lots", "", true},
      {"0.2x", "", true},     {"nan", "", true},
  };
  for (const Case& c : cases) {
    errors.clear();
    EXPECT_EQ(ShopPanelItem::bonusText(c.addScale), c.tag) << c.addScale;
    EXPECT_EQ(errors.size(), c.error ? 1u : 0u) << c.addScale;
  }
}

TEST_F(ShopPanelTest, TheFifthDailyVideoAddsItsCoinsAndLeavesTheOfferForTheNextDay) {
  GameData::setCoin(100);
  GameData::setDayLookAd(4);
  // The count is valid only together with its day. Without today's date beside it, opening the
  // shop would take the 4 for an older day's count and start again from 0.
  gdk_localStorage::setString("dayLookAdDay", ShopPanelModule::today());
  ShopPanel* p = open();
  ShopAdItem* ad = p->adItem;
  EXPECT_TRUE(ad->btn->interactable);
  EXPECT_TRUE(shown(ad->adBtnBG));
  EXPECT_EQ(ad->MoneyText->text(), "");

  // Taken after opening, so that a save made by the opening itself is not counted.
  const long long commits = eng::Prefs::get().commits();
  ad->onClick();
  EXPECT_EQ(adverts, std::vector<std::string>{Advans::SHOPPLAY + "/4"});
  EXPECT_EQ(GameData::coin(), 150);
  EXPECT_EQ(GameData::dayLookAd(), 5);
  EXPECT_EQ(eng::Prefs::get().commits() - commits, 1) << "the coins and the count are one saved change";
  EXPECT_TRUE(logged("视频完成"));
  EXPECT_EQ(ad->MoneyText->text(), i18n::text(i18n::tr("shop.nextDay")));
  EXPECT_FALSE(ad->btn->interactable);
  EXPECT_FALSE(shown(ad->adBtnBG));

  // The button is disabled by now, so this checks that the handler keeps the limit too.
  ad->onClick();
  EXPECT_EQ(adverts.size(), 1u) << "no sixth video";
  EXPECT_EQ(GameData::coin(), 150);

  // Opened again the same day, the offer still waits for tomorrow.
  p->close();
  frames(1);
  EXPECT_EQ(open()->adItem->MoneyText->text(), i18n::text(i18n::tr("shop.nextDay")));
}

TEST_F(ShopPanelTest, AListEntryGrantsItsCoinsWithoutCountingTowardsTheDailyOffer) {
  GameData::setCoin(0);
  ShopPanel* p = open();
  auto list = entries(p);
  ASSERT_EQ(list.size(), 2u);
  list[1]->onClick();
  // Exactly the record's coins: the "+20%" tag is not added on top, which would give 240.
  EXPECT_EQ(GameData::coin(), 200);
  EXPECT_EQ(module().GetLookAdCount(), 0);
}

TEST_F(ShopPanelTest, AFailedOrCancelledVideoGrantsNothing) {
  struct Case {
    Video answer;
    const char* log;
  } cases[] = {{Video::Error, "广告遇到其它类型错误失败"}, {Video::Cancel, "视频取消"}};
  for (const Case& c : cases) {
    answer = c.answer;
    lines.clear();
    GameData::setCoin(10);
    // Set to 2 with today's date in each pass, so a counted video would show as 3 and a wrongly
    // started new day as 0.
    GameData::setDayLookAd(2);
    gdk_localStorage::setString("dayLookAdDay", ShopPanelModule::today());
    ShopPanel* p = open();
    // Both kinds of entry are tried, as the daily offer and the list each have their own click to
    // get wrong.
    p->adItem->onClick();
    entries(p)[0]->onClick();
    EXPECT_EQ(GameData::coin(), 10) << c.log;
    EXPECT_EQ(GameData::dayLookAd(), 2) << c.log;
    EXPECT_TRUE(logged(c.log));
    EXPECT_TRUE(p->adItem->btn->interactable) << "the offer may be tried again";
    p->close();
    frames(1);
  }
}

TEST_F(ShopPanelTest, OnlyVideoRecordsPlayAVideo) {
  // Made without a node or labels, so setData() and onClick() have to cope with those unset. The
  // record keeps the daily offer's itype 3 and differs in its shop id, 901 instead of 900.
  ShopAdItem item;
  item.setData(rec(901, 3, 120));
  GameData::setCoin(0);
  item.onClick();
  EXPECT_TRUE(adverts.empty());
  EXPECT_EQ(GameData::coin(), 0);
}

TEST_F(ShopPanelTest, AVideoStillPlayingIsCountedOnceAndEvenAfterThePanelCloses) {
  answer = Video::Never;
  GameData::setCoin(0);
  ShopPanel* p = open();
  p->adItem->onClick();
  EXPECT_FALSE(p->adItem->btn->interactable) << "waits for the video";
  // The first video has not answered yet. A second click must not start another, or one offer
  // could pay twice.
  p->adItem->onClick();
  EXPECT_EQ(adverts.size(), 1u);

  // The panel goes while the video is still running. The callback must therefore pay through the
  // data alone and not rely on the offer's node or labels.
  p->onCloseClick();
  frames(1);
  ASSERT_TRUE(pending);
  pending();
  EXPECT_EQ(GameData::coin(), 50);
  EXPECT_EQ(GameData::dayLookAd(), 1);
}

TEST_F(ShopPanelTest, TheCounterStartsAgainOnTheFirstOpeningOfANewDay) {
  eng::Clock::setToday({2026, 12, 31});
  // Counted through the module, which stores the day along with the count; that is why the opening
  // below still finds 5 for the same day.
  for (int i = 0; i < 5; ++i) module().AddLookAdCount();
  ShopPanel* before = open();
  EXPECT_EQ(before->adItem->MoneyText->text(), i18n::text(i18n::tr("shop.nextDay")));
  before->close();
  frames(60);

  eng::Clock::setToday({2027, 1, 1});
  // Reads the stored number directly. Asking module().GetLookAdCount() would itself notice the new
  // day and set the count back.
  EXPECT_EQ(GameData::dayLookAd(), 5) << "nothing changes before the shop looks";
  const long long commits = eng::Prefs::get().commits();
  ShopPanel* p = open();
  EXPECT_EQ(eng::Prefs::get().commits() - commits, 1) << "the count and its day are one saved change";
  EXPECT_EQ(p->adItem->MoneyText->text(), "");
  EXPECT_TRUE(p->adItem->btn->interactable);
  EXPECT_EQ(GameData::dayLookAd(), 0);
  EXPECT_EQ(gdk_localStorage::getString("dayLookAdDay"), "2027-01-01");

  module().AddLookAdCount();
  EXPECT_EQ(module().GetLookAdCount(), 1) << "the same day keeps counting";
  // A clock set back a day is another day as well: the count starts again, never goes stale.
  eng::Clock::setToday({2026, 12, 31});
  // The stored day is compared for being different, not for being earlier: 2027-01-01 is stored,
  // the clock says 2026-12-31, and the count of 1 is dropped.
  EXPECT_EQ(module().GetLookAdCount(), 0);
}

TEST_F(ShopPanelTest, CloseAndBackRunTheCallbackOnceAfterClosingAndSettingsOpensTheSettingLayer) {
  for (bool back : {false, true}) {
    ShopPanel* p = open();
    int calls = 0;
    // The callback holds a reference to the local counter, so the closing has to finish within
    // this pass. Each way of closing is called twice, as a player tapping twice would, and must
    // still report once.
    p->OnData([&] { ++calls; });
    if (back) {
      p->onBackClick();
      p->onBackClick();
    } else {
      p->onCloseClick();
      p->onCloseClick();
    }
    frames(60);  // the card shrinks away first
    EXPECT_EQ(calls, 1) << back;
    EXPECT_FALSE(panelOpen()) << back;
  }
  ShopPanel* p = open();
  p->onSettingClick();
  frames(1);
  Node* layer = gdk_settingLayer::Instance().getNode();
  ASSERT_NE(layer, nullptr);
  bool setting = false;
  for (auto& c : layer->children()) setting |= !c->destroyed() && c->getComponent<PlainSetting>();
  EXPECT_TRUE(setting);
  EXPECT_TRUE(panelOpen()) << "the shop stays under the settings";
}
