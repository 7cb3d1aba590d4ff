// The skin store: what is owned, unlocking by a watched video, putting a skin in use, the
// one in-use marker, a damaged owned list, and the balls on the board changing their picture.
#include "screens/store_panel.h"

#include <gtest/gtest.h>

#include "content.h"
#include "data/game_data.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "screens/screen_fixture.h"

using eng::Node;

namespace {

// The second field is the skin's index. It equals the position in this list, and the tests rely on
// that when they pick entries by items()[index].
const std::vector<PiFuModel> kSkins = {{"经典白球", 0, 1, 0, 0}, {"烈焰橙", 1, 1, 1, 1}, {"薄荷绿", 2, 1, 1, 1},
                                       {"海洋蓝", 3, 1, 1, 2},   {"樱花粉", 4, 1, 1, 2}, {"流光金", 5, 1, 1, 3}};

// Opens the real store on a fixed set of six skins. Ownership is a stored text such as "[3,1]",
// the skin in use a stored index, and each change of skin sends BALLCHANGE, which is counted here.
// Tests read all three beside what the entries show, so that data, event and picture cannot drift
// apart.
class StorePanelTest : public ScreenTest<StorePanelModule> {
 protected:
  // Listens only once the base has started the world, so the count covers what the test itself
  // causes.
  void SetUp() override {
    ScreenTest::SetUp();
    subs.on(gp::ev::BALLCHANGE, [this] { ++changes; });
  }
  // The skins are in place before the world starts, so no code can see the store without them.
  void beforeStart() override {
    GameData::piFuArray = kSkins;
    content::registerStore();
  }
  // The listener holds a pointer to this test, so it is removed before the base takes the world
  // down.
  void TearDown() override {
    subs.clear();
    ScreenTest::TearDown();
  }
  StorePanel* open() {
    Node* n = gdk_game_manager::showPanel(PanelID::SHOP);
    frames(1);
    return n->getComponent<StorePanel>();
  }
  StorePanelModule& module() { return *GDK::ModuleManger.Module<StorePanelModule>(); }
  /// Each entry's state as the player sees it: "lock", "use" (the use button) or "IN USE".
  std::vector<std::string> looks(StorePanel* p) {
    std::vector<std::string> out;
    for (StoreItem* i : p->items()) {
      int shown = i->gaivn->activeSelf() + i->buttonUse->activeSelf() + i->unUse->activeSelf();
      EXPECT_EQ(shown, 1) << "skin " << i->ballIndex << " shows exactly one of its buttons";
      out.push_back(i->gaivn->activeSelf() ? "lock" : i->unUse->activeSelf() ? "IN USE" : "use");
    }
    return out;
  }
  // Plays the whole way of a video: the click asks for it and the result arrives through the
  // platform interface as text, "1" for watched and "0" for failed. The frame lets the entries
  // redraw.
  void unlockWith(StoreItem* item, const std::string& code) {
    item->OnBuyClick();
    VelskInterface::Instance().OnRewardVideo(code);
    frames(1);
  }

  gp::Listeners subs;
  int changes = 0;
};

}  // namespace

TEST_F(StorePanelTest, OwnershipSkinZeroAlwaysAndUnlocksAppendInOrder) {
  EXPECT_TRUE(module().haveBall(0));
  EXPECT_FALSE(module().haveBall(3));
  module().OnGavinBall(3);
  module().OnGavinBall(1);
  // New skins go to the end: 3 was unlocked before 1, and the list is not sorted.
  EXPECT_EQ(GameData::pifuballs(), "[3,1]");
  EXPECT_TRUE(module().haveBall(3));
  EXPECT_TRUE(module().haveBall(1));
  EXPECT_FALSE(module().haveBall(2));
  GameData::setPifuballs("[]");
  EXPECT_TRUE(module().haveBall(0)) << "never written, always owned";
}

TEST_F(StorePanelTest, AFreshPlayerUsesSkinZeroAndEveryOtherSkinIsLocked) {
  auto* p = open();
  ASSERT_EQ(p->items().size(), 6u);
  EXPECT_EQ(looks(p), (std::vector<std::string>{"IN USE", "lock", "lock", "lock", "lock", "lock"}));
  StoreItem* fire = p->items()[1];
  EXPECT_EQ(fire->textName->text(), "烈焰橙");
  EXPECT_EQ(fire->textSize->text(), "大小:14mm");
  EXPECT_EQ(fire->imageBall->sprite()->path(), "UI/Ball/ball_1_big");
  EXPECT_FALSE(p->rowItemBox->activeSelf());
}

