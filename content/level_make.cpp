// The level editor scene "LevelMake": the 24 x 11 grid on the left, the palette and the
// fields on the right, the load / shift / grid-lines bar on top, messages under the grid.
#include "gameplay/editor/level_make.h"

#include "content.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "engine/ui/input_field.h"
#include "framework/gdk_ids.h"
#include "widgets.h"

namespace content {

namespace {

// Builds the level editor screen as a node tree and wires its widgets to a few components:
// LevelMake holds the grid containers, level fields and actions, chooseitem the current choice,
// and ItemBtn one palette entry's values. Presses travel through small lambdas that call those
// components, so a component has to exist before the lambda that captures its pointer is made. The
// bands, the dividers and the totals derive from one pitch and one origin and therefore stay
// aligned. The cell template and the scene builder are registered at the end.
constexpr float kPitch = 45;       // grid spacing
constexpr float kGridLeft = -335;  // centre of column 0
// Rows count downwards while y grows upwards, hence the negative y step in kGrid: row 0 lies at
// 552, row 1 at 507 and row 23 at 552 - 23 * 45 = -483.
constexpr float kGridTop = 552;    // centre of row 0 (IDs 1 to 11)
// The level file's rows top down, as the editor draws them.
constexpr level::Grid kGrid{{kGridLeft, kGridTop}, {kPitch, -kPitch}};
constexpr const char* kCellPath = "Prefabs/Editor/cell";  // one palette or grid cell

// Takes the position before the size; both are Vec2, so swapping them still compiles and only
// shows on screen. It returns the node rather than the text, and callers that change the words
// later fetch the Text component from it.
eng::Node* label(eng::Node* parent, const std::string& name, const i18n::Words& words, eng::Vec2 pos, eng::Vec2 size,
                 int fontSize, eng::Color colour = {1, 1, 1, 1}) {
  eng::Node* n = parent->createChild(name);
  n->setSize(size);
  n->setLocalPosition(pos.x, pos.y);
  outlinedText(n, words, fontSize)->setColor(colour);  // the game's label look
  return n;
}

// Assembles an input field from three stacked children: the refused backing, the typed text and
// the placeholder. The backing is created before the text so that it lies beneath it. Callers keep
// the returned component, while LevelMake::kRefusedBacking is the name by which the backing can be
// found again.
eng::InputField* field(eng::Node* parent, const std::string& name, const i18n::Words& hint, eng::Vec2 pos,
                       eng::Vec2 size) {
  eng::Node* n = parent->createChild(name);
  n->setSize(size);
  n->setLocalPosition(pos.x, pos.y);
  spriteImage(n, "UI/Common/panel_inner", eng::Color(0, 0, 0, 0.45f));
  auto* f = n->addComponent<eng::InputField>();
  // Shown while the field is refused: red under the white text, readable on the dark screen.
  eng::Node* refused = n->createChild(LevelMake::kRefusedBacking);
  refused->stretchToParent();
  // Raycasts pass through the backing, so a press on a refused field still reaches the field and
  // the value can be corrected.
  spriteImage(refused, "UI/Common/btn_red", eng::Color::rgb255(230, 70, 80, 200))->raycastTarget = false;
  refused->setActive(false);
  eng::Node* text = n->createChild("Text");
  text->stretchToParent();
  auto* t = text->addComponent<eng::Text>("", 24);
  t->style().bold = true;
  t->style().wrap = false;
  f->textComponent = t;
  eng::Node* ph = n->createChild("Placeholder");
  ph->stretchToParent();
  auto* p = ph->addComponent<eng::Text>("", 20);
  p->setColor(eng::Color(1, 1, 1, 0.45f));
  p->style().wrap = false;
  // The hint is bound to translated words whose length differs by language, so it shrinks to the
  // box instead of wrapping.
  p->style().shrinkToFit = true;
  i18n::bind(p, hint);
  f->placeholder = p;
  // Limits the length, not the kind of character. Nine digits give at most 999,999,999, which
  // still fits a 32-bit int.
  f->characterLimit = 9;
  return f;
}

// A palette button: the cell's picture, broadcasting its cell on a press.
ItemBtn* paletteButton(eng::Node* parent, const std::string& name, const std::string& sprite, eng::Vec2 pos, int type,
                       int id, int kind) {
  // No handler is passed here because the callback needs the ItemBtn, which can only be added once
  // the button's node exists.
  eng::Node* n = button(parent, name, "", {54, 54}, "UI/Common/panel_inner", eng::Color(1, 1, 1, 0.15f), nullptr);
  n->setLocalPosition(pos.x, pos.y);
  eng::Node* pic = n->createChild("Pic");
  pic->setSize({42, 42});
  spriteImage(pic, sprite, eng::Color(0.6f, 0.6f, 0.7f, 1))->raycastTarget = false;
  auto* btn = n->addComponent<ItemBtn>();
  btn->type = type;
  btn->ID = id;
  auto* b = n->getComponent<eng::Button>();
  // kind picks the one handler that runs: 0 for a whole cell, 1 for a shape, 2 for a colour.
  // Shapes and colours share type 3 and both number from 0, so kind is what tells Shape2 from
  // Colour2.
  b->onClick.add([btn, kind] {
    if (kind == 0) btn->OnClick();
    if (kind == 1) btn->OnClickType();
    if (kind == 2) btn->OnClickColor();
  });
  return btn;
}

// Template for one grid cell. At 42 units in a pitch of 45 it leaves a gap of 3 to its neighbours,
// matching the width of the bands behind it.
void buildCell(eng::Node& root) {
  root.setSize({42, 42});
  auto* img = spriteImage(&root, "UI/Editor/empty_cell", eng::Color(1, 1, 1, 0.12f));
  img->raycastTarget = false;
  auto* im = root.addComponent<itemMake>();
  im->image = img;
  im->type = 0;
  eng::Node* num = root.createChild("Num");
  num->setSize({42, 30});
  auto* t = outlinedText(num, "", 18, 0.6f);
  // The number starts disabled, so a fresh cell of type 0 shows only its faint empty picture.
  t->setEnabled(false);
  im->text = t;
}

// Lays out the whole screen in canvas coordinates, with the grid on the left up to about x = 137
// and the controls from about x = 168. LevelMake and chooseitem are created early and their
// pointers filled in as the widgets appear.
void buildEditor(eng::Node& root) {
  eng::Node* canvas = sceneSkeleton<LevelMakeScene>(root, "LevelMakeScene");
  eng::Node* bg = canvas->createChild("Background");
  bg->stretchToParent();
  spriteImage(bg, "UI/d1", eng::Color::rgb255(22, 26, 46))->raycastTarget = false;

  eng::Node* makeNode = canvas->createChild("LevelMake");
  auto* make = makeNode->addComponent<LevelMake>();
  make->item = kCellPath;

  // The grid's markers: faint column and row bands (the grid lines), their centres the cells'.
  make->v = canvas->createChild("v");
  make->h = canvas->createChild("h");
  // kPitch is a float, so the halves are kept: with 24 rows the middle is 552 - 45 * 23 / 2 =
  // 34.5, and with 11 columns it is -335 + 45 * 10 / 2 = -110.
  const float gridH = kPitch * level::kFileRows, gridMidY = kGridTop - kPitch * (level::kFileRows - 1) / 2;
  const float gridW = kPitch * level::kColumns, gridMidX = kGridLeft + kPitch * (level::kColumns - 1) / 2;
  for (int c = 0; c < level::kColumns; ++c) {
    eng::Node* m = make->v->createChild("col" + std::to_string(c));
    // Three units narrower than the pitch, so the gaps between neighbouring bands read as the grid
    // lines.
    m->setSize({kPitch - 3, gridH});
    m->setLocalPosition(kGrid.position(0, c).x, gridMidY);
    m->addComponent<eng::Image>()->setColor(eng::Color(0.55f, 0.7f, 1, 0.07f));
  }
  for (int r = 0; r < level::kFileRows; ++r) {
    eng::Node* m = make->h->createChild("row" + std::to_string(r));
    m->setSize({gridW, kPitch - 3});
    m->setLocalPosition(gridMidX, kGrid.position(r, 0).y);
    m->addComponent<eng::Image>()->setColor(eng::Color(0.55f, 0.7f, 1, 0.07f));
  }
  make->level = canvas->createChild("level");
  // Where the rows of a level file go: three never shown, ten waiting above the board, the
  // eleven of the board at the start.
  auto divider = [&](const std::string& name, int rowsAbove) {
    eng::Node* d = canvas->createChild(name);
    d->setSize({gridW, 2});
    // The half row puts the line between two rows instead of through a centre. For rowsAbove = 3
    // it is 552 - 45 * 2.5 = 439.5, midway between row 2 at 462 and row 3 at 417.
    d->setLocalPosition(gridMidX, kGridTop - kPitch * (rowsAbove - 0.5f));
    d->addComponent<eng::Image>()->setColor(eng::Color::rgb255(255, 120, 140, 170));
  };
  divider("HiddenLine", 3);
  divider("BoardLine", 13);

  // Top bar: the level to load, load, the six-row shift and the grid lines.
  make->intputFieldLevelIn =
      field(canvas, "intputFieldLevelIn", i18n::tr("editor.levelNumber"), {-290, 610}, {110, 50});
  button(canvas, "BtnLoad", i18n::tr("editor.load"), {96, 50}, "UI/Common/btn_blue", eng::Color::rgb255(70, 130, 220),
         [make] { make->onStart(); })
      ->setLocalPosition(-180, 610);
  // Built without a caption of its own; the separate label below is kept in make->downSixLabel so
  // that its words can be replaced.
  eng::Node* six = button(canvas, "BtnDownSix", "", {150, 50}, "UI/Common/btn_purple", eng::Color::rgb255(140, 90, 220),
                          [make] { make->OnDownSix(); });
  six->setLocalPosition(-45, 610);
  make->downSixLabel =
      label(six, "Text", i18n::tr("editor.downSixOff"), {0, 2}, {150, 50}, 20)->getComponent<eng::Text>();
  make->downSixLabel->style().bold = true;
  eng::Node* lines = button(canvas, "BtnLines", i18n::tr("editor.grid"), {80, 50}, "UI/Common/btn_grey",
                            eng::Color::rgb255(120, 120, 140), nullptr);
  lines->setLocalPosition(80, 610);
  // LineMake needs its make pointer before a press can arrive, so the click handler is attached
  // last.
  auto* lm = lines->addComponent<LineMake>();
  lm->make = make;
  lines->getComponent<eng::Button>()->onClick.add([lm] { lm->OnClick(); });

  // Right column: the choice, its count and open flag, then the palette.
  eng::Node* chooseNode = canvas->createChild("chooseitem");
  auto* choose = chooseNode->addComponent<chooseitem>();
  make->curChoose = choose;
  choose->defaultsp = eng::Resources::trySprite("UI/Editor/empty_cell");
  // The index in sp must equal the brick code. An entry is pushed for every code in order,
  // whatever trySprite returns, so one failed picture does not shift the later ones. The item
  // pictures in daojusp follow the same rule.
  for (int code = 0; code <= 10; ++code)
    choose->sp.push_back(eng::Resources::trySprite("UI/Brick/tq_brick_" + std::to_string(code)));
  for (int code = 0; code <= 5; ++code)
    choose->daojusp.push_back(eng::Resources::trySprite("UI/Item/item_" + std::to_string(code)));
  eng::Node* preview = canvas->createChild("image");
  preview->setSize({64, 64});
  preview->setLocalPosition(200, 600);
  choose->image = spriteImage(preview, "UI/Editor/empty_cell", eng::Color(1, 1, 1, 0.2f));
  // Both components point at the same preview image, so a change made through either is seen by
  // both.
  make->image = choose->image;
  choose->intputField = field(canvas, "intputField", i18n::tr("editor.count"), {300, 600}, {100, 50});
  choose->intputField->onValueChanged.add([choose](const std::string&) { choose->OnChange(); });
  // chooseitem holds no pointer to LevelMake here; its messages go out through this callback and
  // end up in the line under the grid.
  choose->report = [make](const std::string& t) { make->say(t, true); };
  eng::Node* open = button(canvas, "BtnOpen", "", {196, 46}, "UI/Common/btn_grey", eng::Color::rgb255(120, 120, 140),
                           [choose] { choose->OnOpenClick(); });
  open->setLocalPosition(258, 538);
  label(open, "Caption", i18n::tr("editor.openAtStart"), {-36, 2}, {110, 46}, 18);
  choose->openTip =
      label(open, "openTip", i18n::tr("editor.lock.open"), {56, 2}, {70, 46}, 20)->getComponent<eng::Text>();
  choose->openTip->style().bold = true;

  eng::Node* palette = canvas->createChild("Palette");
  // Palette cursor: three column centres, the current row's y and the count of slots used. Both
  // lambdas below capture them by reference, so a direct change to y moves everything placed
  // afterwards.
  const float px[3] = {198, 258, 318};
  float y = 478;
  int slot = 0;
  auto next = [&]() {
    eng::Vec2 p{px[slot % 3], y};
    // Steps down after the third slot of a row. Eleven bricks fill y = 478, 418 and 358 and leave
    // two at 298, with slot at 11.
    if (++slot % 3 == 0) y -= 60;
    return p;
  };
  auto newRow = [&]() {
    // Steps down only from a partly filled row, since next() has already done so after a full one.
    // After the eleven bricks y goes from 298 to 238; after the six items it stays at 118.
    if (slot % 3 != 0) y -= 60;
    slot = 0;
  };
  for (int code = 0; code <= 10; ++code)
    paletteButton(palette, "Brick" + std::to_string(code), "UI/Brick/tq_brick_" + std::to_string(code), next(), 1, code,
                  0);
  newRow();
  for (int code = 0; code <= 5; ++code)
    paletteButton(palette, "Item" + std::to_string(code), "UI/Item/item_" + std::to_string(code), next(), 2, code, 0);
  newRow();
  label(palette, "ShapeTip", i18n::tr("editor.shapeTip"), {258, y + 14}, {200, 20}, 14,
        eng::Color::rgb255(200, 215, 255));
  // Makes room for the tip line: the tip sits at 118 + 14 = 132 and the first shapes move down to
  // 96.
  y -= 22;
  for (int shape = 0; shape <= 4; ++shape)
    paletteButton(palette, "Shape" + std::to_string(shape), "UI/Brick/tq_brick_3_0_" + std::to_string(shape), next(), 3,
                  shape, 1);
  newRow();
  for (int colour = 0; colour <= 4; ++colour)
    paletteButton(palette, "Colour" + std::to_string(colour), "UI/Brick/tq_color_" + std::to_string(colour), next(), 3,
                  colour, 2);
  newRow();
  // Type 0 is the type an empty cell starts with, so choosing this entry and painting with it
  // clears a cell.
  paletteButton(palette, "Eraser", "UI/Editor/empty_cell", {px[0], y}, 0, 0, 0);
  label(palette, "EraserTip", i18n::tr("editor.eraser"), {290, y}, {124, 24}, 18);  // clear of the cell

  // The level's fields and the actions, bottom right.
  label(canvas, "LevelTip", i18n::tr("editor.level"), {178, -262}, {60, 30}, 20);
  make->intputFieldLevel = field(canvas, "intputFieldLevel", i18n::tr("editor.number"), {290, -262}, {120, 48});
  const char* starNames[] = {"intputFieldStar1", "intputFieldStar2", "intputFieldStar3"};
  // Addresses of the three members, so that the loop can store each new field straight into
  // LevelMake.
  eng::InputField** stars[] = {&make->intputFieldStar1, &make->intputFieldStar2, &make->intputFieldStar3};
  for (int i = 0; i < 3; ++i) {
    // Rows 54 apart for fields 48 high: -316, -370 and -424.
    float fy = -316 - 54.f * i;
    label(canvas, std::string("StarTip") + std::to_string(i + 1), i18n::tr("editor.stars", {{"n", i + 1}}), {178, fy},
          {60, 30}, 20);
    *stars[i] = field(canvas, starNames[i], i18n::tr("editor.score"), {290, fy}, {120, 48});
  }
  button(canvas, "BtnSave", i18n::tr("editor.save"), {190, 52}, "UI/Common/btn_green", eng::Color::rgb255(60, 190, 110),
         [make] { make->OnClickSave(); })
      ->setLocalPosition(258, -500);
  button(canvas, "BtnTry", i18n::tr("editor.try"), {190, 52}, "UI/Common/btn_orange", eng::Color::rgb255(240, 150, 50),
         [make] { make->OnPlay(); })
      ->setLocalPosition(258, -558);
  button(canvas, "BtnVerify", i18n::tr("editor.verify"), {190, 52}, "UI/Common/btn_blue",
         eng::Color::rgb255(70, 130, 220), [make] { make->OnVerify(); })
      ->setLocalPosition(258, -616);

  // Messages under the grid.
  eng::Node* msg = canvas->createChild("Message");
  // Centred at x = -110 like the grid. Its top edge at -570 + 45 = -525 stays below the grid's
  // lower edge at -505.5.
  msg->setSize({480, 90});
  msg->setLocalPosition(-110, -570);
  make->message = outlinedText(msg, "", 20);
  make->message->style().wrap = true;
  make->message->style().shrinkToFit = true;
  i18n::bind(make->message, i18n::tr("editor.start"));
  make->message->setColor(eng::Color::rgb255(170, 220, 255));
}

}  // namespace

// Both registrations have to be in place before the editor scene is opened, since the scene refers
// to its cells only by the template path.
void registerLevelMake() {
  auto& w = eng::World::get();
  w.registerTemplate(kCellPath, buildCell);
  setSceneBuilder(SceneID::MakeLevel, buildEditor);
}

}  // namespace content
