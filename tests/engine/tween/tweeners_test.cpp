/*
 * Runs fades, moves, scales and paths on an engine stepped at a fixed 1/60 second and reads the
 * target after a known number of frames. The first frame only starts a tween, so the counts carry
 * one extra: 31 frames are half of a one-second tween, 61 all of it. Linear easing makes the
 * halfway values plain averages, and end values are compared exactly.
 */
#include <algorithm>
#include <vector>

#include "engine/core/opacity.h"
#include "tests/engine/tween/tween_test_fixture.h"

namespace engine {
namespace {

// Keeps its opacity in a plain field, so the test can set the start value and read the result
// without drawing.
class Glow : public Component, public IOpacity {
public:
    ENGINE_COMPONENT(Glow)
    float Opacity() const override { return alpha; }
    void SetOpacity(float a) override { alpha = a; }
    float alpha = 1;
};

TEST_F(TweenTest, FadeDrivesAnyOpacityAndRefusesTheRest) {
    auto* glow = object->AddComponent<Glow>();
    glow->alpha = 0.2f;
    Tweens::Fade(glow, 0.1f, 1).SetEase(Ease::Linear);
    glow->alpha = 0.7f;  // read when the fade starts, not when it is made
    Frames(31);
    // Half way from 0.7 to 0.1 is 0.4; starting from the 0.2 held when the tween was made would
    // give 0.15.
    EXPECT_NEAR(glow->alpha, 0.4f, 1e-4f);
    EXPECT_TRUE(Tweens::IsTweening(object)) << "found through the component's GameObject";
    Frames(30);
    EXPECT_EQ(glow->alpha, 0.1f) << "exactly, where a + (b - a) * t would miss by a bit";

    LogCapture log;
    EXPECT_FALSE(Tweens::Fade(transform, 0, 1).IsActive());
    EXPECT_TRUE(log.Contains("IOpacity"));
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, MoveReachesAWorldPointAndScaleALocalSize) {
    Transform* board = GameObject::Create("board")->GetTransform();
    board->SetLocalPosition({100, 0});
    board->SetLocalScale({2, 2, 1});
    Transform* cell = GameObject::Create("cell", board)->GetTransform();
    Tweens::Move(cell, {110, 20}, 1).SetEase(Ease::Linear);
    Tweens::Scale(cell, {3, 3, 1}, 1).SetEase(Ease::Linear);
    // The cell starts at world (100, 0), so half way is (105, 10). The end is local ((110 - 100) /
    // 2, 20 / 2) = (5, 10), while the scale is local and ignores the board's 2.
    Frames(31);
    EXPECT_NEAR(cell->Position().x, 105, 1e-3f);
    EXPECT_NEAR(cell->Position().y, 10, 1e-3f);
    EXPECT_NEAR(cell->LocalScale().x, 2, 1e-4f);
    Frames(30);
    EXPECT_EQ(cell->Position(), Vec3(110, 20));
    EXPECT_EQ(cell->LocalPosition(), Vec3(5, 10));
    EXPECT_EQ(cell->LocalScale(), Vec3(3, 3, 1));
}

TEST_F(TweenTest, PathGoesThroughEveryWaypointInItsSpace) {
    const std::vector<Vec3> shape = {{10, 0}, {10, 10}, {0, 10}};
    const Vec3 offset(100, 0);
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        Transform* board = GameObject::Create("board")->GetTransform();
        board->SetLocalPosition(offset);
        Transform* t = GameObject::Create("piece", board)->GetTransform();
        std::vector<Vec3> waypoints = shape;
        if (!local)
            for (Vec3& w : waypoints) w += offset;
        Tween path = Tweens::Path(t, waypoints, 2, local).SetEase(Ease::Linear);
        std::vector<float> closest(waypoints.size(), 1e9f);
        for (int frame = 0; frame <= 120; ++frame) {
            Frames(1);
            const Vec3 p = local ? t->LocalPosition() : t->Position();
            for (size_t i = 0; i < waypoints.size(); ++i) closest[i] = std::min(closest[i], Distance(p, waypoints[i]));
        }
        // The straight legs add up to 30 units over 120 steps, about 0.25 a step, so even the
        // nearest frame can miss a waypoint by about half a step.
        for (size_t i = 0; i < waypoints.size(); ++i) EXPECT_LT(closest[i], 0.2f) << "waypoint " << i;
        EXPECT_FALSE(path.IsActive());
        EXPECT_EQ(t->LocalPosition(), shape.back());
    }
}

TEST_F(TweenTest, PathSpreadsItsTimeByLength) {
    // A short leg then one twice as long: at an even speed the first waypoint comes at a third.
    Tweens::Path(transform, {{10, 0}, {30, 0}}, 1, true).SetEase(Ease::Linear);
    // One frame to start, then 20 of 60 steps: a third of the 30 units.
    Frames(1 + 20);
    EXPECT_NEAR(X(), 10, 1e-3f);
    Frames(20);
    EXPECT_NEAR(X(), 20, 1e-2f) << "between samples the speed is only nearly even";
    EXPECT_EQ(transform->LocalPosition().y, 0.0f);
}

}  // namespace
}  // namespace engine
