#pragma once
// Ease curves: pure functions from linear progress to eased progress, Robert Penner's
// formulas. Plot them, test them, call them from anywhere.
#include <array>

namespace eng {

/// The standard ease set. Every curve maps 0 to 0 and 1 to 1 exactly; Back and Elastic
/// overshoot in between (Back dips below 0 or rises above 1, Elastic rings).
// clang-format off
enum class EaseKind {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on
/// Short spelling used by the tween builder: `.ease(Ease::OutBack)`.
using Ease = EaseKind;

/// Every kind in declaration order (tables, tools, tests).
// clang-format off
inline constexpr std::array<EaseKind, 31> kAllEaseKinds = {
    EaseKind::Linear,
    EaseKind::InSine, EaseKind::OutSine, EaseKind::InOutSine,
    EaseKind::InQuad, EaseKind::OutQuad, EaseKind::InOutQuad,
    EaseKind::InCubic, EaseKind::OutCubic, EaseKind::InOutCubic,
    EaseKind::InQuart, EaseKind::OutQuart, EaseKind::InOutQuart,
    EaseKind::InQuint, EaseKind::OutQuint, EaseKind::InOutQuint,
    EaseKind::InExpo, EaseKind::OutExpo, EaseKind::InOutExpo,
    EaseKind::InCirc, EaseKind::OutCirc, EaseKind::InOutCirc,
    EaseKind::InBack, EaseKind::OutBack, EaseKind::InOutBack,
    EaseKind::InElastic, EaseKind::OutElastic, EaseKind::InOutElastic,
    EaseKind::InBounce, EaseKind::OutBounce, EaseKind::InOutBounce,
};
// clang-format on

/// Eased progress for linear progress t. t is clamped to 0..1, so ease(k, 0) is exactly 0 and
/// ease(k, 1) exactly 1 for every kind. Pure: no state, safe from any thread.
float ease(EaseKind kind, float t);

/// The kind's name as written in code ("OutBack").
const char* easeName(EaseKind kind);

}  // namespace eng
