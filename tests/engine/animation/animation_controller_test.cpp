/*
 * Drives a small state machine through whole engine frames and checks which state it is in and how
 * far that state has run. Most tests build the same door, change its bools or jump with Play, then
 * step frames, because a changed bool moves the machine only in a later frame. Progress is read as
 * a fraction of the state's duration at 60 frames a second, so the expected numbers follow from
 * frame counts.
 */
#include "engine/animation/animation_controller.h"

#include "animation_test_fixture.h"
#include "engine/animation/animation_system.h"

namespace engine {
namespace {

class AnimationControllerTest : public AnimationTest {
protected:
    // A door: closed until "open"; "broken" from anywhere ends it.
    AnimationController* MakeDoor() {
        // The tests rely on "closed", the first state added, being the default. "lit" drives no
        // transition here; it gives the restore test a bool whose default is true.
        auto* c = object->AddComponent<AnimationController>();
        c->AddBool("open", false);
        c->AddBool("lit", true);
        c->AddBool("broken", false);
        c->AddState("closed", 1.0f, true);
        c->AddState("opening", 0.5f, false);
        c->AddState("gone", 1.0f, false);
        c->AddTransition("closed", "opening", "open", true);
        c->AddTransition("opening", "closed", "open", false);
        // An empty source name makes the transition leave from any state.
        c->AddTransition("", "gone", "broken", true);
        return c;
    }

    // Created while the fixture is constructed, which works because the base class's engine member
    // already exists by then.
    GameObject* object = GameObject::Create("door");
};

TEST_F(AnimationControllerTest, ActivationRestoresDefaultsAndTheDefaultState) {
    AnimationController* door = MakeDoor();
    // The second round shows that the restore works again after a deactivation, not just on a
    // fresh controller.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        door->SetBool("open", true);
        door->SetBool("lit", false);
        Frames(10);
        ASSERT_TRUE(door->IsInState("opening"));

        object->SetActive(false);
        object->SetActive(true);
        EXPECT_FALSE(door->GetBool("open"));
        EXPECT_TRUE(door->GetBool("lit"));
        EXPECT_EQ(door->CurrentStateName(), "closed");
        EXPECT_FLOAT_EQ(door->NormalizedTime(), 0);
        // Had "open" stayed true, this frame would take the door to "opening" again.
        Frames(1);
        EXPECT_TRUE(door->IsInState("closed")) << "the restored parameters hold the machine in its default state";
    }
}

TEST_F(AnimationControllerTest, TransitionsAreTakenInTheAnimationPhaseOfTheFrame) {
    AnimationController* door = MakeDoor();
    Frames(6);
    door->SetBool("open", true);
    EXPECT_TRUE(door->IsInState("closed")) << "setting a bool is not a transition by itself";
    Frames(1);
    EXPECT_TRUE(door->IsInState("opening"));
    EXPECT_FLOAT_EQ(door->NormalizedTime(), 0) << "the new state starts at its beginning";
    // 15 frames are 0.25 s, half of the 0.5 s "opening" lasts.
    Frames(15);
    EXPECT_NEAR(door->NormalizedTime(), 0.5f, 1e-4);

    door->SetBool("open", false);
    Frames(1);
    EXPECT_TRUE(door->IsInState("closed")) << "a transition on the false value";

    door->SetBool("broken", true);
    Frames(1);
    EXPECT_TRUE(door->IsInState("gone")) << "a transition from any state";
    // 30 frames are half of the 1 s "gone" lasts. "broken" is still true, so re-entering the state
    // each frame would keep the time at 0.
    Frames(30);
    EXPECT_NEAR(door->NormalizedTime(), 0.5f, 1e-4) << "an any-state transition never re-enters its own target";

    door->SetBool("open", true);
    Frames(1);
    EXPECT_TRUE(door->IsInState("gone")) << "a transition leaves only from its own state";
}

TEST_F(AnimationControllerTest, NormalizedTimeRunsOnGameTime) {
    struct Case {
        const char* name;
        float duration;
        bool loop;
        int frames;
        float timeScale;
        float expected;
    };
    // The looping case runs 45 frames, 0.75 s over a 0.5 s state, and gives 1.5: loops are
    // counted, not wrapped, while a one-shot stops at 1. A zero duration reads as finished instead
    // of dividing by zero.
    const Case cases[] = {
        {"one-shot, half way", 0.5f, false, 15, 1, 0.5f},
        {"one-shot, long done", 0.5f, false, 45, 1, 1.0f},
        {"looping, past its first loop", 0.5f, true, 45, 1, 1.5f},
        {"slowed game time", 1.0f, true, 60, 0.5f, 0.5f},
        {"frozen game time", 1.0f, true, 60, 0, 0},
        {"no duration", 0, false, 1, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* controller = object->AddComponent<AnimationController>();
        controller->AddState("s", c.duration, c.loop);
        Time::SetTimeScale(c.timeScale);
        Frames(c.frames);
        // Put back before the check, so the scale does not carry over into the cleanup frame or
        // the next case.
        Time::SetTimeScale(1);
        EXPECT_NEAR(controller->NormalizedTime(), c.expected, 1e-4);
        Destroy(controller);
        Frames(1);
    }
}

TEST_F(AnimationControllerTest, PlayJumpsAndOnlyEnabledControllersAdvance) {
    AnimationController* door = MakeDoor();
    Frames(30);
    door->Play("gone");
    EXPECT_TRUE(door->IsInState("gone"));
    EXPECT_FLOAT_EQ(door->NormalizedTime(), 0);

    door->SetEnabled(false);
    // Play works on a disabled controller too, and the bool is stored; only the frame's advance is
    // skipped.
    door->Play("closed");
    door->SetBool("open", true);
    Frames(30);
    EXPECT_TRUE(door->IsInState("closed")) << "a disabled controller takes no transition";
    EXPECT_FLOAT_EQ(door->NormalizedTime(), 0) << "and its time stands still";

    ASSERT_NE(AnimationSystem::Existing(), nullptr);
    door->SetEnabled(true);
    EXPECT_EQ(AnimationSystem::Existing()->Count(), 1u);
    Destroy(object);
    Frames(1);
    EXPECT_EQ(AnimationSystem::Existing()->Count(), 0u) << "a destroyed controller leaves the animation pass";
}

TEST_F(AnimationControllerTest, BadNamesAreLoggedAndChangeNothing) {
    AnimationController* door = MakeDoor();
    LogCapture log;
    door->SetBool("ajar", true);
    EXPECT_FALSE(door->GetBool("ajar"));
    door->Play("flying");
    door->AddTransition("closed", "nowhere", "open", true);
    // "lit" is true by default, so if this self-transition were accepted it would restart "closed"
    // every frame. The time check of 5/60 at the end would then read 0.
    door->AddTransition("closed", "closed", "lit", true);
    door->AddTransition("closed", "gone", "missing", true);
    for (const char* name : {"ajar", "flying", "nowhere", "lit", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(log.Contains(name));
    }
    Frames(5);
    EXPECT_TRUE(door->IsInState("closed"));
    EXPECT_NEAR(door->NormalizedTime(), 5 / 60.0f, 1e-4) << "no refused transition restarts the state";
}

}  // namespace
}  // namespace engine