TEST_F(StorePanelTest, AWatchedVideoUnlocksASkinAndPutsItInUse) {
  auto* p = open();
  StoreItem* ocean = p->items()[3];
  // After a failed video the stored list is still the empty text, not "[]", which shows that
  // nothing was written.
  unlockWith(ocean, "0");
  EXPECT_EQ(GameData::pifuballs(), "");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(looks(p)[3], "lock");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "VideoCallBack:视频播放失败"), lines.end());

  const long long commits = eng::Prefs::get().commits();
  unlockWith(ocean, "1");
  // The first result uses up the waiting request. Paying again would show as a second save, a
  // second 3 in the list or a second change event.
  VelskInterface::Instance().OnRewardVideo("1");  // a second result of the same video
  EXPECT_EQ(eng::Prefs::get().commits() - commits, 1) << "owned and in use are one saved change";
  EXPECT_EQ(GameData::pifuballs(), "[3]");
  EXPECT_EQ(GameData::useBallIndex(), 3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(looks(p), (std::vector<std::string>{"use", "lock", "lock", "IN USE", "lock", "lock"}));
  for (const char* line : {"OnBuyClick：购买事件 -- 改为看视频广告事件", "VideoCallBack:视频播放成功"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

  // Back to skin 0: the list of owned skins stays.
  p->items()[0]->OnUseClick();
  // Using an owned skin changes only the index and sends one more event, which makes two.
  EXPECT_EQ(GameData::useBallIndex(), 0);
  EXPECT_EQ(GameData::pifuballs(), "[3]");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(looks(p), (std::vector<std::string>{"IN USE", "lock", "lock", "use", "lock", "lock"}));

  // Opened again, the store shows the same.
  p->close();
  frames(20);
  EXPECT_EQ(looks(open()), (std::vector<std::string>{"IN USE", "lock", "lock", "use", "lock", "lock"}));
  // The message is built only when the check fails, so front() is never asked of an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StorePanelTest, AVideoThatEndsAfterTheStoreClosedStillUnlocksTheSkin) {
  auto* p = open();
  p->items()[2]->OnBuyClick();
  // From here on the panel and its entries may be gone, so the test reads only stored data and the
  // event count.
  p->OnCloseClick();
  frames(20);
  const long long commits = eng::Prefs::get().commits();
  VelskInterface::Instance().OnRewardVideo("1");
  EXPECT_EQ(eng::Prefs::get().commits() - commits, 1) << "owned and in use are one saved change";
  EXPECT_EQ(GameData::pifuballs(), "[2]");
  EXPECT_EQ(GameData::useBallIndex(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StorePanelTest, ASkinInUseThatNamesNoSkinMarksNoEntry) {
  // There are six skins, so 17 fits none. The store must not fall back to marking skin 0, which
  // shows "use" like any owned skin, and choosing a real one brings the marker back.
  GameData::setUseBallIndex(17);
  GameData::setPifuballs("[1]");
  auto* p = open();
  EXPECT_EQ(looks(p), (std::vector<std::string>{"use", "use", "lock", "lock", "lock", "lock"}));
  p->items()[1]->OnUseClick();
  EXPECT_EQ(looks(p), (std::vector<std::string>{"use", "IN USE", "lock", "lock", "lock", "lock"}));
}

TEST_F(StorePanelTest, ADamagedOwnedListIsOneErrorAndTheStoreGoesByWhatCanBeRead) {
  // What can still be read is kept. In the third list the text "4", the negative -1 and the
  // fraction 1.5 are dropped while 2 and 3 stay, so unlocking skin 5 writes "[2,3,5]". An object
  // is no list at all and counts as nothing owned. Skin 0 is owned in each case.
  struct Case {
    std::string stored;
    std::vector<std::string> looks;
    std::string afterUnlock;  // skin 5 unlocked
  } cases[] = {
      {"[2,", {"IN USE", "lock", "use", "lock", "lock", "lock"}, "[2,5]"},  // cut short: skin 2 stays
      {"{\"2\":true}", {"IN USE", "lock", "lock", "lock", "lock", "lock"}, "[5]"},
      {"[2,\"4\",-1,1.5,3]", {"IN USE", "lock", "use", "use", "lock", "lock"}, "[2,3,5]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Cleared before the damaged text is stored, so the count below belongs to this case alone.
    errors.clear();
    GameData::setPifuballs(c.stored);
    GameData::setUseBallIndex(0);
    GameData::setCoin(40);
    auto* p = open();
    // Six entries each ask whether they are owned, yet the damage is reported once. It must stop
    // the test, as errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << "one error, not one per entry";
    EXPECT_NE(errors[0].find("\"pifuballs\""), std::string::npos) << errors[0];
    EXPECT_EQ(looks(p), c.looks);
    EXPECT_EQ(GameData::pifuballs(), c.stored) << "opening writes nothing";
    unlockWith(p->items()[5], "1");
    // The unlock replaces the damaged text with a clean list, which is why no second error
    // follows.
    EXPECT_EQ(GameData::pifuballs(), c.afterUnlock);
    EXPECT_EQ(GameData::useBallIndex(), 5);
    EXPECT_EQ(GameData::coin(), 40) << "nothing else is touched";
    EXPECT_EQ(errors.size(), 1u);
    p->close();
    frames(20);
  }
}

// The desktop edition has no advert network: a skin is bought with coins or unlocked by the
// star total it needs (the economy table), its button says which and how many, and too few
// coins or stars say so and change nothing.
TEST_F(StorePanelTest, WithoutAnAdvertNetworkSkinsAreBoughtWithCoinsOrUnlockedByStars) {
  // Set before the store opens, because the entries choose between video, coins and stars when
  // they are filled.
  PlatformHooks::advertNetwork = [] { return false; };
  content::registerMessages();  // the toasts
  GameData::economy.skins = {{1, 300, 0}, {2, 0, 30}};
  // Each is one below what is needed, 300 coins and 30 stars, to catch a limit that is off by one.
  GameData::setCoin(299);
  GameData::setStars(29);
  auto* p = open();
  auto items = p->items();
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[1]->unlockText->text(), "300");
  EXPECT_EQ(items[1]->unlockIcon->sprite()->path(), "UI/Common/common_zs");
  EXPECT_EQ(items[2]->unlockText->text(), "30");
  EXPECT_EQ(items[2]->unlockIcon->sprite()->path(), "UI/Common/star_full_s");
  EXPECT_FALSE(items[3]->gaivn->getComponent<eng::Button>()->interactable) << "a skin the table does not sell";
  EXPECT_EQ(p->tipText->text(), "用钻石购买皮肤, 也可以收集星星解锁");

  // One coin and one star short: a toast each, nothing changes, no video is asked for.
  items[1]->OnBuyClick();
  // Both are clicked before a frame runs, so the toasts are expected in the order of the clicks.
  items[2]->OnBuyClick();
  frames(1);
  std::vector<std::string> toasts;
  if (Node* layer = gdk_messageLayer::Instance().getNode())
    for (auto& c : layer->children()) {
      std::vector<eng::Text*> texts;
      c->getComponentsInChildren<eng::Text>(texts);
      for (auto* t : texts) toasts.push_back(t->text());
    }
  EXPECT_EQ(toasts, (std::vector<std::string>{"钻石不足", "还差 1 颗星"}));
  // The host has received no request, so neither refusal fell back to a video.
  EXPECT_TRUE(host->codes().empty());
  EXPECT_EQ(GameData::coin(), 299);
  EXPECT_EQ(GameData::pifuballs(), "");
  EXPECT_EQ(looks(p), (std::vector<std::string>{"IN USE", "lock", "lock", "lock", "lock", "lock"}));

  // Exactly the price is enough, and 300 - 300 leaves 0.
  GameData::setCoin(300);
  items[1]->OnBuyClick();
  frames(1);
  EXPECT_EQ(GameData::coin(), 0);
  EXPECT_EQ(GameData::pifuballs(), "[1]");
  EXPECT_EQ(GameData::useBallIndex(), 1);
  GameData::setStars(30);
  items[2]->OnBuyClick();
  frames(1);
  EXPECT_EQ(GameData::stars(), 30) << "stars are a total reached, not spent";
  EXPECT_EQ(GameData::pifuballs(), "[1,2]");
  EXPECT_EQ(GameData::useBallIndex(), 2);
  // One event for each skin unlocked; the two refused clicks sent none.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(looks(p), (std::vector<std::string>{"use", "use", "IN USE", "lock", "lock", "lock"}));
}
