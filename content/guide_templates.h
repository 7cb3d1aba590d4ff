#pragma once
// The guide templates: the six guides and the picture bubble, under "Prefabs/Guides/".

#include "engine/image.h"
#include "engine/node.h"

/// Registers the seven templates with the world.
void registerGuideTemplates();

namespace content {

/// What every guide has: the guide `G` on a full-screen root with its `view` and `box`. A dimmed
/// guide lays a mask over the game that keeps touches from it; an undimmed one lets every touch
/// through.
template <class G>
G* guideRoot(eng::Node& root, bool dimmed) {
  root.setSize({720, 1280});
  if (dimmed) {
    eng::Node* dim = root.createChild("Mask");
    dim->stretchToParent();
    dim->addComponent<eng::Image>()->setColor(eng::Color(0.02f, 0.03f, 0.1f, 0.75f));
  }
  auto* g = root.addComponent<G>();
  g->view = root.createChild("view");
  g->view->stretchToParent();
  g->box = root.createChild("box");
  g->box->stretchToParent();
  return g;
}

}  // namespace content
