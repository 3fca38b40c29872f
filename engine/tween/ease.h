#pragma once
// Easing curves (Robert Penner's set): how a tween's progress maps to its values over time.

namespace engine {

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

// The eased progress at t: exactly 0 at t <= 0 (and NaN) and exactly 1 at t >= 1; Back and
// Elastic go past 0 and 1 in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
