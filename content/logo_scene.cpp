// The logo scene: title, a progress bar while the tables load.
#include "data/logo_scene.h"

#include "content.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/slider.h"
#include "framework/gdk_ids.h"
#include "widgets.h"

namespace content {

void registerLogoScene() {
  setSceneBuilder(SceneID::LOGO, [](eng::Node& root) {
    eng::Node* r = root.createChild("LogoScene");
    auto* logo = r->addComponent<LogoScene>();
    eng::Node* canvas = root.createChild("Canvas");
    canvas->setSize({720, 1280});

    eng::Node* bg = canvas->createChild("Background");
    bg->stretchToParent();
    spriteImage(bg, "UI/d1", eng::Color::rgb255(24, 28, 52));
    // The lobby's background is the one large picture the lobby waits for: it decodes and
    // goes to the graphics card while the bar fills, once the first frame is on screen (the
    // first frame's own pictures come first).
    eng::Tween::delayedCall(0.05f, [] { eng::Resources::preload(kLobbyBackground); }).bind(r);

    eng::Node* title = canvas->createChild("Title");
    title->setSize({640, 140});
    title->setLocalPosition(0, 180);
    auto* t = title->addComponent<eng::Text>("", 84);
    i18n::bind(t, i18n::tr("game.title"));
    t->style().bold = true;
    t->style().outline = 3;
    t->style().outlineColor = eng::Color::rgb255(40, 20, 90);
    eng::Node* sub = canvas->createChild("Subtitle");
    sub->setSize({640, 60});
    sub->setLocalPosition(0, 90);
    auto* st = sub->addComponent<eng::Text>("", 36);
    st->setColor(eng::Color::rgb255(150, 200, 255));
    i18n::bind(st, i18n::tr("logo.subtitle"));

    // The progress bar: a scroll bar whose handle grows with the loading progress.
    eng::Node* track = canvas->createChild("Scrollbar");
    track->setSize({480, 22});
    track->setLocalPosition(0, -420);
    spriteImage(track, "UI/Common/bar_track", eng::Color::rgb255(12, 14, 30));
    eng::Node* handle = track->createChild("Handle");
    handle->stretchToParent();
    spriteImage(handle, "UI/Common/bar_fill", eng::Color::rgb255(90, 200, 255));
    auto* bar = track->addComponent<eng::ScrollBar>();
    bar->direction = eng::SlideDirection::LeftToRight;
    bar->handleRect = handle;
    bar->interactable = false;
    bar->setValueWithoutNotify(0);
    logo->scrollbar = bar;
    eng::Node* hint = canvas->createChild("Loading");
    hint->setSize({480, 40});
    hint->setLocalPosition(0, -470);
    auto* ht = hint->addComponent<eng::Text>("", 26);
    ht->setColor(eng::Color(1, 1, 1, 0.7f));
    i18n::bind(ht, i18n::tr("logo.loading"));

    // Hidden until a table turns out broken: then it names the file and the member.
    eng::Node* problem = canvas->createChild("Problem");
    problem->setSize({640, 260});
    problem->setLocalPosition(0, -200);
    auto* pt = problem->addComponent<eng::Text>("", 28);
    pt->setColor(eng::Color::rgb255(255, 150, 140));
    pt->style().bold = true;
    logo->problem = pt;
    problem->setActive(false);
  });
}

}  // namespace content
