// Static helpers: numbers from text, splitting, tree search, random numbers, fades, node
// factories, the day test and the geometry helpers.
#include "framework/utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/tween.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_string_plus.h"
#include "framework/gdk_utils.h"
#include "support/engine_fixture.h"

using eng::Node;

namespace {
class UtilsTest : public EngineTest {};
}  // namespace

// ---- numbers from text

TEST_F(UtilsTest, IntegerReadersGiveZeroAndOneLogLineForMalformedText) {
  struct Case {
    const char* text;
    long long value;
    bool malformed;
  };
  // A sign and surrounding blanks are accepted, but the whole rest must be decimal digits. Empty
  // text is a quiet 0, while a lone blank counts as malformed. 2147483647 is the largest 32-bit
  // value; one more is logged and gives 0 instead of wrapping round.
  const Case cases[] = {
      {"12", 12, false},       {"-7", -7, false}, {"+5", 5, false}, {" 42 ", 42, false},
      {"", 0, false},          {"12a", 0, true},  {"a", 0, true},   {"1.5", 0, true},
      {"-", 0, true},          {"1 2", 0, true},  {" ", 0, true},   {"2147483647", 2147483647, false},
      {"2147483648", 0, true}, {"0x10", 0, true},
  };
  for (const Case& c : cases) {
    // lines collects the log output. Clearing it for each case lets the check below demand exactly
    // one line or none.
    lines.clear();
    EXPECT_EQ(gdk_stringPlus::string2int(c.text), c.value) << '"' << c.text << '"';
    if (c.malformed) {
      EXPECT_EQ(lines, std::vector<std::string>{std::string("string2int error str = ") + c.text});
    } else {
      EXPECT_TRUE(lines.empty()) << '"' << c.text << '"';
    }
  }
  // The cast passes a null character pointer, which is read as 0 like empty text.
  EXPECT_EQ(gdk_stringPlus::string2int(static_cast<const char*>(nullptr)), 0);

  lines.clear();
  // Nine billion does not fit in 32 bits, so this shows that the long reader has a wider range
  // than string2int.
  EXPECT_EQ(gdk_stringPlus::string2long("9000000000"), 9000000000LL);
  EXPECT_EQ(gdk_stringPlus::string2long("12a"), 0);
  EXPECT_EQ(lines, std::vector<std::string>{"string2long error str = 12a"});
}

TEST_F(UtilsTest, FloatAndBoolReaders) {
  EXPECT_EQ(gdk_stringPlus::string2float(""), 0.0f);
  EXPECT_EQ(gdk_stringPlus::string2float("1.5"), 1.5f);
  EXPECT_EQ(gdk_stringPlus::string2float("-2"), -2.0f);
  EXPECT_EQ(gdk_stringPlus::string2float(".25"), 0.25f);
  EXPECT_EQ(gdk_stringPlus::string2float("3e2"), 300.0f);
  // Unlike the integer readers, the float reader throws on malformed text, so callers cannot rely
  // on getting 0. A decimal comma and the word nan are refused as well; only empty text gives 0.
  for (const char* bad : {"1.5x", "abc", "nan", "1,5"}) {
    try {
      gdk_stringPlus::string2float(bad);
      ADD_FAILURE() << bad << " was read as a number";
    } catch (const eng::Error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("string2float error str = ") + bad);
    }
  }
  EXPECT_TRUE(gdk_stringPlus::string2bool("1"));
  EXPECT_TRUE(gdk_stringPlus::string2bool("3"));
  EXPECT_FALSE(gdk_stringPlus::string2bool("0"));
  // The test is greater than zero, not different from zero, so -1 is false.
  EXPECT_FALSE(gdk_stringPlus::string2bool("-1"));
  EXPECT_FALSE(gdk_stringPlus::string2bool(""));
  EXPECT_FALSE(gdk_stringPlus::string2bool("true")) << "not a number";
  EXPECT_EQ(gdk_stringPlus::sortAsc(2, 1), 1);
  EXPECT_EQ(gdk_stringPlus::sortAsc(1, 2), -1);
  EXPECT_EQ(gdk_stringPlus::sortAsc(3, 3), 0);
}

TEST_F(UtilsTest, UtilWritesMalformedTextToItsOwnErrorLog) {
  std::vector<std::string> sdk;
  // errorLog is static and the replacement refers to the local vector, so the saved function must
  // be put back before this test returns. The valid "8" adds no entry.
  auto saved = Util::errorLog;
  Util::errorLog = [&](const std::string& t) { sdk.push_back(t); };
  EXPECT_EQ(Util::string2int("12a"), 0);
  EXPECT_EQ(Util::string2long("x"), 0);
  EXPECT_EQ(Util::string2int("8"), 8);
  Util::errorLog = saved;
  EXPECT_EQ(sdk, (std::vector<std::string>{"string2int error str = 12a", "string2long error str = x"}));
}

