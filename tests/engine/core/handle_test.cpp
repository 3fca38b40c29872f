/*
 * Checks what Ref handles reach once objects have been given new handles in place, and once the
 * last Engine has ended. The fixture tests build a small tree, keep Refs or queued work from
 * before the call, run ReissueHandles on its top object, and compare what the old Refs, new Refs
 * and queues then reach. The static state test uses no fixture, because it must see the last
 * running Engine end inside its own body. With ENGINE_CONTRACTS on, death tests also check that
 * dereferencing a dead Ref aborts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Keeps one Ref into its own object (found when made) and one to an outsider, as pooled
// components do with their renderer and their templates.
class Holder : public Component {
public:
    ENGINE_COMPONENT(Holder)
    Ref<Transform> own;
    Ref<GameObject> outsider;
    int starts = 0;
    void Start() override { ++starts; }
    // Both Refs go through remap without asking which one points into the reissued tree: a Ref to
    // an object outside it comes back unchanged.
    void OnHandlesReissued(const HandleRemap& remap) override {
        remap(own);
        remap(outsider);
    }
};

class HandleTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(HandleTest, ReissuedObjectsReadAsGoneThroughEveryOldHandle) {
    GameObject* block = GameObject::Create("Block");
    GameObject* child = GameObject::Create("Child", block->GetTransform());
    Holder* holder = child->AddComponent<Holder>();
    GameObject* outsider = GameObject::Create("Outsider");
    holder->own = child->GetTransform();
    holder->outsider = outsider;
    struct Case {
        const char* what;
        Ref<Object> ref;
    };
    // These Refs are taken before the reissue, so they keep the old handles while the raw pointers
    // stay usable.
    const Case cases[] = {{"the object", block},
                          {"its transform", block->GetTransform()},
                          {"a child", child},
                          {"a child's component", holder}};
    // Runs the holder's Start, so that no start is pending here; the next test covers that case.
    engine.Step(1.0 / 60);

    ReissueHandles(block);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.ref) << "an old handle must not reach the object's next user";
        // Get() on a dead Ref gives null, so this compares the old handle with one made from null:
        // both read as false, yet they are not equal.
        EXPECT_NE(c.ref, Ref<Object>(c.ref.Get()));
    }
    EXPECT_EQ(Ref<GameObject>(block).Get(), block) << "handles made now reach it";
    EXPECT_EQ(Ref<Holder>(holder).Get(), holder);
    EXPECT_EQ(holder->own.Get(), child->GetTransform()) << "its own Ref was carried over";
    EXPECT_EQ(holder->outsider.Get(), outsider) << "a Ref to something else is left alone";
    EXPECT_TRUE(Ref<GameObject>(outsider));
    EXPECT_EQ(engine.world.ObjectCount(), 3u) << "nothing was destroyed";
}

TEST_F(HandleTest, PendingStartAndDestroysStillHappenAfterAReissue) {
    // Starts already run, so the pending one is not at the front of the queue's history.
    Holder* earlier = GameObject::Create("Earlier")->AddComponent<Holder>();
    engine.Step(1.0 / 60);
    ASSERT_EQ(earlier->starts, 1);
    Holder* before = GameObject::Create("Before")->AddComponent<Holder>();
    GameObject* block = GameObject::Create("Block");
    Holder* holder = block->AddComponent<Holder>();  // its Start is queued for the next frame
    GameObject* effect = GameObject::Create("Effect", block->GetTransform());
    GameObject* burst = GameObject::Create("Burst", block->GetTransform());
    Destroy(effect);
    // The frame stepped below and the 30 after it make 31/60 s, just past this 0.5 s delay.
    Destroy(burst, 0.5);
    ReissueHandles(block);

    engine.Step(1.0 / 60);
    EXPECT_EQ(holder->starts, 1);
    EXPECT_EQ(before->starts, 1);
    EXPECT_EQ(block->GetTransform()->ChildCount(), 1) << "the end-of-frame destroy went ahead";
    engine.StepFrames(30, 1.0 / 60);
    EXPECT_EQ(block->GetTransform()->ChildCount(), 0) << "and so did the delayed one";
    EXPECT_EQ(holder->starts, 1);
}

struct ResetTag {};
int resets = 0;

TEST(HandleTableTest, TheLastEngineResetsStaticStateAndTheHandleTable) {
    StaticState::Register<ResetTag>([] { ++resets; });
    StaticState::Register<ResetTag>([] { resets += 100; });  // a second call with the tag is ignored
    // Cleared after registering, so only later resets count. Had the second function been kept as
    // well, the end of the last engine would give 101, not 1.
    resets = 0;
    Ref<GameObject> kept;
    {
        Engine outer;
        {
            Engine inner;
            kept = GameObject::Create("Kept");
        }
        EXPECT_EQ(resets, 0) << "an engine is still running";
        GameObject::Create("Other");
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(detail::LiveHandleCount(), 0u);
    EXPECT_TRUE(detail::handleSlots.empty()) << "a new run starts on an empty table";

    Engine next;
    GameObject* newcomer = GameObject::Create("Newcomer");
    // Both objects were the first made in an empty table, so the slot index alone cannot tell them
    // apart.
    EXPECT_EQ(newcomer->HandleSlotIndex(), 0u) << "the slot the kept handle names";
    EXPECT_FALSE(kept) << "a handle kept from the last run never reaches an object of this one";
}

#if ENGINE_CONTRACTS
TEST(ContractDeathTest, DereferencingADeadRefAbortsWithTheMessage) {
    // This style runs the death test in a freshly started process instead of a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The Step is needed: Destroy takes effect at the end of a frame, and until then the Ref would
    // still be alive.
    EXPECT_DEATH(
        {
            Engine engine;
            Ref<GameObject> gone(GameObject::Create("Gone"));
            Destroy(gone.Get());
            engine.Step(1.0 / 60);
            (void)gone->Name();
        },
        "contract broken: dereferenced a dead Ref.*ref\\.h:[0-9]+");
    // A Ref that was never set fails with the same message, here through operator* instead of the
    // arrow.
    EXPECT_DEATH(
        {
            Engine engine;
            Ref<Transform> never;
            (void)(*never).ChildCount();
        },
        "contract broken: dereferenced a dead Ref");
}
#endif

}  // namespace
}  // namespace engine
