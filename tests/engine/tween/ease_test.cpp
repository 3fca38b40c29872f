/*
 * Pins down the easing curves as pure functions from a time t to a progress value. One test walks
 * the whole enum range for the end points and for input outside 0 to 1, one compares sample points
 * with reference values, and one uses the symmetry of the in-out curves. Together they catch a
 * wrong formula, a wrong branch and a missing clamp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/ease.h"

namespace engine {
namespace {

constexpr Ease FIRST = Ease::Linear;
// The walk below steps through the integer values between these two, so it relies on the
// enumerators being consecutive. A curve added after this one is not covered until LAST moves.
constexpr Ease LAST = Ease::InOutBounce;

TEST(EaseTest, EveryCurveLandsExactlyOnZeroAndOne) {
    for (int i = static_cast<int>(FIRST); i <= static_cast<int>(LAST); ++i) {
        SCOPED_TRACE(i);
        const auto ease = static_cast<Ease>(i);
        // Exact equality matters because some raw formulas miss the ends: 2^(10t - 10) gives
        // 1/1024 at t = 0, not 0.
        EXPECT_EQ(Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so a plain range check can let it through; it must
        // count as 0.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(EaseTest, CurvesFollowThePennerFormulas) {
    // Reference values worked out from the published formulas, not from our code.
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Many in-out curves are sampled on both sides of the middle, since each half has its own
    // formula. OutBounce at 0.25, 0.5 and 0.8 lands in three different arcs; the first gives
    // 7.5625 * 0.25^2 = 0.4726562. The Back and Elastic rows go below 0 or above 1, so the results
    // must not be clamped.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},       {Ease::OutSine, 0.25f, 0.3826834f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},            {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},       {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},          {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},     {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},         {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},    {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.8f, 0.25f},            {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},    {Ease::InOutExpo, 0.8f, 0.9921875f},
        {Ease::InCirc, 0.8f, 0.4f},             {Ease::OutCirc, 0.25f, 0.6614378f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},   {Ease::InOutCirc, 0.8f, 0.9582576f},
        {Ease::InBack, 0.5f, -0.0876975f},      {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},  {Ease::InOutBack, 0.8f, 1.0925557f},
        {Ease::InElastic, 0.8f, -0.125f},       {Ease::OutElastic, 0.25f, 0.9116117f},
        {Ease::InOutElastic, 0.25f, 0.0119694f}, {Ease::InOutElastic, 0.8f, 1.0039062f},
        {Ease::InBounce, 0.8f, 0.6975f},        {Ease::OutBounce, 0.25f, 0.4726562f},
        {Ease::OutBounce, 0.5f, 0.765625f},     {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::InOutBounce, 0.8f, 0.88625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, InOutCurvesAreSymmetricAboutTheirMiddle) {
    // Both halves are written separately; a slip in one breaks the symmetry.
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                      Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
        for (float t : {0.1f, 0.3f, 0.45f}) {
            SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease) << " at " << t);
            // For InOutQuad, t = 0.1 gives 2 * 0.01 = 0.02, so t = 0.9 must give 0.98.
            EXPECT_NEAR(Evaluate(ease, 1 - t), 1 - Evaluate(ease, t), 1e-5f);
        }
        // The halves meet here, so a value off 0.5 would show as a jump in the middle of the
        // motion.
        EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-6f);
    }
}

}  // namespace
}  // namespace engine
