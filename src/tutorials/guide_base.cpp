/*
 * Gives guides their shared moves (a looping arrow, a picture bubble, a delayed close) and keeps
 * track of which guides are finished. A guide layer creates its bubble from a prefab and fills it
 * through one of two OnData forms, with or without a button. The registry keeps its records in
 * memory and the finished ids in local storage; the two meet when an array is set and when a guide
 * ends.
 */
#include "tutorials/guide_base.h"

#include <algorithm>

#include "data/game_data.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_local_storage.h"

// ---- BaseGuideLayer

void BaseGuideLayer::arrowMove(eng::Node* arrow, eng::Vec3 endPos, eng::Vec3 startPos) {
  if (!arrow) return;
  // Without this, an earlier endless loop would go on pulling the arrow along its old path.
  eng::Tween::killAll(arrow);
  arrow->setLocalPosition(startPos);
  eng::Tween::path(arrow, {endPos, startPos}, 1.0f).loops(-1);
}

void BaseGuideLayer::slide(eng::Node* arrow, float dx) {
  if (!arrow) return;
  // The start is wherever the arrow stands now: at x 100 with dx 40 it runs from 100 to 140 and
  // back.
  eng::Vec3 at = arrow->localPosition();
  arrowMove(arrow, {at.x + dx, at.y, at.z}, at);
}

GuideAlert* BaseGuideLayer::bubble(int id, std::function<void()> onButton) {
  eng::NodePtr n = gdk_game_manager::loadPrefab(GuideID::ALERT);
  auto* a = n->getComponent<GuideAlert>();
  n->setParent(box ? box : node(), true);
  if (onButton)
    a->OnData(id, std::move(onButton));
  else
    a->OnData(id);
  return a;
}

void BaseGuideLayer::destroyAfter(float delay) {
  // The guide may be closed before the time is up; the weak reference then yields nothing and the
  // timer does nothing.
  eng::NodeRef ref = node()->weak();
  gdk_runTime::setTimeOut(
      [ref] {
        if (eng::Node* n = eng::lock(ref)) n->destroy();
      },
      delay);
}

void BaseGuideLayer::close() { node()->destroy(); }

// ---- GuideAlert

std::string GuideAlert::picturePath(int id) {
  return "Textures/Guide/infoImg/" + std::to_string(id >= 1 && id <= 8 ? id : 9);
}

void GuideAlert::_OnAwake() { node()->setLocalPosition(eng::Vec3{0, 0, -100}); }

void GuideAlert::OnData(int id) {
  if (infoImg) infoImg->node()->setActive(true);
  if (btn) btn->setActive(false);
  setPicture(id);
}

void GuideAlert::OnData(int id, std::function<void()> callback) {
  if (infoImg) infoImg->node()->setActive(true);
  if (btn) btn->setActive(true);
  setPicture(id);
  onPress_ = std::move(callback);
  // The button gets one handler for the bubble's whole life, and that handler looks up onPress_ at
  // the press. Filling the bubble again therefore swaps the callback instead of adding a second
  // one.
  if (btn && !bound_) {
    if (auto* b = btn->getComponent<eng::Button>()) {
      b->onClick.add([this] {
        if (onPress_) onPress_();
      });
      // Set only once a Button was found, so a later call tries again.
      bound_ = true;
    }
  }
}

void GuideAlert::setPicture(int id) {
  if (!infoImg) return;
  const std::string path = picturePath(id);
  eng::SpritePtr s = eng::Resources::trySprite(path);
  if (!s) {
    eng::Log::warning("GuideAlert: the picture \"" + path + "\" is missing");
    return;
  }
  infoImg->setOverrideSprite(s);
  infoImg->node()->setSize({static_cast<float>(s->width()), static_cast<float>(s->height())});
}

// ---- GameGuideModule

std::optional<GameGuideModel> GameGuideModule::getGuideID2GameGuideModel(int guideID) const {
  // The caller gets a copy; changing it does not change the registry.
  for (const auto& m : gameGuideArray)
    if (m.guideID == guideID) return m;
  return std::nullopt;
}

std::optional<GameGuideModel> GameGuideModule::getIndex2GameGuideModel(int index) const {
  for (const auto& m : gameGuideArray)
    if (m.index == index) return m;
  return std::nullopt;
}

void GameGuideModule::setGameGuideModelArray(std::vector<GameGuideModel> array) {
  const std::vector<int> done = GameGuideData::guideEndList();
  // Marks are only added: a record that arrives with `end` set keeps it even if its id is not in
  // the stored list.
  for (auto& m : array)
    if (std::find(done.begin(), done.end(), m.guideID) != done.end()) m.end = true;
  gameGuideArray = std::move(array);
}

void GameGuideModule::endGuide(int guideID) {
  gdk_localStorage::transaction([&] {
    std::vector<int> done = GameGuideData::guideEndList();
    // Ending a guide again writes nothing, so each call adds an id at most once.
    if (std::find(done.begin(), done.end(), guideID) == done.end()) {
      done.push_back(guideID);
      GameGuideData::setGuideEndList(done);
    }
  });
  // Runs for a repeated id too, and marks every record that shares it.
  for (auto& m : gameGuideArray)
    if (m.guideID == guideID) m.end = true;
}

void GameGuideModule::showGuide(int guideID, const std::function<void()>&) { (void)getGuideID2GameGuideModel(guideID); }
