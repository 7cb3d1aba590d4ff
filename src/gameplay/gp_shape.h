#pragma once
// A picture that draws its sprite when it has one, and otherwise a flat shape of its own
// colour: a rounded square, a disc or a right triangle. The board's bricks, the balls and the
// aiming dots use it, so the game looks right whether or not a sprite file exists.
#include "engine/image.h"

namespace gp {

enum class Shape {
  RoundRect,
  Circle,
  TriangleBL,  ///< right angle at the bottom-left corner
  TriangleBR,
  TriangleTR,
  TriangleTL,
};

class ShapeImage : public eng::Image {
 public:
  explicit ShapeImage(Shape s = Shape::RoundRect, float cornerRadius = 10) : shape(s), radius(cornerRadius) {}
  Shape shape;
  /// Corner radius of the rounded square, in units.
  float radius;

  void render(eng::RenderContext& rc) override;
};

}  // namespace gp
