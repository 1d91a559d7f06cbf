#pragma once
// Easing curves: the standard Penner set. EaseValue maps linear progress t in [0, 1] to eased
// progress; every curve gives 0 at 0 and 1 at 1. Back and Elastic overshoot (values outside [0, 1]).
#include <optional>
#include <string_view>

namespace rw {

enum class Ease {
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

// t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// "OutBack" and back, for authored data.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace rw