// ---- Split

TEST_F(UtilsTest, SplitMatchesTheSeparatorIgnoringCaseAndKeepsEmptyPieces) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    const char* sep;
    V pieces;
  };
  // n separators always give n + 1 pieces: ",," has two and yields three empty strings, and empty
  // text has none and yields one. In "aANDbandc" both spellings of the separator match.
  const Case cases[] = {
      {"1,2,3", ",", {"1", "2", "3"}},
      {"1,2,", ",", {"1", "2", ""}},  // a comma-terminated list ends with an empty piece
      {",,", ",", {"", "", ""}},
      {"", ",", {""}},
      {"3x4X5", "x", {"3", "4", "5"}},
      {"aANDbandc", "and", {"a", "b", "c"}},
      {"1_2-3", "[_-]", {"1", "2", "3"}},  // the separator is a pattern
      {"none", ",", {"none"}},
  };
  for (const Case& c : cases) EXPECT_EQ(gdk_utils::Split(c.text, c.sep), c.pieces) << c.text << " / " << c.sep;
  // A lone opening bracket is not a valid pattern, and the failure arrives as eng::Error.
  EXPECT_THROW(gdk_utils::Split("a(b", "("), eng::Error);
}

// ---- tree search and factories

TEST_F(UtilsTest, FindChildPrefersADirectPathThenSearchesDepthFirst) {
  Node* root = scene().createChild("Panel");
  Node* a = root->createChild("A");
  Node* deep = a->createChild("B")->createChild("Text");
  root->createChild("C")->createChild("Text");  // a later match
  // A is the first child, so its whole branch down to A/B/Text is searched before C is looked at.
  EXPECT_EQ(gdk_utils::FindChild(root, "Text"), deep) << "the first match in child order, depth first";
  Node* direct = root->createChild("Text");
  // The new node is the last child and would lose a plain depth-first search, but the path
  // straight from the root is tried first.
  EXPECT_EQ(gdk_utils::FindChild(root, "Text"), direct) << "a direct child wins";
  // The root has no child B. The search goes down to A, and from there the path B/Text matches.
  EXPECT_EQ(gdk_utils::FindChild(root, "B/Text"), deep) << "a path below a child";
  EXPECT_EQ(gdk_utils::FindChild(root, "Missing"), nullptr);
  EXPECT_EQ(gdk_utils::FindChild(nullptr, "Text"), nullptr);

  gdk_utils::removeAllChildren(root);
  // The children are counted after a frame, so that the removal has taken effect.
  frames(1);
  EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(UtilsTest, NodeFactoriesBuildPlainUiNodes) {
  Node* text = gdk_utils::NewText();
  EXPECT_EQ(text->name(), "Text");
  EXPECT_EQ(text->rectSize().x, 100.0f);
  auto* label = text->getComponent<eng::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->style().fontSize, 50);
  EXPECT_EQ(label->color(), eng::Color(1, 0, 0, 1));
  ASSERT_NE(text->getComponent<eng::ContentSizeFitter>(), nullptr);

  Node* parent = scene().createChild("Parent");
  // The offset tells the two possible results apart: a button that kept its local position would
  // move along with the parent instead of staying at world x 0.
  parent->setLocalPosition(50, 50);
  Node* btn = gdk_utils::NewButton(parent);
  EXPECT_EQ(btn->parent(), parent);
  EXPECT_EQ(btn->worldPosition().x, 0.0f) << "keeps its world position";
  EXPECT_EQ(btn->getComponent<eng::Image>()->color(), eng::Color(0, 0, 0, 0));
  EXPECT_NE(btn->getComponent<eng::Button>(), nullptr);
  // Without a parent the button goes directly under the scene root.
  EXPECT_EQ(gdk_utils::NewButton()->parent(), &scene());

  Node* plane = gdk_utils::NewPlane(parent, "layer");
  // Anchors at (0, 0) and (1, 1) tie the plane to opposite corners of its parent, so it stretches
  // with it.
  EXPECT_EQ(plane->rectData().anchorMin, (eng::Vec2{0, 0}));
  EXPECT_EQ(plane->rectData().anchorMax, (eng::Vec2{1, 1}));
}

