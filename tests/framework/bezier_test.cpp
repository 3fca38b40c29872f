/*
 * Checks Bézier curves at three levels: single curve points, the list of points a BezierMove
 * samples, and the moves it plays over time. The curve points are plain arithmetic and need no
 * engine. The other cases run on a fixture that owns an engine with one object and steps it in
 * fixed 1/60 s frames, so lengths in seconds turn into exact frame counts. A mover takes its point
 * count from DoBezier, so the path functions are called after it and reflect the latest call.
 * Expected paths come from separate closed formulas, not from the functions being checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "framework/bezier_move.h"
#include "framework/bezier_utils.h"

namespace {

using engine::Vec3;
using VexFramework::BezierMove;
using VexFramework::BezierUtils;

// Compares axis by axis, so a failure names the axis that is off. The tolerance absorbs float
// rounding; where a value has to be hit exactly, the tests use EXPECT_EQ instead.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BezierUtilsTest, CurvePointsInThreeDimensions) {
    // At t = 0.25 the quadratic weights are 0.5625, 0.375 and 0.0625, so z = 0.375 × 3 + 0.0625 ×
    // 6 = 1.5.
    const Vec3 s(0, 0, 0), c(1, 2, 3), e(2, 0, 6);
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so z = 3/8 × 2 + 3/8 × 2 + 1/8 × 4 =
    // 2.
    const Vec3 c1(0, 1, 2), c2(1, 1, 2), e3(1, 0, 4);
    const struct {
        float t;
        Vec3 quadratic, cubic;
    } cases[] = {
        {0, s, s},
        {0.25f, {0.5f, 0.75f, 1.5f}, {0.15625f, 0.5625f, 1.1875f}},
        {0.5f, {1, 1, 3}, {0.5f, 0.75f, 2}},
        {1, e, e3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.t);
        ExpectNear(BezierUtils::Bezier2(s, c, e, k.t), k.quadratic);
        ExpectNear(BezierUtils::Bezier3(s, c1, c2, e3, k.t), k.cubic);
    }
    // Exact equality, unlike the loop above: at t = 1 and t = 0 the result must be the end or
    // start itself, with no rounding left over.
    EXPECT_EQ(BezierUtils::Bezier2(s, c, e, 1), e);
    EXPECT_EQ(BezierUtils::Bezier3(s, c1, c2, e3, 0), s);
}

class BezierMoveTest : public ::testing::Test {
protected:
    static constexpr double DT = 1.0 / 60;
    // Some cases provoke log messages on purpose, so stderr is silenced for the test and switched
    // back on in TearDown.
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override { engine::Log::SetStderr(true); }
    void Frames(int n) { engine.StepFrames(n, DT); }

    // Members are built in declaration order: the engine has to exist before the object is
    // created, and the object before its transform is fetched. Keep these three in this order.
    engine::Engine engine;
    engine::GameObject* object = engine::GameObject::Create("piece");
    engine::Transform* transform = object->GetTransform();
};

// Curves whose points have a closed form: x = 2t, y = 4t(1 − t), z = 4t² and x = 3t,
// y = 9t(1 − t), z = t³.
const Vec3 START(0, 0, 0);
// Only the control point has a y other than 0, and its weight is 2t(1 − t), which gives y = 2 ×
// 2t(1 − t) = 4t(1 − t).
const Vec3 QUAD_CONTROL(1, 2, 0), QUAD_END(2, 0, 4);
// Both control points have y = 3, so y = 3 × (3t(1 − t)² + 3t²(1 − t)) = 9t(1 − t).
const Vec3 CUBIC_CONTROL1(1, 3, 0), CUBIC_CONTROL2(2, 3, 0), CUBIC_END(3, 0, 1);
Vec3 Quadratic(float t) {
    return {2 * t, 4 * t * (1 - t), 4 * t * t};
}
Vec3 Cubic(float t) {
    return {3 * t, 9 * t * (1 - t), t * t * t};
}

// Expects n points at t = 1/n, 2/n up to 1, so the start is not part of the path. For n = 4 they
// lie at 0.25, 0.5, 0.75 and 1. The size check returns early on a mismatch, which keeps the
// indexing below in range; n must be at least 1 for path.back().
void ExpectPath(const std::vector<Vec3>& path, size_t n, Vec3 (*curve)(float), Vec3 end) {
    ASSERT_EQ(path.size(), n);
    for (size_t k = 0; k < n; ++k) {
        SCOPED_TRACE(testing::Message() << "point " << k);
        ExpectNear(path[k], curve(static_cast<float>(k + 1) / static_cast<float>(n)));
    }
    EXPECT_EQ(path.back(), end) << "the last point is exactly the end";
}

TEST_F(BezierMoveTest, PathHasOnePointPerStepEndingExactlyAtTheEnd) {
    auto* mover = object->AddComponent<BezierMove>();
    {
        SCOPED_TRACE("before any move");
        ExpectPath(mover->Bezier2Path(START, QUAD_CONTROL, QUAD_END), 3, Quadratic, QUAD_END);
    }
    // The count is a float whose fraction is dropped, not rounded: 10.9 gives 10 points.
    const struct {
        float pointCount;
        size_t expected;
    } cases[] = {{10, 10}, {1, 1}, {10.9f, 10}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointCount " << c.pointCount);
        // Called here for its side effect: it leaves the point count in the mover, and the path
        // function on the next line samples with it. The cubic overload below does the same.
        mover->DoBezier(QUAD_CONTROL, QUAD_END, 1, c.pointCount);
        ExpectPath(mover->Bezier2Path(START, QUAD_CONTROL, QUAD_END), c.expected, Quadratic, QUAD_END);
        mover->DoBezier(CUBIC_CONTROL1, CUBIC_CONTROL2, CUBIC_END, 1, c.pointCount);
        ExpectPath(mover->Bezier3Path(START, CUBIC_CONTROL1, CUBIC_CONTROL2, CUBIC_END), c.expected, Cubic,
                   CUBIC_END);
    }
}

TEST_F(BezierMoveTest, BadPointCountsAreClampedAndLogged) {
    auto* mover = object->AddComponent<BezierMove>();
    engine::LogCapture log;
    // Whatever is below one point, NaN included, becomes 1, and a huge count becomes
    // MAX_POINT_COUNT. 0.5 belongs here because dropping its fraction would leave no point at all.
    const struct {
        float pointCount;
        size_t expected;
    } cases[] = {{0, 1},
                 {0.5f, 1},
                 {-5, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 1},
                 {1e9f, static_cast<size_t>(BezierMove::MAX_POINT_COUNT)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointCount " << c.pointCount);
        // Cleared for each case, so a message from the previous count cannot satisfy the check
        // below.
        log.Clear();
        engine::Tween tween = mover->DoBezier(QUAD_CONTROL, QUAD_END, 1, c.pointCount);
        EXPECT_TRUE(tween.IsActive()) << "the object still gets its move";
        EXPECT_TRUE(log.Contains("pointCount"));
        EXPECT_EQ(mover->Bezier2Path(START, QUAD_CONTROL, QUAD_END).size(), c.expected);
    }
}

TEST_F(BezierMoveTest, MovesThroughThePathInWorldSpaceAndArrivesAfterDt) {
    // Under a moved parent, so a local-space path would land elsewhere.
    engine::Transform* board = engine::GameObject::Create("board")->GetTransform();
    // The piece sits at its parent's origin, so its world position at the beginning is (1, 2, 0),
    // the same as start below.
    board->SetLocalPosition({1, 2, 0});
    const Vec3 start(1, 2, 0), control1(4, 8, 0), control2(6, -4, 1), end(7, 2, 0);
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "cubic" : "quadratic");
        engine::Transform* piece = engine::GameObject::Create("piece", board)->GetTransform();
        const float dt = 4;
        engine::Tween tween = cubic ? BezierUtils::DoBezier(piece, control1, control2, end, dt)
                                    : BezierUtils::DoBezier(piece, control1, end, dt);
        std::vector<Vec3> points;
        for (int k = 1; k <= 10; ++k)
            points.push_back(cubic ? BezierUtils::Bezier3(start, control1, control2, end, k / 10.0f)
                                   : BezierUtils::Bezier2(start, control1, end, k / 10.0f));
        // The smallest distance seen so far to each path point. It starts far above any real
        // distance, and the piece has to come within 0.1 of all ten points at some frame.
        std::vector<float> closest(points.size(), 1e9f);
        // It starts in the first frame's tween pass and takes dt × 60 further frames.
        for (int frame = 0; frame < 240; ++frame) {
            // 4 s are 240 steps of 1/60 s, plus the frame in which the tween starts. After this
            // loop one step is therefore left, which the checks below rely on.
            Frames(1);
            for (size_t k = 0; k < points.size(); ++k)
                closest[k] = std::min(closest[k], engine::Distance(piece->Position(), points[k]));
        }
        for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(closest[k], 0.1f) << "path point " << k;
        EXPECT_TRUE(tween.IsActive()) << "one frame to go";
        EXPECT_GT(engine::Distance(piece->Position(), end), 1e-4f);
        Frames(1);
        ExpectNear(piece->Position(), end);
        EXPECT_FALSE(tween.IsActive()) << "removed once complete";
    }
}

TEST_F(BezierMoveTest, ANewMoveStopsEveryTweenOfTheObjectWhereItIs) {
    auto* mover = object->AddComponent<BezierMove>();
    int completed = 0;
    engine::Tween first =
        mover->DoBezier({50, 50, 0}, {100, 0, 0}, 1, 10).OnComplete([&completed] { ++completed; });
    // A tween the mover did not create, to show that a new move stops it as well.
    engine::Tween grow = engine::Tweens::Scale(transform, {3, 3, 3}, 1);
    // One frame to start and ten of the sixty that make up the second, so both tweens are stopped
    // well before their ends.
    Frames(11);
    const Vec3 here = transform->Position();
    const Vec3 scale = transform->LocalScale();

    engine::Tween second = mover->DoBezier({0, -5, 0}, {0, -10, 0}, 1, 10);
    // No frame has run since the second DoBezier, so the old tweens must be gone by the time it
    // returns, and the object must not have jumped.
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(grow.IsActive());
    EXPECT_EQ(completed, 0) << "killed, not completed";
    EXPECT_EQ(transform->Position(), here);
    EXPECT_EQ(transform->LocalScale(), scale);
    // The starting frame plus 60 frames for the one-second move.
    Frames(61);
    ExpectNear(transform->Position(), {0, -10, 0});
    EXPECT_FALSE(second.IsActive());
}

TEST_F(BezierMoveTest, DoBezierAddsOneMoverAndReusesIt) {
    // The object has no BezierMove yet, so this call adds one; the cubic call after it has to find
    // that one instead of adding a second.
    EXPECT_TRUE(BezierUtils::DoBezier(transform, {1, 1, 0}, {2, 0, 0}, 1).IsActive());
    EXPECT_TRUE(BezierUtils::DoBezier(transform, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, 1).IsActive());
    std::vector<BezierMove*> movers;
    object->GetComponents(movers);
    EXPECT_EQ(movers.size(), 1u);

    engine::LogCapture log;
    // A null transform gives an inactive tween and exactly one log line, not a crash.
    EXPECT_FALSE(BezierUtils::DoBezier(nullptr, {1, 1, 0}, {2, 0, 0}, 1).IsActive());
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
