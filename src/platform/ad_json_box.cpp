/*
 * Sets the card's texts at once and its pictures later, through one coroutine per picture that
 * calls the shared `download` function and then shows or hides that picture's node.
 */
#include "platform/ad_json_box.h"

#include <memory>

#include "engine/node.h"
#include "engine/process_state.h"
#include "framework/gdk_coroutine.h"

AdJsonBox::Downloader AdJsonBox::download;

namespace {
// The url is taken by value because the coroutine outlives the caller's strings.
gdk_routine fetch(eng::NodeRef target, std::string url) {
  co_yield nullptr;  // the request takes at least one pass
  // The node may be destroyed during the yield, so it is held weakly and looked up only now.
  eng::Node* n = eng::lock(target);
  if (!n) co_return;
  auto* image = n->getComponent<eng::Image>();
  std::string error;
  // Without a downloader the sprite is null, which takes the hiding branch even though error is
  // empty.
  eng::SpritePtr sprite = AdJsonBox::download ? AdJsonBox::download(url, error) : nullptr;
  if (image && sprite && error.empty()) {
    image->setSprite(sprite);  // the whole picture, centred
    n->setActive(true);
  } else {
    n->setActive(false);
  }
}
}  // namespace

void AdJsonBox::OnShowInfo(const std::string& ti, const std::string& de, const std::string& imgpath,
                           const std::string& iconpath) {
  if (tittle) tittle->setText(ti);
  if (des) des->setText(de);
  for (auto [image, url] : {std::pair{img, imgpath}, std::pair{icon, iconpath}})
    if (image) gdk_coroutine::Instance().StartCoroutine(fetch(image->node()->weak(), url));
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"advert pictures", eng::ResetStage::Platform, eng::Lifetime::Process, [] { AdJsonBox::download = nullptr; }});
}  // namespace
