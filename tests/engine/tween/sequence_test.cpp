/*
 * Drives sequences, which place tweens, gaps and callbacks on one timeline, by stepping the engine
 * a fixed number of frames and looking at positions and recorded callbacks. A sequence takes over
 * the tweens put into it, advances them itself and ends them when it is killed. The first pass
 * after creation runs at time 0, so a moment s seconds in falls on frame 1 + 60s when the sequence
 * starts on frame 1. Expected frame numbers in these tests follow from that.
 */
#include <string>
#include <vector>

#include "tests/engine/tween/tween_test_fixture.h"

namespace engine {
namespace {

TEST_F(TweenTest, SequenceRunsAppendJoinIntervalAndCallbackInTimelineOrder) {
    std::vector<std::string> events;
    // Builds a callback that records its label with the frame it ran on. The label is copied into
    // the closure, because the argument is gone by the time the callback runs.
    auto note = [&events](const std::string& what) {
        return [&events, what] { events.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    };
    // Join starts with the item appended before it, so both span 0 to 0.5 s. The gap ends at 0.75
    // s, where "mid" and "b" share a moment, and b ends at 1.25 s.
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveLocal(transform, {10, 0}, 0.5f).SetEase(Ease::Linear).OnStart(note("a")).OnComplete(note("a done")))
                       .Join(Tweens::Scale(transform, {2, 2, 1}, 0.5f).OnStart(note("join")).OnComplete(note("join done")))
                       .AppendInterval(0.25f)
                       .AppendCallback(note("mid"))
                       .Append(Tweens::MoveLocal(transform, {10, 10}, 0.5f).SetEase(Ease::Linear).OnStart(note("b")).OnComplete(note("b done")))
                       .OnComplete(note("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    EXPECT_EQ(Tweens::Count(), 1u) << "the children belong to the sequence";
    Frames(16);
    EXPECT_NEAR(X(), 5, 1e-3f);
    // This is frame 61, or 1.0 s, which is 0.25 s into b and so halfway through it.
    Frames(45);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_NEAR(transform->LocalPosition().y, 5, 1e-3f) << "b took its from-value where a left the piece";
    Frames(15);
    // Items due on the same frame fire in the order they were added, and the sequence reports its
    // own end after its last child. 0.75 s is frame 46 and 1.25 s is frame 76.
    EXPECT_EQ(events, (std::vector<std::string>{"a@1", "join@1", "a done@31", "join done@31", "mid@46", "b@46",
                                                "b done@76", "done@76"}));
    EXPECT_EQ(transform->LocalPosition(), Vec3(10, 10));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, InsertPrependAndNestingPlaceItemsOnTheTimeline) {
    uint64_t calledAt = 0, nestedCalledAt = 0;
    Calls inserted;
    Tween t = Tweens::MoveLocal(transform, {10, 0}, 0.25f);
    Watch(t, inserted);
    Sequence inner = Tweens::NewSequence().AppendInterval(0.1f).AppendCallback([&nestedCalledAt] {
        nestedCalledAt = Time::FrameCount();
    });
    // PrependInterval shifts what is already placed: the tween moves from 0.5 to 0.6 s and the
    // callback from 0.2 to 0.3 s. The inner sequence goes in afterwards and stays at 0.6 s, so its
    // own callback at 0.1 s lands on 0.7 s. The latest end is 0.6 + 0.25 = 0.85 s.
    Sequence seq = Tweens::NewSequence()
                       .Insert(0.5f, t)
                       .InsertCallback(0.2f, [&calledAt] { calledAt = Time::FrameCount(); })
                       .PrependInterval(0.1f)
                       .Insert(0.6f, inner);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.85f);
    Frames(60);
    EXPECT_EQ(calledAt, 19u);             // 0.3 s
    EXPECT_EQ(inserted.startFrame, 37u);  // 0.6 s
    EXPECT_EQ(nestedCalledAt, 43u);       // 0.7 s
    EXPECT_EQ(inserted.completeFrame, 52u);
}

TEST_F(TweenTest, SequenceLoopsReplayTheWholeTimeline) {
    struct Case {
        LoopType type;
        Vec3 atOneAndAQuarter;
        Vec3 end;
        int secondMoveCompletes;  // backwards passes move children but fire none of theirs
    };
    // At 1.25 s the restarted pass is 0.25 s in, halfway through the first move at (5, 0). The
    // yoyo pass runs backwards and stands at 0.75 s of the timeline, halfway through the second
    // move at (10, 5).
    for (const Case c : {Case{LoopType::Restart, {5, 0}, {10, 10}, 2}, Case{LoopType::Yoyo, {10, 5}, {0, 0}, 1}}) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        // A new object for each case, so the second does not begin where the first one ended.
        Transform* t = GameObject::Create("looper")->GetTransform();
        int marks = 0, secondDone = 0;
        Calls calls;
        Sequence seq = Tweens::NewSequence()
                           .Append(Tweens::MoveLocal(t, {10, 0}, 0.5f).SetEase(Ease::Linear))
                           .AppendCallback([&marks] { ++marks; })
                           .Append(Tweens::MoveLocal(t, {10, 10}, 0.5f).SetEase(Ease::Linear).OnComplete([&secondDone] {
                               ++secondDone;
                           }))
                           .SetLoops(2, c.type);
        Watch(seq, calls);
        Frames(1);
        const uint64_t started = Frame();
        Frames(75);
        EXPECT_NEAR(t->LocalPosition().x, c.atOneAndAQuarter.x, 1e-3f);
        EXPECT_NEAR(t->LocalPosition().y, c.atOneAndAQuarter.y, 1e-3f);
        Frames(45);
        EXPECT_EQ(calls.step, 2);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_EQ(calls.completeFrame, started + 120);
        // The callback fires on the backwards pass as well, unlike the OnComplete of a child.
        EXPECT_EQ(marks, 2) << "once in each loop";
        EXPECT_EQ(secondDone, c.secondMoveCompletes);
        EXPECT_EQ(t->LocalPosition(), c.end);
    }
}

TEST_F(TweenTest, SequenceRewindRestoresWhatItReachedLastFirst) {
    Transform* late = GameObject::Create("late")->GetTransform();
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveLocal(transform, {10, 0}, 0.5f).SetEase(Ease::Linear))
                       .Append(Tweens::MoveLocal(transform, {20, 0}, 0.5f).SetEase(Ease::Linear))
                       .Insert(0.9f, Tweens::MoveLocal(late, {5, 5}, 0.1f));
    // One pass at time 0 plus 45 frames makes 0.75 s: the second move is halfway from 10 to 20,
    // and the item at 0.9 s has not been reached.
    Frames(1 + 45);
    EXPECT_NEAR(X(), 15, 1e-3f);
    late->SetLocalPosition({7, 0});
    // The order of undoing matters. Putting back the first move's 0 and then the second move's 10
    // would leave the piece at 10.
    seq.Rewind();
    EXPECT_EQ(X(), 0.0f) << "the second move puts back 10, then the first puts back 0";
    EXPECT_EQ(late->LocalPosition(), Vec3(7, 0)) << "never reached, never touched";
    EXPECT_FALSE(seq.IsPlaying());
    Frames(10);
    EXPECT_EQ(X(), 0.0f);