TEST_F(UtilsTest, DebugButtonSitsTopRightAndRunsItsAction) {
  int runs = 0;
  Node* btn = Utils::addDebugBtn([&] { ++runs; });
  EXPECT_EQ(btn->rectSize(), (eng::Vec2{80, 80}));
  EXPECT_EQ(btn->localPosition().x, 280.0f);
  EXPECT_EQ(btn->localPosition().y, 560.0f);
  Node* label = gdk_utils::FindChild(btn, "Text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getComponent<eng::Text>()->text(), "DEBUG");
  EXPECT_EQ(label->getComponent<eng::Text>()->style().fontSize, 20);
  // The click is made directly on the component, so this covers the link to the action and not
  // pointer input.
  btn->getComponent<eng::Button>()->click();
  EXPECT_EQ(runs, 1);
}

// ---- random numbers, fades

TEST_F(UtilsTest, RandomStaysInItsHalfOpenRange) {
  for (int i = 0; i < 200; ++i) {
    int n = gdk_utils::Random(3, 6);
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 6);
  }
  // The upper bound is excluded, so 4 is the single possible result of (4, 5). The empty range (4,
  // 4) returns its lower bound, while a reversed range throws.
  EXPECT_EQ(gdk_utils::Random(4, 5), 4);
  EXPECT_EQ(gdk_utils::Random(4, 4), 4);
  EXPECT_THROW(gdk_utils::Random(5, 4), eng::Error);
}

TEST_F(UtilsTest, FadesRunTheirCanvasGroupAndThenTheAction) {
  // The fades run as tweens, so the tween system has to be installed before the first one starts.
  eng::Tween::install();
  Node* n = scene().createChild("Panel");
  bool in = false, out = false;
  gdk_utils::FideIn(n, 0.5f, [&] { in = true; });
  auto* g = n->getComponent<eng::CanvasGroup>();
  ASSERT_NE(g, nullptr);
  // The group is added and set to 0 at once, before a frame has run, so the panel does not flash
  // at full opacity.
  EXPECT_EQ(g->alpha, 0.0f);
  // 0.5 s is 30 frames at 60 a second; the extra one makes sure that the end value and the action
  // are reached.
  frames(31);
  EXPECT_TRUE(in);
  EXPECT_EQ(g->alpha, 1.0f);

  gdk_utils::FideOut(n, 0.5f, [&] { out = true; });
  EXPECT_EQ(n->getComponent<eng::CanvasGroup>(), g) << "the group is reused";
  EXPECT_EQ(lines.back(), "canvasGroup:Panel");
  frames(31);
  EXPECT_TRUE(out);
  EXPECT_EQ(g->alpha, 0.0f);
}

// ---- the day test

TEST_F(UtilsTest, SameDayComparesTheDateNotTheTime) {
  TimeModel now{"2026", "12", "Wednesday", "357", "15", "52", "10"};
  TimeModel later = now;
  later.Hour = "23";
  later.Minute = "59";
  EXPECT_TRUE(gdk_utils::isSameDay(later, now));
  struct Case {
    // A pointer to member lets each row name the field it changes, so one loop covers them all.
    std::string TimeModel::*field;
    const char* value;
  };
  for (const Case& c : {Case{&TimeModel::Year, "2025"}, Case{&TimeModel::Month, "11"},
                        Case{&TimeModel::DayOfWeek, "Thursday"}, Case{&TimeModel::DayOfYear, "358"}}) {
    // Starting from a fresh copy leaves exactly one field different. Each of the four is enough on
    // its own to make it another day.
    TimeModel other = now;
    other.*c.field = c.value;
    EXPECT_FALSE(gdk_utils::isSameDay(other, now)) << c.value;
  }
  EXPECT_TRUE(gdk_utils::getTimeModelIsCurDay(gdk_utils::getTimeModel()));
  TimeModel lastYear = gdk_utils::getTimeModel();
  // The day of the year and the other fields stay as they are, so the year alone must make the
  // difference.
  lastYear.Year = std::to_string(std::stoi(lastYear.Year) - 1);
  EXPECT_FALSE(gdk_utils::getTimeModelIsCurDay(lastYear));
}

// ---- geometry

TEST_F(UtilsTest, HypotenuseAndTanAngle) {
  struct Case {
    double len, deg, x, y;
  };
  // The angle is measured from the positive y axis towards positive x: x = len * sin(deg), y = len
  // * cos(deg). For 10 and 30 degrees that is 10 * 0.5 = 5 and 10 * 0.8660254 = 8.660254.
  for (const Case& c : {Case{2, 0, 0, 2}, Case{2, 90, 2, 0}, Case{10, 30, 5, 8.660254}, Case{1, -90, -1, 0}}) {
    auto [x, y] = Utils::hypotenuse(c.len, c.deg);
    EXPECT_NEAR(x, c.x, 1e-6) << c.deg;
    EXPECT_NEAR(y, c.y, 1e-6) << c.deg;
  }
  EXPECT_NEAR(Utils::TanAngle({0, 0}, {1, 1}), 45.0f, 1e-4);
  // This angle is that of the direction from the first point to the second, measured from the
  // positive x axis. Here the direction is (-1, 0), giving 180; an arctangent of dy / dx alone
  // would lose the quadrant and give 0. The last case has dx = 0 and must still give -90.
  EXPECT_NEAR(Utils::TanAngle({1, 1}, {0, 1}), 180.0f, 1e-4);
  EXPECT_NEAR(Utils::TanAngle({0, 0}, {0, -3}), -90.0f, 1e-4);
}
