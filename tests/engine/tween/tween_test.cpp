/*
 * Checks single tweens from creation to removal by stepping the engine frame by frame and
 * comparing positions, callback counts and callback frames. A tween's first pass runs at time 0,
 * so a one-second tween that starts on frame n completes on frame n + 60 after 61 updates. Watch
 * attaches a Calls record to a tween, and the tests read their counts and frame numbers from it.
 * Later tests cover what can cut a tween short: kills, destroyed targets, its own callbacks and
 * the end of its engine.
 */
#include <cmath>
#include <string>

#include "tests/engine/tween/tween_test_fixture.h"

namespace engine {
namespace {

// Makes a tween from its Update on one frame, and notes whether it had started by LateUpdate.
class Spawner : public Component {
public:
    ENGINE_COMPONENT(Spawner)
    uint64_t atFrame = 0;
    // Has to be set before atFrame comes round, since Update and LateUpdate both dereference it on
    // that frame.
    Calls* calls = nullptr;
    bool startedBeforeLateUpdate = false;
    void Update() override {
        if (Time::FrameCount() == atFrame) Watch(Tweens::MoveLocal(GetTransform(), {10, 0}, 1), *calls);
    }
    // Runs after the tween pass of the same frame, so a start count of 1 here places that pass
    // between Update and LateUpdate.
    void LateUpdate() override {
        if (Time::FrameCount() == atFrame) startedBeforeLateUpdate = calls->start == 1;
    }
};

// Something a Float tween drives through a raw pointer, as game code does.
class Meter : public Component {
public:
    ENGINE_COMPONENT(Meter)
    float value = 0;
};

TEST_F(TweenTest, MoveHitsItsEasedHalfwayAndLandsOnTheSixtiethFrame) {
    struct Case {
        Ease ease;
        float halfway;
    };
    // Halfway through a move of 10, InQuad gives 0.5^2 * 10 = 2.5 and OutCubic gives (1 - 0.5^3) *
    // 10 = 8.75.
    for (const Case c : {Case{Ease::Linear, 5}, Case{Ease::InQuad, 2.5f}, Case{Ease::OutCubic, 8.75f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        Transform* t = GameObject::Create("mover")->GetTransform();
        t->SetLocalPosition({0, 3});
        Calls calls;
        Tween tween = Tweens::MoveLocal(t, {10, 3}, 1).SetEase(c.ease);
        Watch(tween, calls);
        Frames(1);
        const uint64_t started = Frame();
        EXPECT_EQ(calls.startFrame, started);
        EXPECT_EQ(t->LocalPosition(), Vec3(0, 3)) << "t = 0 in its first pass";
        Frames(30);
        EXPECT_NEAR(t->LocalPosition().x, c.halfway, 1e-3f);
        // This reaches 59/60 of the duration, the last pass before the end, so a tween that
        // finished a frame early would be caught.
        Frames(29);
        EXPECT_EQ(calls.complete, 0);
        EXPECT_LT(t->LocalPosition().x, 10.0f);
        Frames(1);
        EXPECT_EQ(calls.completeFrame, started + 60);
        EXPECT_EQ(t->LocalPosition(), Vec3(10, 3)) << "exactly on the end value";
        // 60 steps plus the pass at time 0.
        EXPECT_EQ(calls.update, 61);
        EXPECT_FALSE(tween.IsActive()) << "auto-killed in the pass it completed";
        EXPECT_EQ(Tweens::Count(), 0u);
    }
}

TEST_F(TweenTest, TweenMadeInUpdateStartsInThatFramesPass) {
    Calls calls;
    auto* spawner = object->AddComponent<Spawner>();
    spawner->atFrame = 5;
    spawner->calls = &calls;
    // The spawner acts in the fifth frame, and the tween must start there and not on frame 6.
    Frames(5);
    EXPECT_EQ(calls.startFrame, 5u);
    EXPECT_TRUE(spawner->startedBeforeLateUpdate);
    Frames(59);
    EXPECT_EQ(calls.complete, 0);
    Frames(1);
    EXPECT_EQ(calls.completeFrame, 65u);
}

TEST_F(TweenTest, DelayedTweenCapturesItsFromValueWhenItStarts) {
    Calls calls;
    Watch(Tweens::MoveLocal(transform, {10, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f), calls);
    // The tween is still waiting on frame 10. Had it read its start at creation, it would set off
    // from 0 and undo the move to 4 made below.
    Frames(10);
    transform->SetLocalPosition({4, 0});  // something else moves the piece while it waits
    Frames(20);
    // The counts cannot be negative, so a sum of 0 means that none of the three callbacks fired
    // during the delay.
    EXPECT_EQ(calls.start + calls.play + calls.update, 0);
    Frames(1);
    EXPECT_EQ(calls.startFrame, 31u);
    EXPECT_EQ(X(), 4.0f);
    Frames(30);
    // Halfway from the captured 4 to 10.
    EXPECT_NEAR(X(), 7, 1e-3f);
    Frames(30);
    EXPECT_EQ(calls.completeFrame, 91u);
    EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndReportEveryStep) {
    struct Case {
        LoopType type;
        float atOneAndAQuarter;
        float end;
    };
    // A quarter into the second loop, Restart is at 2.5 on its way up, while Yoyo has come back
    // from 10 to 7.5 and ends at 0.
    for (const Case c : {Case{LoopType::Restart, 2.5f, 10}, Case{LoopType::Yoyo, 7.5f, 0}}) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        Transform* t = GameObject::Create("looper")->GetTransform();
        Calls calls;
        Watch(Tweens::MoveLocal(t, {10, 0}, 1).SetEase(Ease::Linear).SetLoops(2, c.type), calls);
        Frames(1);
        const uint64_t started = Frame();
        Frames(59);
        EXPECT_EQ(calls.step, 0);
        Frames(1);
        EXPECT_EQ(calls.step, 1);
        // The end of a loop that is not the last counts as a step and not as a completion.
        EXPECT_EQ(calls.complete, 0);
        Frames(15);
        EXPECT_NEAR(t->LocalPosition().x, c.atOneAndAQuarter, 1e-3f);
        Frames(45);
        EXPECT_EQ(calls.step, 2);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_EQ(calls.completeFrame, started + 120);
        EXPECT_EQ(calls.start, 1) << "a new loop is not a new start";
        EXPECT_EQ(t->LocalPosition().x, c.end);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Calls calls;
    Tween tween = Tweens::MoveLocal(transform, {10, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Watch(tween, calls);
    Frames(1 + 150);
    // 150 frames are 2.5 s, which holds five loops of 0.5 s.
    EXPECT_EQ(calls.step, 5);
    EXPECT_TRUE(std::isinf(tween.Duration()));
    tween.Complete();
    EXPECT_TRUE(tween.IsPlaying()) << "there is no end to jump to";
    // The true argument asks for completion before the kill. An endless tween is removed all the
    // same, but its OnComplete does not fire.
    tween.Kill(true);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls.complete, 0);
}

TEST_F(TweenTest, RealtimeTweensRunAtTimeScaleZeroGameTimeOnesWait) {
    Transform* menu = GameObject::Create("menu")->GetTransform();
    Tweens::MoveLocal(transform, {10, 0}, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, while the other follows the scaled game clock.
    Tweens::MoveLocal(menu, {10, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(31);
    EXPECT_NEAR(menu->LocalPosition().x, 5, 1e-3f);
    EXPECT_EQ(X(), 0.0f);
    Time::SetTimeScale(0.5f);
    // 30 frames at half speed add 0.25 s of game time, so the first tween reaches 2.5 while the
    // menu one gets its full second half.
    Frames(30);
    EXPECT_NEAR(X(), 2.5f, 1e-3f) << "half speed";
    EXPECT_EQ(menu->LocalPosition().x, 10.0f) << "the time scale never touched it";
}

TEST_F(TweenTest, PauseHoldsAndRewindGoesBackToTheStartPaused) {
    Calls calls;
    transform->SetLocalPosition({2, 0});
    Tween tween = Tweens::MoveLocal(transform, {12, 0}, 1).SetEase(Ease::Linear);
    Watch(tween, calls);
    Frames(31);
    tween.Pause();
    Frames(20);
    EXPECT_NEAR(X(), 7, 1e-3f);
    // Elapsed stays at 0.5 s through the 20 paused frames, so resuming continues from there with
    // no jump.
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
    tween.TogglePause();
    EXPECT_EQ(calls.play, 2) << "resuming fires OnPlay at once";
    Frames(15);
    // 0.75 of the way from 2 to 12.
    EXPECT_NEAR(X(), 9.5f, 1e-3f);

    tween.Rewind();
    EXPECT_EQ(X(), 2.0f);
    EXPECT_FALSE(tween.IsPlaying());
    Frames(10);
    EXPECT_EQ(X(), 2.0f);
    tween.Play();
    // Play after Rewind has no extra pass at time 0: 30 frames are the full half second. Restart
    // differs, as the next test shows.
    Frames(30);
    EXPECT_NEAR(X(), 7, 1e-3f) << "plays again from the start";
    // Neither the resume nor the rewind counts as a new start, so OnStart stays at one call.
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.complete, 0);
}

TEST_F(TweenTest, AutoKillRemovesACompletedTweenWithoutItItStaysForRestart) {
    Calls calls;
    Tween kept = Tweens::MoveLocal(transform, {10, 0}, 1).SetEase(Ease::Linear).SetAutoKill(false);
    Watch(kept, calls);
    Frames(61);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(kept.IsPlaying());
    EXPECT_EQ(Tweens::Count(), 1u);
    Frames(10);
    // The ten frames after completion add nothing to the 61 updates. That also frees the target
    // for other tweens, as this one no longer writes to it.
    EXPECT_EQ(calls.update, 61) << "a completed tween is left alone";

    kept.Restart();
    EXPECT_EQ(X(), 0.0f) << "start values back at once";
    // The first pass after a restart is at time 0 again, so the completion is counted from this
    // frame.
    Frames(1);
    const uint64_t restarted = Frame();
    EXPECT_EQ(calls.play, 2);
    Frames(60);
    EXPECT_EQ(calls.completeFrame, restarted + 60) << "a restart is timed like a new tween";
    EXPECT_EQ(calls.complete, 2);
    EXPECT_EQ(calls.start, 1);

    // Runs from 10 to 0 on the same transform as the finished but kept tween, which must not pull
    // the piece back to 10.
    Tween once = Tweens::MoveLocal(transform, {0, 0}, 0.5f);
    Frames(31);
    EXPECT_FALSE(once.IsActive());
    once.Restart();
    Frames(5);
    EXPECT_EQ(X(), 0.0f) << "a dead handle restarts nothing";
}

TEST_F(TweenTest, CompleteJumpsToTheEndThroughDelayAndLoops) {
    Calls calls;
    Tween tween = Tweens::MoveLocal(transform, {10, 0}, 1).SetDelay(1).SetLoops(3);
    Watch(tween, calls);
    // Five frames are well inside the one-second delay, so the tween has not started yet.
    Frames(5);
    tween.Complete();
    EXPECT_EQ(X(), 10.0f);
    // The jump fires the callbacks that were skipped: one start, a step for each of the three
    // loops and one completion. The tween is gone right away, without another frame.
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.step, 3);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    Transform* other = GameObject::Create("other")->GetTransform();
    Calls moved, scaled, kept;
    Watch(Tweens::MoveLocal(transform, {10, 0}, 1), moved);
    Watch(Tweens::Scale(transform, {2, 2, 1}, 1), scaled);
    Watch(Tweens::MoveLocal(other, {10, 0}, 1), kept);
    auto* meter = other->GetGameObject()->AddComponent<Meter>();
    // The closures hide the object they work on from the tween system, so SetTarget is what ties
    // this tween to the meter.
    Tweens::Float([meter] { return meter->value; }, [meter](float v) { meter->value = v; }, 1, 1).SetTarget(meter);
    Frames(10);
    // The count covers the move and the scale. What remains is the other object's move and the
    // meter tween.
    EXPECT_EQ(Tweens::Kill(transform), 2);
    EXPECT_FALSE(Tweens::IsTweening(transform));
    EXPECT_TRUE(Tweens::IsTweening(Ref<Object>(other)));
    EXPECT_EQ(Tweens::Count(), 2u);
    const Vec3 heldAt = transform->LocalPosition();
    Frames(10);
    EXPECT_EQ(transform->LocalPosition(), heldAt);
    EXPECT_EQ(moved.complete + scaled.complete, 0);

    // By GameObject, which covers its components; completing makes them jump to the end first.
    EXPECT_EQ(Tweens::Kill(other->GetGameObject(), true), 2);
    EXPECT_EQ(kept.complete, 1);
    EXPECT_EQ(other->LocalPosition(), Vec3(10, 0));
    EXPECT_EQ(meter->value, 1.0f);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    auto* meter = object->AddComponent<Meter>();
    Calls moveCalls, floatCalls;
    Tween move = Tweens::MoveLocal(transform, {10, 0}, 1);
    Tween fill = Tweens::Float([meter] { return meter->value; }, [meter](float v) { meter->value = v; }, 1, 1)
                     .SetTarget(meter);  // the setter would write into freed memory if it ran on
    Watch(move, moveCalls);
    Watch(fill, floatCalls);
    Frames(10);
    // Taken before the destroy, to show that the pass on the following frame gives the tween no
    // further update.
    const int updates = moveCalls.update;
    Destroy(object);
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fill.IsActive());
    EXPECT_EQ(moveCalls.update, updates) << "nothing runs once Destroy is pending";
    Frames(60);
    EXPECT_EQ(moveCalls.complete + floatCalls.complete, 0);
    EXPECT_EQ(Tweens::Count(), 0u);
    // The handles outlive both the tween and its target, so these calls must do nothing instead of
    // reaching for the destroyed transform.
    move.Complete();
    move.Rewind();
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnOrALaterTween) {
    Transform* other = GameObject::Create("other")->GetTransform();
    Calls victimCalls;
    int updates = 0, completes = 0;
    Tween self = Tweens::MoveLocal(transform, {10, 0}, 1);
    Tween victim = Tweens::MoveLocal(other, {10, 0}, 1);
    Watch(victim, victimCalls);
    // self was made first and so runs first in a pass. On its third update it kills victim before
    // that one's third turn, then itself, which leaves victim at two updates.
    self.OnComplete([&completes] { ++completes; }).OnUpdate([&updates, &self, &victim] {
        if (++updates < 3) return;
        victim.Kill();
        self.Kill();
    });
    Frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(victimCalls.update, 2) << "killed before its turn in that pass";

    // A setter runs in place, not as a moved-out copy: its closure must outlive its own kill.
    std::string label = "a long label the closure keeps on the heap";
    size_t written = 0;
    // Declared apart from its assignment because the setter captures a reference to it and needs
    // the handle in order to kill its own tween.
    Tween counter;
    counter = Tweens::Float([] { return 0.0f; }, [label, &written, &counter](float) {
        counter.Kill();
        written = label.size();
    }, 1, 1);
    Frames(3);
    EXPECT_FALSE(counter.IsActive());
    EXPECT_EQ(written, label.size());
}

TEST_F(TweenTest, TweenMadeByACallbackStartsInTheSamePass) {
    Calls next;
    uint64_t firstDone = 0;
    Transform* t = transform;
    // The follow-up is made while the pass on frame 31 is still running and gets its time-0 update
    // in that same pass. A chain of two half-second moves therefore ends on frame 61 with no frame
    // lost between them.
    Tweens::MoveLocal(t, {10, 0}, 0.5f).OnComplete([t, &next, &firstDone] {
        firstDone = Time::FrameCount();
        Watch(Tweens::MoveLocal(t, {10, 10}, 0.5f).SetEase(Ease::Linear), next);
    });
    Frames(31);
    EXPECT_EQ(firstDone, 31u);
    EXPECT_EQ(next.startFrame, 31u);
    EXPECT_EQ(t->LocalPosition(), Vec3(10, 0)) << "it picked up where the first one ended";
    Frames(15);
    EXPECT_NEAR(t->LocalPosition().y, 5, 1e-3f);
    Frames(15);
    EXPECT_EQ(next.completeFrame, 61u);
}

TEST_F(TweenTest, DelayedCallFiresAfterItsTime) {
    uint64_t firedAt = 0;
    Tweens::Delay(0.5f, [&firedAt] { firedAt = Time::FrameCount(); });
    Frames(40);
    // 0.5 s is 30 frames, counted from the pass at time 0 on frame 1.
    EXPECT_EQ(firedAt, 31u);
}

TEST_F(TweenTest, TweensLiveAndDieWithTheirEngine) {
    int completes = 0;
    // Declared outside the block so that the handle outlives the engine its tween belonged to.
    Tween old;
    {
        Engine first;
        old = Tweens::MoveLocal(GameObject::Create("a")->GetTransform(), {1, 0}, 1).OnComplete([&completes] {
            ++completes;
        });
        first.StepFrames(10, DT);
        // Tweens belong to the current engine, which is the inner one while it exists.
        EXPECT_EQ(Tweens::Count(), 1u);
    }
    EXPECT_EQ(completes, 0) << "teardown fires nothing";
    EXPECT_EQ(Tweens::Count(), 0u) << "back on the fixture's engine, which has none";
    Engine second;
    Tween fresh = Tweens::MoveLocal(GameObject::Create("b")->GetTransform(), {1, 0}, 1);
    EXPECT_FALSE(old.IsActive()) << "an old handle never reaches a new tween in the same slot";
    // Killing through the stale handle must be a no-op; if it matched by slot alone, it would end
    // the fresh tween.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace engine
