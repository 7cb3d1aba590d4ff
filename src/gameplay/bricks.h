#pragma once
// The components of a board cell: its labels (EnemyArray), the brick's data and picture
// (itemMake), its hit logic (ZhangAiWu), the lock (LockLock), the door leaves (KaiheAnim) and
// the bomb (Bomb). Item cells carry a TiggerBox instead of the brick parts.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/image.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "framework/gdk_behaviour.h"

/// The effects a brick shows, by name: the break shards (squares, or the triangles of the corner
/// bricks), the bomb's blast, and the lock pictures of the sliding-door and door bricks. Their
/// templates are "Prefabs/effect/<name>" (brickfx::path); the pool keeps the break effects under
/// their names.
namespace brickfx {
inline constexpr const char* kSquares = "fangkuai";
/// The triangle shards, 01 to 04.
inline constexpr const char* kTriangles[4] = {"sanjiao_suikuai01", "sanjiao_suikuai02", "sanjiao_suikuai03",
                                              "sanjiao_suikuai04"};
inline constexpr const char* kBlast = "zhadanbaozha";
inline constexpr const char* kSlidingDoor = "KaiheAnimator";
inline constexpr const char* kDoorOpen = "tanqiu_men02_zhang";
inline constexpr const char* kDoorShut = "tanqiu_men02_he";
inline std::string path(const std::string& name) { return "Prefabs/effect/" + name; }
}  // namespace brickfx

/// The argument of an area effect raised on the board: type 0 column, 1 row, 2 row and
/// column, 3 bomb; row and col are cell labels.
struct EnemyData {
  int type = 0;
  int row = 0;
  int col = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EnemyData, type, row, col)

/// The labels a cell keeps for the whole level, and its current board position.
class EnemyArray : public eng::Component {
 public:
  int col = 0;
  int row = 0;
  eng::Vec2 aimPos;
};

/// Marks an item cell; isTrigger is set when a ball entered the item during the current
/// flight, so the next reveal takes it off the board.
class TiggerBox : public gdk_base_UI {
 public:
  bool isTrigger = false;
};

/// The brick's data and picture.
class itemMake : public eng::Component {
 public:
  int ID = 0;
  int type = 1;
  int typeID = 0;
  int num = 0;
  eng::Image* image = nullptr;
  eng::Text* text = nullptr;
  eng::Text* textID = nullptr;
  bool defaultOpen = true;
  /// The label's font size for one or two digits (read from the label at the first count);
  /// longer counts shrink so that they keep a margin inside the brick.
  int baseFontSize = 0;

  /// Stores the count (below 0 becomes 0), shows it, hides the label at 0, and tints the
  /// brick by its count.
  void setNum(int n);
  void setImage(eng::SpritePtr sprite);
  void initData(int type, int typeID);
  /// The coloured-brick sprite of this cell's typeID.
  void ResetImage();
  /// Plus/minus lock pictures.
  void OpenState();
  void CloseState();
  /// The count's colours for the body it stands on and the damage: white (gold while doubled)
  /// with a dark outline on the dark and coloured bodies; on the open plus/minus brick's light
  /// grey, dark navy (deep amber while doubled) with a light outline, so the figures read.
  void showDigits();
  bool lightBody = false;  ///< the picture under the count is light (the open plus/minus brick)
  bool doubled = false;    ///< double damage is on
  void setID(int id);
  void setOpen(bool open) { defaultOpen = open; }
};

/// A brick's lock: closed locks ignore hits; a plus/minus lock's sign follows its state.
class LockLock : public eng::Component {
 public:
  bool isOpen = true;
  bool isZheng = true;
  bool canChange = false;
  bool isJiaJian = false;

  void SetCanChange(bool b) { canChange = b; }
  void SetJiaJian(bool b) { isJiaJian = b; }
  void SetOpen(bool b);
  bool GetOpen() const { return isOpen; }
  bool GetZheng() const { return isZheng; }
  void OnChangeState();
};

/// A bomb brick's charge: goes off once, asking the board to clear the eight neighbours.
class Bomb : public eng::Component {
 public:
  bool haveBomb = false;
  void OnBomb();
};

/// The two door leaves of an open/close brick, 13 units wide open and 34 closed.
class KaiheAnim : public gdk_base_UI {
 public:
  eng::Node* leftItem = nullptr;
  eng::Node* rightItem = nullptr;
  int maxSize = 34;
  int minSize = 13;

  void OnStart() override { OpenState(); }
  void OpenAnim();
  void CloseAnim();
  void OpenState();
  void CloseState();
  /// Leaf width for tween value x (0..100), integer arithmetic.
  int widthFor(int x) const { return minSize + (maxSize - minSize) * x / 100; }

 private:
  void setWidth(int w);
};

/// The brick's hit logic.
class ZhangAiWu : public gdk_base_UI, public eng::ContactListener {
 public:
  int effectHitNum = 1;
  itemMake* itemMakeObj = nullptr;
  eng::NodeRef openObject, closeObject, dizhenGO;
  Bomb* myBomb = nullptr;
  LockLock* curLock = nullptr;
  bool isRecive = false;

  void _OnAwake() override { lookUp(); }
  void OnStart() override;
  void setNum(int n);
  void OnReciev() { isRecive = false; }
  bool GetRecive() const { return isRecive; }
  /// n hits at once, times the multiplier; a closed lock ignores them, a negative sign adds.
  void OnHitCount(int n);
  void OnHitOnce() { OnHitCount(1); }
  /// As many hits as the count.
  void OnBomb();
  /// The weakening tool: count div 3 + 1 hits at once, then its effect on the brick.
  void OnHitTweenty();
  /// Double damage for the turn; the count turns gold and pulses so the player sees it.
  void SetEffectTwo();
  void ResetEffect();
  void OpenState();
  void CloseState();

  void onCollisionEnter(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider* other) override;

 private:
  void lookUp();
  void cleanItem();
  void AddSui(const std::string& name);
  void AddOpenClose(const std::string& name, eng::NodeRef& slot);
  /// The open or closed look of the lock kinds (door leaves, plus/minus sprite, door effect).
  void showDoor(bool open);
  std::string breakEffect() const;
  void showDouble(bool on);
  /// A shut lock soaks up a hit: its picture blinks bright and settles back.
  void flashShut();
  /// The brick's colour when it was first hit: its shards fly in it.
  eng::Color breakColour_{1, 1, 1, 1};
  bool haveBreakColour_ = false;
  eng::Tween shutFlash_;
};

/// A break effect: shards fly out from the cell and fade; replays every time the pooled
/// node is shown again.
class BreakBurst : public eng::Component {
 public:
  /// A flash that grows and fades instead of flying shards (the bomb's blast).
  bool flash = false;
  void onEnable() override;
};

namespace bricks {
/// The tint of a plain brick with count n: cool colours for small counts, warm for large.
eng::Color colourFor(int n);
}  // namespace bricks