    // After the rewind the children run their full course again, and this time the late one is
    // reached as well.
    seq.Restart();
    Frames(1 + 15);
    EXPECT_NEAR(X(), 5, 1e-3f);
    Frames(45);
    EXPECT_EQ(X(), 20.0f);
    EXPECT_EQ(late->LocalPosition(), Vec3(5, 5));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceOwnsItsChildrenAndRefusesLateChanges) {
    LogCapture log;
    Tween started = Tweens::Scale(transform, {2, 2, 1}, 1);
    Frames(1);
    Tween child = Tweens::MoveLocal(transform, {10, 0}, 1).SetEase(Ease::Linear);
    // Both refused tweens stay outside and go on as independent tweens. An endless item could not
    // be placed, since whatever followed it would have no start time.
    Sequence seq = Tweens::NewSequence().Append(child).Append(started).Append(Tweens::Interval(1).SetLoops(-1));
    EXPECT_FLOAT_EQ(seq.Duration(), 1) << "only the fresh, finite tween went in";
    EXPECT_TRUE(log.Contains("has started"));
    EXPECT_TRUE(log.Contains("forever"));
    EXPECT_EQ(Tweens::Count(), 3u) << "the sequence and the two refused tweens";
    child.Pause();
    EXPECT_TRUE(log.Contains("inside a sequence"));
    Frames(31);
    EXPECT_NEAR(X(), 5, 1e-3f) << "the sequence drives it, paused or not";
    seq.AppendInterval(1);
    EXPECT_FLOAT_EQ(seq.Duration(), 1) << "too late once it has started";
    seq.Kill();
    EXPECT_FALSE(child.IsActive()) << "children go with their sequence";
}

TEST_F(TweenTest, SequenceSurvivesAGoneChildAndACallbackKillingIt) {
    Transform* doomed = GameObject::Create("doomed")->GetTransform();
    Calls doomedCalls, calls;
    Tween first = Tweens::MoveLocal(doomed, {10, 0}, 0.5f);
    Watch(first, doomedCalls);
    Sequence seq = Tweens::NewSequence().Append(first).Append(Tweens::MoveLocal(transform, {10, 0}, 0.5f));
    Watch(seq, calls);
    Frames(10);
    // The target goes away during the first move. Its slot on the timeline stays, so the second
    // move still begins at 0.5 s and the whole ends at 1 s, on frame 61.
    Destroy(doomed->GetGameObject());
    Frames(60);
    EXPECT_EQ(doomedCalls.complete, 0);
    EXPECT_EQ(calls.completeFrame, 61u);
    EXPECT_EQ(X(), 10.0f);

    int after = 0;
    Sequence selfKilling = Tweens::NewSequence();
    // The closure holds a copy of the handle, which refers to the same sequence, so the sequence
    // has to exist before the callback is added. The trailing interval makes it a second long;
    // after two frames it can be inactive only because of the kill.
    selfKilling.AppendCallback([selfKilling]() mutable { selfKilling.Kill(); })
        .AppendCallback([&after] { ++after; })
        .AppendInterval(1);
    Frames(2);
    EXPECT_FALSE(selfKilling.IsActive());
    EXPECT_EQ(after, 0) << "nothing after the kill, not even at the same time";
}

}  // namespace
}  // namespace engine
