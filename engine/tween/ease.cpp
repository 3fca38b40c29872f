/*
 * Maps a tween's linear progress to eased progress with one closed formula per curve. Evaluate
 * pins both ends first, so the formulas only see t strictly between 0 and 1. InOut curves squeeze
 * the In shape into the first half and its mirror image into the second, meeting at 0.5. The code
 * keeps no state.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;              // about 10% overshoot
constexpr float BACK_IN_OUT = BACK * 1.525f;  // the same overshoot over half the time
// The elastic sines multiply this by 10t, so one swing takes 3/10 of the tween; the InOut pair
// uses 20t, giving 4.5/20.
constexpr float ELASTIC = 2 * PI / 3;
constexpr float ELASTIC_IN_OUT = 2 * PI / 4.5f;

// Four parabolas that meet at height 1. n is d squared, so the first reaches exactly 1 at t = 1/d;
// the later ones dip to 0.75, 0.9375 and 0.984375. At t = 0.5 the second applies and gives
// 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned so every tween lands exactly on its from and to values.
    if (!(t > 0)) return 0;
    // Needed by the exponential curves: InExpo would start at 2^-10, about 0.001, and OutExpo
    // would end as far short of 1.
    if (t >= 1) return 1;
    const float u = 1 - t;
    // At t = 0.75, h is 0.5 and InOutQuad gives 1 - 0.25 / 2 = 0.875, the mirror of 0.125 at t =
    // 0.25.
    const float h = -2 * t + 2;  // the mirrored half of the InOut curves
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * PI / 2);
        case Ease::OutSine: return std::sin(t * PI / 2);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - h * h / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - h * h * h / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - u * u * u * u;
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - h * h * h * h / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - u * u * u * u * u;
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - h * h * h * h * h / 2;
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        // The pinned ends keep the square roots of the Circ curves from going negative.
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - u * u);
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - h * h) + 1) / 2;
        // Dips below 0 before rising: at t = 0.5 it is about -0.088.
        case Ease::InBack: return (BACK + 1) * t * t * t - BACK * t * t;
        case Ease::OutBack: return 1 - (BACK + 1) * u * u * u + BACK * u * u;
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((BACK_IN_OUT + 1) * 2 * t - BACK_IN_OUT)) / 2
                            : (h * h * ((BACK_IN_OUT + 1) * -h + BACK_IN_OUT) + 2) / 2;
        // The 10.75 offset puts the sine at -1 when t reaches 1, so the curve arrives at 1.
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * ELASTIC);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * ELASTIC) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * ELASTIC_IN_OUT)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * ELASTIC_IN_OUT) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(u);
        case Ease::OutBounce: return OutBounce(t);
        // At t = 0.25 this is (1 - OutBounce(0.5)) / 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace engine
