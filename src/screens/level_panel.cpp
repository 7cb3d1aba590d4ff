/*
 * Builds the level map and handles taps on it. OnStart writes the totals, checks once that the
 * star record can be read, then makes one entry per level, places it with cellPosition and fills
 * it through OnData. Each entry derives its state from the stored progress and keeps it for
 * OnClick, which either explains the lock or stores the chosen level and loads the game scene. The
 * scrollbar is moved last, once the content has its final height.
 */
#include "screens/level_panel.h"

#include <algorithm>

#include "data/game_data.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/text_table.h"
#include "gameplay/endless.h"
#include "gameplay/gp_modules.h"
#include "gameplay/level_data.h"
#include "screens/level_scene_module.h"
#include "screens/screen_links.h"

namespace {
const std::string kWho = "LevelPanel";
}

// ---- LevelItem

void LevelItem::OnData(int level) {
  level_ = level;
  if (textIndex) textIndex->setText(std::to_string(level));
  if (caihong) caihong->setActive(LevelSceneModule::isColorLevel(level));
  if (lockicon) lockicon->setActive(false);

  const int index = GameData::index();
  playable_ = level::exists(level);
  // With progress at 12, level 11 is passed, 12 is current and 13 is locked.
  state_ = level > index ? State::Locked : level == index ? State::Current : State::Passed;
  if (!playable_) state_ = State::Locked;

  // The state doubles as the index into bgsp, so the order of the State enum must match the order
  // of the pictures.
  if (bg && bgsp[static_cast<size_t>(state_)]) bg->setSprite(bgsp[static_cast<size_t>(state_)]);
  switch (state_) {
    case State::Locked:
      for (eng::Image* s : stars)
        if (s) s->node()->setActive(false);
      if (lockicon) lockicon->setActive(true);
      break;
    case State::Current:
      for (eng::Image* s : stars) {
        if (!s) continue;
        s->setSprite(starssp[0]);
        s->node()->setActive(true);
      }
      break;
    case State::Passed: {
      const int best = readStars ? gp::module<LevelSceneModule>().GetLevelStars(level) : 0;
      for (int i = 0; i < 3; ++i) {
        eng::Image* s = stars[static_cast<size_t>(i)];
        if (!s) continue;
        s->node()->setActive(true);
        // With a best of 2, images 0 and 1 are full and image 2 is empty and faded.
        if (i < best) {
          s->setSprite(starssp[1]);
          // Restores full opacity, since an earlier fill may have faded this image.
          s->setColor({1, 1, 1, 1});
        } else {
          s->setSprite(starssp[0]);
          s->setColor(eng::Color(1, 1, 1, kFadedAlpha / 255.0f));
        }
      }
      break;
    }
  }

  // The missing button marks the first fill; adding the listener on each OnData would run OnClick
  // several times per tap.
  if (!node()->getComponent<eng::Button>()) node()->addComponent<eng::Button>()->onClick.add([this] { OnClick(); });
}

void LevelItem::OnClick() {
  screens::click();
  if (state_ == State::Locked) {
    // Unlocked by the progress but not shipped: an empty board would count as a free win.
    gdk_game_manager::message(i18n::tr(level_ <= GameData::index() ? "toast.moreLevels" : "toast.locked"));
    return;
  }
  GameData::setSelectIndex(level_);
  gdk_game_manager::loadScene(SceneID::PLAY);
}

// ---- LevelPanel

std::optional<float> LevelPanel::jumpValue(int index) {
  if (index < 20) return std::nullopt;
  // Level 50 gives 100 / 4 = 25 rows and a bar value of 25 / 37, about 0.68; level 150 gives 0,
  // the bottom.
  const int rows = (150 - index) / 4;  // whole rows below the current level's
  return static_cast<float>(rows) / 37.0f;
}

eng::Vec2 LevelPanel::cellPosition(int level) {
  // Level 6 has i = 5, so column 1 and row 1: x = (1 - 1.5) * 160 = -80 and y = -(24 + 176 * 1.5)
  // = -288.
  const int i = level - 1;
  const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kCellWidth;
  const float y = -(kPadding + kCellHeight * (static_cast<float>(i / kColumns) + 0.5f));
  return {x, y};
}

float LevelPanel::contentHeight(int count) {
  // Rounds up so a partly filled last row gets its full height: 150 entries need 38 rows, 6736
  // units with the padding.
  const int rows = (count + kColumns - 1) / kColumns;
  return 2 * kPadding + kCellHeight * static_cast<float>(rows);
}

void LevelPanel::OnStart() {
  endless::clear();  // the map plays levels
  if (starsText) starsText->setText(i18n::shortNumber(GameData::stars()));
  if (zuanshiText) zuanshiText->setText(i18n::shortNumber(GameData::coin()));

  bool starsReadable = true;
  try {
    // Called only to find out whether the record can be read; the result is dropped and the
    // outcome passed to every entry.
    GameData::levelNoteList();
  } catch (const std::exception& e) {
    eng::Log::error(kWho + ": " + e.what());
    starsReadable = false;
  }

  if (rowItemBox) rowItemBox->setActive(true);
  const int count = gp::module<LevelPanelModule>().GetAllLevelsNum();
  if (scrollContent) {
    for (auto& c : scrollContent->children()) c->destroy();
    scrollContent->setSize({kColumns * kCellWidth, contentHeight(count)});
    for (int level = 1; level <= count; ++level) {
      eng::NodePtr copy = eng::World::get().instantiate(rowItemPath);
      copy->setActive(true);
      eng::Node* n = scrollContent->addChild(std::move(copy));
      n->setName("Level" + std::to_string(level));
      // Anchored at the content's top centre, the origin that cellPosition counts from.
      n->rect().anchorMin = n->rect().anchorMax = {0.5f, 1};
      const eng::Vec2 at = cellPosition(level);
      n->setLocalPosition(at.x, at.y);
      if (auto* item = n->getComponent<LevelItem>()) {
        // Must be set before OnData, which reads it for passed levels.
        item->readStars = starsReadable;
        item->OnData(level);
      }
    }
  }
  if (rowItemBox) rowItemBox->setActive(false);
  // The handle's length follows the list at once, not a frame late filling the whole track.
  if (sbar)
    if (auto* view = scrollContent ? scrollContent->parent()->getComponent<eng::ScrollView>() : nullptr)
      view->refreshBars();

  if (auto p = jumpValue(GameData::index()); p && sbar) {
    eng::ScrollBar* bar = sbar;
    // Start and end are equal, so the tween does not slide the bar: it keeps writing the same
    // value for its whole duration.
    eng::Tween::value(*p, *p, 0.1f, [bar](float v) { bar->setValue(v); }).ease(eng::EaseKind::InElastic).bind(this);
  }
}

void LevelPanel::OnBackClick() {
  screens::click();
  gdk_game_manager::blackScene();
  screens::bannerAndInters();
}

void LevelPanel::OnStoreClick() {
  screens::click();
  // When the panel cannot be shown, the banner and interstitial are skipped too.
  if (!screens::showPanelIfBuilt(PanelID::SHOP, kWho)) return;
  screens::bannerAndInters();
}

void LevelPanel::OnAchieveClick() {
  screens::click();
  screens::showPanelIfBuilt(PanelID::ACHIEVE, kWho);
}
