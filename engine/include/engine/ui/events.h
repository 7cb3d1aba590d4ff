#pragma once
// Pointer events for UI nodes: one pointer (the mouse or the first touch), in world units.
//
// Each frame the Ui system reads the frame's pointer events (Input::pointerEvents) and finds,
// for each, the top-most node under the pointer that takes pointer input: a node with an
// enabled Image or Text whose raycastTarget is true. Later siblings and later subtrees are on
// top (they are drawn later); the persistent nodes are above the scene. A node inside a
// CanvasGroup with blocksRaycasts false, or outside the rectangle of an ancestor RectMask, is
// never hit. A full-screen image therefore blocks every view below it, even with no handler.
//
// Delivery: an event goes to the hit node and bubbles to its parents; the first node that has
// an enabled component implementing the handler interface takes it, and every such component
// on that node is called (through the error barrier). Enter and exit go to every node that the
// pointer entered or left. Up goes to the node that took the down; click follows only when the
// pointer is released over the node that took the down. The node that takes drags is the first
// one from the hit node up with a DragHandler; it gets the drag begin, every drag and the drag
// end, wherever the pointer goes. When a drag begins on another node than the one that took the down (a
// scroll view around a button), the pressed node gets its up at once and no click.
//
// Handlers may destroy nodes or change the tree: nodes are looked up again by weak reference
// for every event. Handlers run during System::beginFrame, before the fixed steps and update().
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/world.h"

namespace eng {

/// What a handler learns about the pointer. Positions are world units.
struct PointerEventData {
  Vec2 position;
  /// Where the pointer went down.
  Vec2 pressPosition;
  /// Movement since the previous pointer event.
  Vec2 delta;
  /// The node under the pointer (the raycast hit), or null.
  Node* hit = nullptr;
  /// The node that took the down, or null.
  Node* pressed = nullptr;
  /// Set false in onPointerDown to start a drag with the first movement (sliders do).
  bool useDragThreshold = true;
};

/// Handler interfaces: derive a Component from the ones you need and override the hook.
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  /// The pointer moved onto this node or one of its descendants.
  virtual void onPointerEnter(PointerEventData&) {}
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  /// The pointer left this node and its descendants.
  virtual void onPointerExit(PointerEventData&) {}
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  /// The pointer went down over this node (or a descendant that has no down handler).
  virtual void onPointerDown(PointerEventData&) {}
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  /// The pointer that went down on this node was released (anywhere).
  virtual void onPointerUp(PointerEventData&) {}
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  /// Released over the same node that took the down, without a drag taken elsewhere.
  virtual void onPointerClick(PointerEventData&) {}
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  /// The held pointer moved farther than Ui::kDragThreshold (or at once, see useDragThreshold).
  virtual void onBeginDrag(PointerEventData&) {}
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  /// Every pointer movement during a drag this node took.
  virtual void onDrag(PointerEventData&) {}
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  /// The pointer was released after a drag this node took.
  virtual void onEndDrag(PointerEventData&) {}
};

/// Clips its subtree's drawing and pointer input to its node's rectangle (a scroll viewport).
class RectMask : public Component {
 public:
  void render(RenderContext& rc) override;
  void renderPost(RenderContext& rc) override;
  bool isRenderable() const override { return true; }
};

/// The pointer event system and the rect layout pass. Install once per world.
class Ui : public System {
 public:
  /// Movement in world units before a held pointer starts a drag.
  static constexpr float kDragThreshold = 10;

  /// Adds the Ui system to the world unless it is there; returns it. Call after World::reset.
  static Ui& install();
  /// The top-most active node under `worldPos` that takes pointer input, or null. Works
  /// without install() (tests, the automation script).
  static Node* raycast(Vec2 worldPos);
  /// Lays out every layout group and content-size fitter under `root` now (the system does
  /// this each frame after update(); call it when sizes are needed at once).
  static void layout(Node& root);

  /// The node the pointer is held on, or null.
  Node* pressedNode() const { return lock(press_); }
  Node* draggedNode() const { return dragging_ ? lock(drag_) : nullptr; }

  void beginFrame() override;
  void afterUpdate() override;
  void sceneUnloading() override;

 private:
  void handle(const struct PointerEvent& ev);
  void updateHover(Node* hit, PointerEventData& d);

  std::vector<NodeRef> hover_;
  NodeRef press_, drag_;
  Vec2 pressPos_, lastPos_;
  bool held_ = false;
  bool dragging_ = false;
  bool useThreshold_ = true;
  bool capturedByGui_ = false;  // this press belongs to the immediate-mode GUI
};

/// Whether a node may be interacted with: every CanvasGroup above it (itself included) is
/// interactable. Selectable widgets also check their own flag.
bool groupsAllowInteraction(const Node* n);

}  // namespace eng
