/*
 * Runs the update manager and its behaviour base class on a booted engine whose frames the tests
 * step by hand. The fixture builds counting callbacks owned by one game object. Tests then drive
 * them through frames, which exercises the one-second timer, or by calling Tick directly, which
 * does not wait for it. Boot runs before the manager is fetched and the owner is created.
 */
#include "engine/core/time.h"
#include "framework/updatable_behaviour.h"
#include "framework/update_manager.h"
#include "tests/support/runtime_fixture.h"

namespace VexFramework {
namespace {

class Counter : public UpdatableBehaviour {
public:
    ENGINE_COMPONENT(Counter)
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

class UpdateManagerTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        Boot();
        manager = UpdateManager::Instance();
        owner = engine::GameObject::Create("owner");
    }
    // The lambda holds a reference to n, so the counter must outlive its registration. RemoveEvent
    // is handed a freshly built action, so op tells registrations apart and the closure does not.
    UpdateAction Count(int& n, const char* op = "Count") {
        return {engine::Ref<engine::Object>(owner), op, [&n] { ++n; }};
    }
    UpdateManager* manager = nullptr;
    engine::GameObject* owner = nullptr;
};

TEST_F(UpdateManagerTest, TicksOncePerSecondOfGameTimeStartingFull) {
    int n = 0;
    manager->AddEvent(Count(n));
    Frames(1);
    EXPECT_EQ(n, 1) << "the timer starts full";
    Frames(59);
    EXPECT_EQ(n, 1);
    Frames(1);
    EXPECT_EQ(n, 2) << "one more second";
    engine::Time::SetTimeScale(0);
    Frames(300);
    EXPECT_EQ(n, 2) << "no tick while game time stands still";
    engine::Time::SetTimeScale(1);
    Frames(60);
    EXPECT_EQ(n, 3);
}

TEST_F(UpdateManagerTest, LongFrameTicksOnceAndDropsTheSurplus) {
    int n = 0;
    manager->AddEvent(Count(n));
    Frames(1);
    // Raises the cap on a frame's delta so that the 2.5 s step reaches the manager whole.
    Engine().clock.maxDeltaTime = 10;
    Frames(1, 2.5);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(manager->Timer(), 0);
    // Had the surplus been kept, 1.5 + 0.5 would pass one second here and tick again.
    Frames(1, 0.5);
    EXPECT_EQ(n, 2) << "the 1.5 s over were dropped";
}

TEST_F(UpdateManagerTest, DuplicatesRemovalAndChangesDuringATick) {
    int n = 0, late = 0;
    manager->AddEvent(Count(n));
    manager->AddEvent(Count(n));
    manager->RemoveEvent(Count(n, "Other"));  // never registered: nothing
    manager->Tick();
    EXPECT_EQ(n, 2) << "registered twice, called twice";
    manager->RemoveEvent(Count(n));
    manager->Tick();
    EXPECT_EQ(n, 3) << "one removal leaves one";
    manager->AddEvent({engine::Ref<engine::Object>(owner), "Adder", [&] { manager->AddEvent(Count(late, "Late")); }});
    manager->Tick();
    EXPECT_EQ(late, 0) << "added during a tick: from the next one";
    manager->Tick();
    EXPECT_EQ(late, 1);
}

TEST_F(UpdateManagerTest, UpdatableBehaviourUpdatesOnEnableAndEveryTickWhileEnabled) {
    Frames(1);  // spend the first tick
    Counter* c = owner->AddComponent<Counter>();
    EXPECT_EQ(c->updates, 1) << "up to date at once";
    Frames(60);
    EXPECT_EQ(c->updates, 2);
    c->SetEnabled(false);
    Frames(120);
    EXPECT_EQ(c->updates, 2);
}

}  // namespace
}  // namespace VexFramework
