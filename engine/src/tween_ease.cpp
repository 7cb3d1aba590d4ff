// Penner's ease equations, computed in double so that the interior values match the
// reference curves to float precision.
#include <cmath>

#include "engine/ease.h"

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;  // about 10 % overshoot
// Each half of the in-out curve is scaled by 1/2, so it needs a larger constant: about 20 %
// overshoot within a half is again about 10 % of the whole.
constexpr double kBackInOut = kBack * 1.525;

double powIn(double t, int n) { return std::pow(t, n); }
// powIn turned round, 1 - powIn(1 - t): for n = 2, t = 0.5 gives 0.75 instead of 0.25.
double powOut(double t, int n) { return 1 - std::pow(1 - t, n); }
// The factor 2^(n - 1) makes the halves meet at 0.5: for n = 2, 2 × 0.25 = 0.5 from the left and 1
// - 1 / 2 = 0.5 from the right.
double powInOut(double t, int n) {
  return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2;
}

// Four arcs of the same parabola, each shifted to its own low point. They join at height 1,
// because n1 is d1 squared: at t = 1 / d1 the first gives 1, and the second gives 0.25 + 0.75. The
// low points rise through 0.75, 0.9375 and 0.984375, so the bounces shrink.
double bounceOut(double t) {
  constexpr double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

// Expects t strictly between 0 and 1, as ease ensures; the square roots of the Circ curves need
// that range.
double evaluate(EaseKind kind, double t) {
  switch (kind) {
    case EaseKind::Linear:
      return t;
    case EaseKind::InSine:
      return 1 - std::cos(t * kPi / 2);
    case EaseKind::OutSine:
      return std::sin(t * kPi / 2);
    case EaseKind::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case EaseKind::InQuad:
      return powIn(t, 2);
    case EaseKind::OutQuad:
      return powOut(t, 2);
    case EaseKind::InOutQuad:
      return powInOut(t, 2);
    case EaseKind::InCubic:
      return powIn(t, 3);
    case EaseKind::OutCubic:
      return powOut(t, 3);
    case EaseKind::InOutCubic:
      return powInOut(t, 3);
    case EaseKind::InQuart:
      return powIn(t, 4);
    case EaseKind::OutQuart:
      return powOut(t, 4);
    case EaseKind::InOutQuart:
      return powInOut(t, 4);
    case EaseKind::InQuint:
      return powIn(t, 5);
    case EaseKind::OutQuint:
      return powOut(t, 5);
    case EaseKind::InOutQuint:
      return powInOut(t, 5);
    case EaseKind::InExpo:
      return std::pow(2.0, 10 * t - 10);
    case EaseKind::OutExpo:
      return 1 - std::pow(2.0, -10 * t);
    case EaseKind::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
    case EaseKind::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case EaseKind::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseKind::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case EaseKind::InBack:
      // Dips below zero first, about -0.088 at t = 0.5, so users of the result must cope with
      // values outside 0..1.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case EaseKind::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
    case EaseKind::InOutBack:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                     : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case EaseKind::InElastic:
      // A sine with a period of 0.3 under an envelope that doubles every 0.1 of t.
      return -std::pow(2.0, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
    case EaseKind::OutElastic:
      return std::pow(2.0, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
    case EaseKind::InOutElastic: {
      constexpr double c5 = 2 * kPi / 4.5;
      return t < 0.5 ? -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                     : (std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
    }
    case EaseKind::InBounce:
      return 1 - bounceOut(1 - t);
    case EaseKind::OutBounce:
      return bounceOut(t);
    case EaseKind::InOutBounce:
      // Two half-size bounces: t = 0.25 gives (1 - bounceOut(0.5)) / 2 = (1 - 0.765625) / 2, about
      // 0.117.
      return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
  }
  // Reached by a value outside the listed kinds, which is treated as linear.
  return t;
}

}  // namespace

// Back and Elastic leave 0..1 in between, so the result is not clamped.
float ease(EaseKind kind, float t) {
  // The ends are pinned: the raw exponential and elastic formulas miss them by 2^-10, and a
  // tween must land exactly on its target.
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  return static_cast<float>(evaluate(kind, t));
}

const char* easeName(EaseKind kind) {
  // clang-format off
  static const char* const names[] = {
      "Linear",
      "InSine", "OutSine", "InOutSine",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InQuint", "OutQuint", "InOutQuint",
      "InExpo", "OutExpo", "InOutExpo",
      "InCirc", "OutCirc", "InOutCirc",
      "InBack", "OutBack", "InOutBack",
      "InElastic", "OutElastic", "InOutElastic",
      "InBounce", "OutBounce", "InOutBounce",
  };
  // clang-format on
  auto i = static_cast<size_t>(kind);
  // The enum value is the index, so the names must keep the order of EaseKind. A value past the
  // table, or a negative one turned huge by the cast, gives "?".
  return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

}  // namespace eng
