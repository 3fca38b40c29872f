/*
 * Checks in which frame a component's coroutines resume and what ends them. Runner's routines
 * write to its log, the fixture steps the engine in frames of 1/60 s, and the tests compare log
 * and frame numbers. StartRoutine runs a routine up to its first wait before returning; later
 * frames resume it. Deactivating or destroying the object ends its routines, while disabling the
 * component does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

class Runner : public Component {
public:
    ENGINE_COMPONENT(Runner)
    std::vector<std::string> log;
    // Shared by both kinds of wait, so it holds the frame of whichever ended last.
    uint64_t resumedAtFrame = 0;

    Routine WaitGame(double s) {
        log.push_back("begin");
        co_await Wait(s);
        resumedAtFrame = Time::FrameCount();
        log.push_back("end");
    }
    Routine WaitReal(double s) {
        co_await WaitRealtime(s);
        resumedAtFrame = Time::FrameCount();
        log.push_back("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("f" + std::to_string(Time::FrameCount()));
        }
    }
    // Takes a pointer so that the routine sees a change made after it started; the flag must
    // outlive the wait.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("flag");
    }
    Routine Outer() {
        co_await StartRoutine(WaitGame(0.1));
        log.push_back("outer");
    }
    Routine StopsItself() {
        co_await NextFrame();
        StopAllRoutines();
        log.push_back("after stop");  // still runs to the next suspension
        co_await NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = GameObject::Create("runner");
        runner = object->AddComponent<Runner>();
    }
    void Frames(int n) { engine.StepFrames(n, DT); }
    static constexpr double DT = 1.0 / 60;
    Engine engine;
    GameObject* object = nullptr;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitEndsAtFirstFrameAtOrAfterItsTime) {
    struct Case {
        double seconds;
        uint64_t frame;  // frame in which it resumes, started before frame 1
    };
    // A wait of 0.02 s is not over after one frame (0.0167 s) but is after two (0.0333 s). A wait
    // of zero still takes one frame.
    for (const Case c : {Case{0.5, 30}, Case{0.0, 1}, Case{0.01, 1}, Case{1.0 / 60, 1}, Case{0.02, 2}}) {
        SCOPED_TRACE(c.seconds);
        // A new engine for each case, so the frame count starts over.
        Engine local;
        Runner* r = GameObject::Create("r")->AddComponent<Runner>();
        r->StartRoutine(r->WaitGame(c.seconds));
        EXPECT_EQ(r->log, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
        local.StepFrames(40, DT);
        EXPECT_EQ(r->resumedAtFrame, c.frame);
    }
}

TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    runner->StartRoutine(runner->WaitGame(0.5));
    runner->StartRoutine(runner->WaitReal(0.5));
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "real"}));
    // Real time reaches 0.5 s in frame 30. The game wait has used up nothing by frame 60, so it
    // needs 30 more frames and ends in frame 90.
    EXPECT_EQ(runner->resumedAtFrame, 30u);
    Time::SetTimeScale(1);
    Frames(29);
    EXPECT_EQ(runner->log.back(), "real");
    Frames(1);
    EXPECT_EQ(runner->log.back(), "end");
    EXPECT_EQ(runner->resumedAtFrame, 90u);
}

TEST_F(RoutineTest, NextFrameUntilAndNestedRoutines) {
    bool flag = false;
    runner->StartRoutine(runner->Frames(2));
    runner->StartRoutine(runner->Until(&flag));
    runner->StartRoutine(runner->Outer());
    Frames(3);
    flag = true;
    Frames(1);
    Frames(3);
    // The flag is seen in frame 4, before the 0.1 s wait is over; "outer" follows "end" because
    // Outer waits for the nested routine.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "f1", "f2", "flag", "end", "outer"}));
}

TEST_F(RoutineTest, StopsWithDeactivationDestroyAndHandle) {
    RoutineHandle a = runner->StartRoutine(runner->WaitGame(0.1));
    EXPECT_TRUE(a.IsRunning());
    runner->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());

    runner->StartRoutine(runner->WaitGame(0.1));
    object->SetActive(false);
    EXPECT_EQ(runner->RoutineCount(), 0u);
    // Refused before its first line runs, which is why the log below holds two "begin" entries and
    // not three.
    EXPECT_FALSE(runner->StartRoutine(runner->WaitGame(0.1))) << "refused while inactive";
    object->SetActive(true);
    Frames(20);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "begin"})) << "stopped routines never resume";

    runner->SetEnabled(false);
    RoutineHandle kept = runner->StartRoutine(runner->WaitGame(0.05));
    EXPECT_TRUE(kept.IsRunning()) << "a disabled component still runs its routines";

    RoutineHandle doomed = runner->StartRoutine(runner->WaitGame(1));
    Destroy(object);
    Frames(1);
    // A handle can still be asked after its component is gone. The routine behind "kept" was also
    // cut short, so the count is zero.
    EXPECT_FALSE(doomed.IsRunning());
    EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextSuspension) {
    runner->StartRoutine(runner->StopsItself());
    // Frame 1 resumes the routine, which stops itself and logs once more; its next co_await ends
    // it, so "never" stays unwritten.
    Frames(5);
    EXPECT_EQ(runner->log, std::vector<std::string>{"after stop"});
    EXPECT_EQ(engine.routines.Count(), 0u);
}

}  // namespace
}  // namespace engine
