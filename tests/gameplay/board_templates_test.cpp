// The board's templates as content/ builds them are the ones the gameplay loads: every cell kind
// a level file may name, every effect a brick or a tool shows, the ball and the aiming dots, each
// carrying the components the gameplay looks up on it.
#include <functional>
#include <string>
#include <vector>

#include "gameplay/balls.h"
#include "gameplay/items.h"
#include "gameplay/level_data.h"
#include "gameplay/muzzle.h"
#include "gameplay/tools.h"
#include "gameplay_fixture.h"

namespace {

class BoardTemplatesTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();  // the cells and effects as content/ builds them
    content::registerBalls();
  }

  /// Builds the template at `path` under the scene (so that it wakes) and names what it lacks:
  /// "" when the template exists and passes `check`.
  std::string lacks(const std::string& path, const std::function<std::string(eng::Node&)>& check) {
    if (!eng::World::get().hasTemplate(path)) return "no template";
    eng::Node* n = scene().addChild(eng::World::get().instantiate(path));
    std::string missing = check(*n);
    n->destroy();
    frames(1);
    return missing;
  }
};

template <class T>
std::string has(eng::Node& n, const char* what) {
  return n.getComponent<T>() ? "" : std::string(what) + " missing; ";
}
template <class T>
std::string hasNo(eng::Node& n, const char* what) {
  return n.getComponent<T>() ? std::string(what) + " unexpected; " : "";
}

TEST_F(BoardTemplatesTest, EveryCellKindOfALevelFileHasItsTemplateAndParts) {
  for (int type : {1, 2, 3}) {
    for (int code = 0; code <= level::lastVariant(type); ++code) {
      const std::string path = level::templatePath(type, code);
      const std::string missing = lacks(path, [&](eng::Node& n) {
        std::string m;
        if (type == 2) {
          m += has<TiggerBox>(n, "TiggerBox") + has<EnemyArray>(n, "EnemyArray");
          auto* box = n.getComponent<eng::BoxCollider>();
          if (!box) return m + "collider missing; ";
          // Balls pass through every item but bounce off the iron one.
          if (box->isTrigger() == (code == level::kIronItem)) m += "wrong collider kind; ";
          const std::string parts[] = {has<CopyBall>(n, "CopyBall"),   has<Fangshe>(n, "Fangshe"),
                                       has<SheXianV>(n, "SheXianV"),   has<SheXianH>(n, "SheXianH"),
                                       hasNo<SheXianBase>(n, "laser"), has<SheXianX>(n, "SheXianX")};
          return m + parts[code];
        }
        // A coloured brick (type 3) is laid out from the numbered brick of its shape.
        const int shape = type == 3 ? code % 5 : code;
        m += has<itemMake>(n, "itemMake") + has<ZhangAiWu>(n, "ZhangAiWu") + has<EnemyArray>(n, "EnemyArray");
        if (!n.getComponent<eng::Collider>()) m += "collider missing; ";
        m += level::hasLock(shape) ? has<LockLock>(n, "LockLock") : hasNo<LockLock>(n, "LockLock");
        m += shape == level::kBombBrick ? has<Bomb>(n, "Bomb") : hasNo<Bomb>(n, "Bomb");
        return m;
      });
      EXPECT_EQ(missing, "") << path << " (type " << type << ", variant " << code << ")";
    }
  }
  EXPECT_EQ(lacks(level::templatePath(1, level::lastVariant(1) + 1), [](eng::Node&) { return ""; }), "no template")
      << "no variant beyond the last one is built";
}

TEST_F(BoardTemplatesTest, EveryEffectTheBoardShowsHasItsTemplate) {
  struct Case {
    std::string path;
    std::function<std::string(eng::Node&)> check;
  };
  const auto shards = [](eng::Node& n) { return has<BreakBurst>(n, "BreakBurst"); };
  const auto any = [](eng::Node&) { return std::string(); };
  const auto line = [](bool vertical) {
    return [vertical](eng::Node& n) {
      auto* fx = n.getComponent<LineEffect>();
      return !fx ? "LineEffect missing" : fx->vertical != vertical ? "wrong direction" : "";
    };
  };
  std::vector<Case> cases = {
      {brickfx::path(brickfx::kSquares), shards},
      {brickfx::path(brickfx::kBlast), shards},
      {brickfx::path(brickfx::kSlidingDoor), [](eng::Node& n) { return has<KaiheAnim>(n, "KaiheAnim"); }},
      {brickfx::path(brickfx::kDoorOpen), any},
      {brickfx::path(brickfx::kDoorShut), any},
      {LineEffect::kVerticalPath, line(true)},
      {LineEffect::kHorizontalPath, line(false)},
      {QuakeBurst::kPath, [](eng::Node& n) { return has<QuakeBurst>(n, "QuakeBurst"); }},
      {BallBox::kBallPath,
       [](eng::Node& n) { return has<BallMove>(n, "BallMove") + has<eng::CircleCollider>(n, "collider"); }},
      {LineManager::kDotPath, any},
      {LineManager::kGhostPath, any},
  };
  for (const char* name : brickfx::kTriangles) cases.push_back({brickfx::path(name), shards});
  for (const Case& c : cases) EXPECT_EQ(lacks(c.path, c.check), "") << c.path;
}

}  // namespace
