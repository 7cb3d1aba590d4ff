// The lobby: the coin and star totals and the sound switch at the top (the top right corner is
// the developer button's), the title, the current level and the big play button, and the row of
// round buttons to the settings, the daily sign-in, the level map, the skin store and the coin
// shop.
#include "screens/start_scene.h"

#include "content.h"
#include "data/game_data.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "engine/ui/selectable.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/music_box.h"
#include "gameplay/level_data.h"
#include "gameplay/score_box.h"
#include "platform/first_in.h"
#include "screens/endless_play.h"
#include "widgets.h"

namespace content {
namespace {

/// A round icon button with a caption under it (the text table's `captionId`; none when empty).
eng::Node* roundButton(eng::Node* parent, const std::string& name, const std::string& captionId,
                       const std::string& sprite, eng::Color fallback, const std::string& icon, eng::Vec2 at,
                       std::function<void()> onClick) {
  eng::Node* b = button(parent, name, "", {112, 112}, sprite, fallback, std::move(onClick));
  b->setLocalPosition(at.x, at.y);
  eng::Node* i = b->createChild("Icon");
  i->setSize({68, 68});
  spriteImage(i, icon, {1, 1, 1, 1})->raycastTarget = false;
  if (!captionId.empty()) {
    eng::Node* c = b->createChild("Caption");
    c->setSize({160, 44});
    c->setLocalPosition(0, -84);
    outlinedText(c, i18n::tr(captionId), 28);
  }
  return b;
}

void buildLobby(eng::Node& root) {
  eng::Node* canvas = sceneSkeleton<StartScene>(root, "StartScene");
  root.createChild("FirstIn")->addComponent<FirstIn>();  // the store login, once a run
  eng::Node* bg = canvas->createChild("Background");
  bg->stretchToParent();
  spriteImage(bg, kLobbyBackground, eng::Color::rgb255(24, 28, 52))->raycastTarget = false;

  // The player's totals at the top: coins and stars, each with its icon.
  auto total = [&](const char* name, const char* icon, int value, float x) -> eng::Text* {
    return outlinedText(iconChip(canvas, name, icon, {x, 570}), i18n::shortNumber(value), 30);
  };
  // Both follow their totals while the lobby is open (a grant from the developer panel).
  eng::Text* coins = total("Coins", "UI/Common/common_zs", GameData::coin(), -110);
  coins->node()->parent()->addComponent<DiamonBox>()->text = coins;
  eng::Text* stars = total("Stars", "UI/Common/star_full_s", GameData::stars(), 110);
  stars->node()->parent()->addComponent<StarBox>()->text = stars;

  // The sound switch at the top left.
  eng::Node* music = roundButton(canvas, "MusicBox", "", "UI/Common/btn_round_purple", eng::Color::rgb255(150, 90, 230),
                                 "UI/Common/icon_sound_on", {-292, 570}, nullptr);
  music->setLocalScale(0.8f);
  auto* box = music->addComponent<MusicBox>();
  box->sprites = {eng::Resources::trySprite("UI/Common/icon_sound_off"),
                  eng::Resources::trySprite("UI/Common/icon_sound_on")};
  box->musicBtn = music->findChildDirect("Icon")->getComponent<eng::Image>();
  music->getComponent<eng::Button>()->onClick.add([box] { box->OnMusicClick(); });

  eng::Node* logo = canvas->createChild("Logo");
  logo->setSize({220, 220});
  logo->setLocalPosition(0, 360);
  spriteImage(logo, "UI/Common/logo_mark", eng::Color::rgb255(255, 200, 80))->raycastTarget = false;

  eng::Node* title = canvas->createChild("Title");
  title->setSize({640, 120});
  title->setLocalPosition(0, 190);
  auto* t = title->addComponent<eng::Text>("", 80);
  i18n::bind(t, i18n::tr("game.title"));
  t->style().bold = true;
  t->style().outline = 3;
  t->style().outlineColor = eng::Color::rgb255(40, 20, 90);

  eng::Node* levelLabel = canvas->createChild("LevelLabel");
  levelLabel->setSize({500, 60});
  levelLabel->setLocalPosition(0, 60);
  outlinedText(levelLabel, i18n::tr("lobby.level", {{"n", level::lastPlayableUpTo(GameData::index())}}), 40)
      ->setColor(eng::Color::rgb255(180, 210, 255));

  // The row of buttons.
  eng::Node* row = canvas->createChild("LevelInfoBox");
  row->stretchToParent();
  auto* info = row->addComponent<LevelInfoBox>();

  eng::Node* play = button(row, "BtnPlay", i18n::tr("lobby.play"), {380, 124}, "UI/Common/btn_green",
                           eng::Color::rgb255(60, 190, 110), [info] { info->OnPlayClick(); });
  play->setLocalPosition(0, -110);
  info->StartBtn = play;

  struct Entry {
    const char* name;
    const char* captionId;
    const char* sprite;
    eng::Color fallback;
    const char* icon;
    void (LevelInfoBox::*action)();
  };
  const Entry entries[] = {
      {"BtnSetting", "lobby.settings", "UI/Common/btn_round_blue", eng::Color::rgb255(58, 134, 255),
       "UI/Common/icon_settings", &LevelInfoBox::OnSettingClick},
      {"BtnDaily", "lobby.daily", "UI/Common/btn_round_orange", eng::Color::rgb255(240, 150, 50),
       "UI/Common/icon_calendar", &LevelInfoBox::OnDailyClick},
      {"BtnLevel", "lobby.levels", "UI/Common/btn_round_green", eng::Color::rgb255(60, 190, 110), "UI/Common/icon_map",
       &LevelInfoBox::OnLevelClick},
      {"BtnStore", "lobby.skins", "UI/Common/btn_round_purple", eng::Color::rgb255(150, 90, 230),
       "UI/Common/icon_skins", &LevelInfoBox::OnStoreClick},
      {"BtnShop", "lobby.shop", "UI/Common/btn_round_red", eng::Color::rgb255(230, 70, 90), "UI/Common/icon_shop",
       &LevelInfoBox::OnShopClick},
  };
  // Endless play and the daily challenge, each with its record on a second line.
  modeButtons(row, {-140, -252}, {256, 100}, true, "UI/Common/btn_orange", eng::Color::rgb255(240, 150, 50));
  // Their recorded games, under the row of round buttons.
  replaysButton(row, {0, -548});

  float x = -272;
  for (const Entry& e : entries) {
    auto action = e.action;
    roundButton(row, e.name, e.captionId, e.sprite, e.fallback, e.icon, {x, -390},
                [info, action] { (info->*action)(); });
    x += 136;
  }
}

}  // namespace

void registerStartScene() { setSceneBuilder(SceneID::START, buildLobby); }

}  // namespace content
