// The play tutorial on the real game: the first level's four hints as the player goes through
// a volley, a level's card, skipping, being remembered, stepping aside for a panel, and
// never covering a button it does not point at.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "scenario/scenario_support.h"
#include "tutorials/lessons.h"

namespace {

// An axis-aligned box in the units of the `tree` lines. y grows upwards, so x and y are the lower
// left corner and y + h is the top edge, which the arrow checks rely on. The comparisons are
// strict: boxes that merely share an edge do not overlap, so one spanning 0 to 10 and one spanning
// 10 to 20 are apart.
struct Rect {
  float x, y, w, h;
  bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The node's "rect" must hold four numbers in the order x, y, width, height.
Rect rectOf(const nlohmann::json& n) {
  const auto& r = n["rect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

/// The first node of a tree line whose path ends with `tail`, or null.
const nlohmann::json* find(const nlohmann::json& tree, const std::string& tail) {
  // Nodes are tried in the order of the tree line and the first match wins. The tail is compared
  // as plain characters, so a caller that means a whole node name has to put "/" in front of it.
  // The pointer returned points into `tree`, which must outlive it.
  for (const auto& n : tree["nodes"]) {
    const std::string p = n["path"];
    if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) return &n;
  }
  return nullptr;
}

/// The text of the first level's hint in a tree line, "" when it is not shown.
std::string hint(const nlohmann::json& tree) {
  // A hint whose node has no text also reads as "", the same as a hint that is not there.
  const auto* n = find(tree, "PlayGuide/box/Bubble/Tip");
  return n ? n->value("text", "") : "";
}

/// Every button of the play screen that the view `panel` (a path tail) covers, except
/// `target` (a node name) and the view's own buttons. The board's touch area is no button.
std::vector<std::string> covered(const nlohmann::json& tree, const std::string& panel, const std::string& target) {
  const auto* p = find(tree, panel);
  // A view that is not found yields one entry rather than an empty list, so a caller that expects
  // nothing covered fails instead of passing without having compared anything.
  if (!p) return {"(no " + panel + ")"};
  const Rect pr = rectOf(*p);
  std::vector<std::string> out;
  for (const auto& n : tree["nodes"]) {
    const std::string path = n["path"];
    // Views of the tutorial sit under guideLayer, so their own buttons drop out here by path.
    if (!n["clickable"].get<bool>() || path.find("/guideLayer/") != std::string::npos) continue;
    // The target is excused by its name and its inner nodes by the path. With an empty target the
    // path search is for "//", which a path of named nodes does not contain, so a step that points
    // at nothing excuses no button.
    if (n["name"] == "SelectPoint" || n["name"] == target || path.find("/" + target + "/") != std::string::npos)
      continue;
    if (rectOf(n).overlaps(pr)) out.push_back(path);
  }
  return out;
}

/// The arrow stands just above `target`, centred on it.
void expectArrowOver(const nlohmann::json& tree, const std::string& arrowTail, const std::string& target) {
  // The "/" before the target makes the whole last part of the path match, so a node whose longer
  // name merely ends the same way is not taken for it. A failed ASSERT leaves this helper only;
  // the test that called it runs on.
  const auto* a = find(tree, arrowTail);
  const auto* t = find(tree, "/" + target);
  ASSERT_TRUE(a && t) << arrowTail << " over " << target;
  const Rect ar = rectOf(*a), tr = rectOf(*t);
  EXPECT_NEAR(ar.x + ar.w / 2, tr.x + tr.w / 2, 1) << target;
  // The arrow's lower edge may lie from 16 below the target's top to 24 above it. For a target
  // with y 100 and height 50 the top is 150, so the arrow's y has to be from 134 to 174.
  EXPECT_GE(ar.y, tr.y + tr.h - 16) << "the arrow stands on " << target;
  EXPECT_LE(ar.y, tr.y + tr.h + 24) << "the arrow stands just above " << target;
}

/// The Chinese text of an entry of the text table (every test runs in Chinese).
std::string zh(const std::string& id) {
  // An id the table lacks comes back as "(no id)" with its name, so a comparison with the text on
  // screen fails and shows which entry is absent.
  std::ifstream in(std::string(BV_TEST_DIR) + "/../assets/StreamingAssets/Jsons/Lang/zh.json");
  return nlohmann::json::parse(in).value(id, "(no " + id + ")");
}

// Goes from the step to its text id and from there to the table, so the tests hold no wording of
// their own.
std::string stepText(lessons::Step s) { return zh(lessons::stepWords(s).id); }

// Reads the save in the test's own process, once the game run that wrote it has returned. The save
// is closed again before the caller starts another run on the folder or removes it.
std::vector<int> finishedList(const std::filesystem::path& data) {
  eng::Prefs::open((data / "prefs.sqlite").string());
  auto out = GameGuideData::guideEndList();
  eng::Prefs::close();
  return out;
}

// Unlike `find`, this matches `tail` anywhere in the path, so "Prefabs/Guides/" counts every view
// shown from that folder.
int shows(const scenario::Run& r, const std::string& tail) {
  int n = 0;
  for (const auto& s : r.of("show"))
    if (s.value("path", "").find(tail) != std::string::npos) ++n;
  return n;
}

// Five `tree` lines, one for each stage: ready to shoot, aiming with the press held, just after
// the release, at GAME_QUICKBG, and at the start of the next turn. The test reads them by
// position, so adding or moving a `tree` shifts its indexes.
const char* kFirstVolley = R"(level 1
until GAME_SHOOP_START
frames 2
tree
down 0 -300
move -60 -240
frames 2
tree
up -60 -240
frames 3
tree
until GAME_QUICKBG 4000
frames 2
tree
until GAME_SHOOP_START 4000
frames 2
tree
)";

// Follows one volley through the four hints, then starts a second game on the same data folder. As
// that is a new process, only the save can tell it that the steps were seen.
TEST(Tutorial, TheFirstLevelWalksThroughAVolleyOnceAndIsRemembered) {
  using lessons::Step;
  auto data = scenario::tempDir("tutorial");
  // The last argument turns the tutorial on; runs that leave it out show no guide.
  scenario::Run r = scenario::runGameIn(data, "", kFirstVolley, true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto trees = r.of("tree");
  ASSERT_EQ(trees.size(), 5u);
  EXPECT_EQ(hint(trees[0]), stepText(Step::Aim));
  EXPECT_NE(find(trees[0], "PlayGuide/view/finger"), nullptr) << "the finger shows the drag";
  EXPECT_EQ(hint(trees[1]), stepText(Step::Fire)) << "aiming moves on to releasing";
  EXPECT_EQ(hint(trees[2]), stepText(Step::Recall));
  expectArrowOver(trees[2], "PlayGuide/view/arrow", "DownBox");
  EXPECT_EQ(hint(trees[3]), stepText(Step::SpeedUp));
  expectArrowOver(trees[3], "PlayGuide/view/arrow", "QuickPanel");
  EXPECT_EQ(hint(trees[4]), "") << "after the volley every step has been seen";
  const char* targets[] = {"", "", "DownBox", "QuickPanel", ""};
  // targets[i] names the button that step i points at, which the bubble may cover; the first two
  // steps point at nothing, so there no button may be covered.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(covered(trees[size_t(i)], "PlayGuide/box/Bubble", targets[i]), std::vector<std::string>{})
        << "step " << i;
  auto list = finishedList(data);
  for (auto s : {Step::Aim, Step::Fire, Step::Recall, Step::SpeedUp})
    EXPECT_NE(std::find(list.begin(), list.end(), lessons::stepId(s)), list.end()) << stepText(s);

  scenario::Run again = scenario::runGameIn(data, "", "level 1\nuntil GAME_SHOOP_START\nframes 5\n", true);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(shows(again, "PlayGuide"), 0) << "shown once";
  std::filesystem::remove_all(data);
}

// The first tree is taken with the card open, the second while the aiming press is still held,
// which shows that the drag and not the release puts the card away.
TEST(Tutorial, ACardOpensALevelWithSomethingNewAndGoesWhenThePlayerAims) {
  auto data = scenario::tempDir("tutorial");
  scenario::Run r = scenario::runGameIn(data, "", R"(level 2
until GAME_SHOOP_START
frames 30
tree
down 0 -375
move -60 -370
frames 2
tree
up -60 -370
frames 2
)",
                                        true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto trees = r.of("tree");
  ASSERT_EQ(trees.size(), 2u);
  const auto* card = lessons::cardFor(2);
  // Ties the lesson data to the node name "Tool4" used below: if level 2 taught another tool, the
  // arrow check would look at the wrong button.
  ASSERT_TRUE(card && card->tool == 4);
  const auto* text = find(trees[0], "LessonCard/box/Card/Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->value("text", ""), zh(card->text().id));
  EXPECT_EQ(find(trees[0], "LessonCard/box/Card/Title")->value("text", ""), zh(card->title().id));
  expectArrowOver(trees[0], "LessonCard/view/arrow", "Tool4");
  EXPECT_EQ(covered(trees[0], "LessonCard/box/Card", "Tool4"), std::vector<std::string>{});
  EXPECT_EQ(find(trees[1], "LessonCard/box/Card"), nullptr) << "aiming put the card away";
  auto list = finishedList(data);
  // Cards are remembered in the same list as the hint steps, under ids of their own.
  EXPECT_NE(std::find(list.begin(), list.end(), lessons::cardId(2)), list.end());
  std::filesystem::remove_all(data);
}

TEST(Tutorial, APressOnTheHintOrTheCardAimsAsOnTheBoard) {
  // A player who starts to aim on the first level's hint or on a level's card (away from their
  // buttons) aims and fires the volley; neither view swallows the press.
  const struct {
    int level;
    const char* view;
    float x, y;  // the press, on the view's body
  } cases[] = {{1, "PlayGuide/box/Bubble", -150, 20}, {2, "LessonCard/box/Card", -120, -200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    scenario::Run r =
        scenario::runGame("",
                          "level " + std::to_string(c.level) + "\nuntil GAME_SHOOP_START\nframes 30\ntree\ndown " + at +
                              "\nframes 2\nmove -100 300\nframes 2\nup -100 300\nframes 5\n",
                          {}, true);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 1u);
    const auto* view = find(trees[0], c.view);
    ASSERT_NE(view, nullptr);
    const Rect v = rectOf(*view);
    // Without this check a changed layout could let the press land on the bare board, and the test
    // would pass without trying the view.
    ASSERT_TRUE(c.x > v.x && c.x < v.x + v.w && c.y > v.y && c.y < v.y + v.h) << "the press lands on the view";
    int fired = 0;
    // Each comparison adds 0 or 1, so the sum is the number of volleys fired; one drag must give
    // exactly one.
    for (const auto& e : r.of("event")) fired += e["name"] == "GAME_BALL_FORCE";
    EXPECT_EQ(fired, 1) << "the volley flies";
  }
}

// The skip is pressed on level 3's card, yet it has to silence the first level's hints and later
// levels too. Each level is played in a fresh run on the same folder, so the skip must have been
// saved.
TEST(Tutorial, SkippingEndsTheWholeTutorial) {
  auto data = scenario::tempDir("tutorial");
  scenario::Run r = scenario::runGameIn(
      data, "", "level 3\nuntil GAME_SHOOP_START\nframes 30\nclick BtnSkip\nframes 5\ntree\n", true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(shows(r, "LessonCard"), 1);
  EXPECT_EQ(find(r.of("tree").at(0), "LessonCard/box/Card"), nullptr);
  for (int level : {1, 6, 12}) {
    scenario::Run next =
        scenario::runGameIn(data, "", "level " + std::to_string(level) + "\nuntil GAME_SHOOP_START\nframes 5\n", true);
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(shows(next, "Prefabs/Guides/"), 0) << "level " << level;
  }
  std::filesystem::remove_all(data);
}

// Both trees come from one run in which nothing is aimed or fired, so the hint that returns has to
// be the same first step.
TEST(Tutorial, TheHintStepsAsideWhileAPanelIsOpen) {
  scenario::Run r = scenario::runGame(
      "", "level 1\nuntil GAME_SHOOP_START\nframes 2\nclick BtnPause\nwait 1\ntree\nclick BtnContinue\nwait 1\ntree\n",
      {}, true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto trees = r.of("tree");
  ASSERT_EQ(trees.size(), 2u);
  EXPECT_EQ(hint(trees[0]), "") << "the pause panel is open";
  EXPECT_EQ(hint(trees[1]), stepText(lessons::Step::Aim)) << "and back once it closed";
}

TEST(Tutorial, TestsAndToolsPlayWithoutIt) {
  // --no-tutorial shows nothing and stores nothing: the next run without it shows the card.
  auto data = scenario::tempDir("tutorial");
  // One script serves both runs, so the tutorial switch is the only difference between them.
  const std::string script = "level 3\nuntil GAME_SHOOP_START\nframes 30\n";
  scenario::Run off = scenario::runGameIn(data, "", script);
  ASSERT_EQ(off.exitCode, 0) << off.output;
  EXPECT_EQ(shows(off, "Prefabs/Guides/"), 0);
  // Had the first run stored the card as seen, the second would show none.
  EXPECT_TRUE(finishedList(data).empty());
  scenario::Run on = scenario::runGameIn(data, "", script, true);
  EXPECT_EQ(shows(on, "LessonCard"), 1);
  std::filesystem::remove_all(data);
}

// The language changes while the hint is already on screen, so the open view has to replace its
// texts without being shown again.
TEST(Tutorial, TheHintSpeaksTheLanguageShown) {
  scenario::Run r =
      scenario::runGame("", "level 1\nuntil GAME_SHOOP_START\nframes 2\nlanguage en\nframes 2\ntree\n", {}, true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(std::string(BV_TEST_DIR) + "/../assets/StreamingAssets/Jsons/Lang/en.json");
  const auto en = nlohmann::json::parse(in);
  const auto tree = r.of("tree").at(0);
  // The fallback "?" differs from the "" that `hint` gives for a hidden hint, so an absent table
  // entry and an absent hint cannot match each other.
  EXPECT_EQ(hint(tree), en.value(lessons::stepWords(lessons::Step::Aim).id, "?"));
  EXPECT_EQ(find(tree, "PlayGuide/box/Bubble/BtnSkip/Text")->value("text", ""), en.value("tutorial.skip", "?"));
}

}  // namespace
