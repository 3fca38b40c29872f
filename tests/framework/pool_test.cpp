/*
 * Covers the PoolManager, which hands out clones of templates and takes them back for reuse, and
 * the registry lookup in ResManager. Recycled objects wait inactive under the pool in a stack for
 * each name, and the next request for that name takes the latest one. The object itself survives a
 * recycle, yet handles taken before it must go empty, so the tests hold both raw pointers and Refs
 * to tell the two apart. Cases that destroy objects step a frame before looking at the result.
 */
#include <algorithm>
#include <vector>

#include "engine/core/transform.h"
#include "framework/pool_manager.h"
#include "framework/res_manager.h"
#include "framework/template_library.h"
#include "tests/support/runtime_fixture.h"

namespace VexFramework {
namespace {

// An empty component that gives the typed calls something to look up on the clone. No template
// carries its name, which the call without a name depends on.
class Marker : public engine::Component {
public:
    ENGINE_COMPONENT(Marker)
};

class PoolTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        TemplateLibrary::Register("Block", [](engine::GameObject& root) { root.AddComponent<Marker>(); });
        templates = {"Block"};
        Boot();
        pool = PoolManager::Instance();
    }
    PoolManager* pool = nullptr;
};

TEST_F(PoolTest, ReusesTheLastRecycledInstanceFirst) {
    engine::GameObject* board = engine::GameObject::Create("board");
    engine::GameObject* a = pool->CreateObject("Block", board->GetTransform());
    engine::GameObject* b = pool->CreateObject("Block");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "nothing recycled in between: two clones";
    EXPECT_EQ(a->Name(), "Block") << "clones carry the template's name exactly";
    EXPECT_EQ(a->GetTransform()->Parent(), board->GetTransform());
    EXPECT_EQ(b->GetTransform()->Parent(), pool->GetTransform()) << "no parent: under the pool";
    // Recycled in the order a, b, so b lies on top of the stack and is the next one out, followed
    // by a.
    pool->Recycle(a);
    pool->Recycle(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent(), pool->GetTransform());
    Marker* reused = pool->CreateObject<Marker>("Block", board->GetTransform());
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->GetGameObject(), b) << "last in, first out";
    // Without a name argument the type's own name is used for the template, so this asks for
    // "Marker", not "Block".
    EXPECT_EQ(pool->CreateObject<Marker>(), nullptr) << "no template named Marker";
    engine::GameObject* again = pool->CreateObject("Block", board->GetTransform());
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform()->Parent(), pool->GetTransform()) << "a reused one stays where Recycle put it";
}

TEST_F(PoolTest, HandlesTakenBeforeARecycleNeverReachTheNextUser) {
    engine::GameObject* block = pool->CreateObject("Block");
    ASSERT_NE(block, nullptr);
    // Added by hand as a child, to see that handles to objects below the recycled one are cut off
    // too.
    engine::GameObject* effect = engine::GameObject::Create("Effect", block->GetTransform());
    // Handles to the object, a child, a component and the transform are all taken while the block
    // is in use. Recycling must empty each of them although nothing is destroyed.
    const engine::Ref<engine::GameObject> blockRef(block), effectRef(effect);
    const engine::Ref<Marker> markerRef(block->GetComponent<Marker>());
    const engine::Ref<engine::Transform> transformRef(block->GetTransform());
    pool->Recycle(block);
    EXPECT_FALSE(blockRef) << "a square still holding its old block must see it gone";
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(transformRef);
    EXPECT_FALSE(effectRef) << "children go with it";

    // The pool returns the same address, so a raw pointer could not tell the old use from the new
    // one. That is why the old handle is checked again here.
    Marker* reused = pool->CreateObject<Marker>("Block");
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->GetGameObject(), block) << "the same object, pooled";
    EXPECT_FALSE(markerRef) << "and still not through the old handle once it is out again";
    const engine::Ref<Marker> fresh(reused);
    // The raw pointer still points to a live object, since the child stayed with its recycled
    // parent; only handles made before the recycle are cut off.
    const engine::Ref<engine::GameObject> freshEffect(effect);
    Frames(1);
    EXPECT_EQ(fresh.Get(), reused) << "handles taken after the recycle work";
    EXPECT_EQ(freshEffect.Get(), effect);
}

TEST_F(PoolTest, PrewarmedInstancesWaitInactiveAndAreTakenBeforeAnyClone) {
    // The return value is the number of clones made by this call, not the number waiting.
    EXPECT_EQ(pool->Prewarm("Block", 3), 3u);
    EXPECT_EQ(pool->PooledCount("Block"), 3u);
    std::vector<engine::GameObject*> parked;
    // Parked instances are children of the pool, so they can be collected without taking them out.
    for (engine::Transform* child : pool->GetTransform()->Children()) parked.push_back(child->GetGameObject());
    ASSERT_EQ(parked.size(), 3u);
    for (engine::GameObject* object : parked) {
        EXPECT_EQ(object->Name(), "Block");
        EXPECT_FALSE(object->ActiveSelf());
    }
    engine::Ref<engine::GameObject> taken(pool->CreateObject("Block"));
    ASSERT_TRUE(taken);
    EXPECT_NE(std::find(parked.begin(), parked.end(), taken.Get()), parked.end()) << "one of those made ahead";
    EXPECT_TRUE(taken->ActiveSelf());
    // Three were made and one was taken, so two still wait and one more fills the stack up to 3.
    EXPECT_EQ(pool->Prewarm("Block", 3), 1u) << "tops the stack up to the count, counting what waits";
    // Destroys an instance that is still parked: if the first one is in use, the last one is
    // picked. Of three entries two are then alive, so the next Prewarm has to make one.
    engine::Destroy(parked.front() == taken.Get() ? parked.back() : parked.front());
    Frames(1);
    EXPECT_EQ(pool->Prewarm("Block", 3), 1u) << "one that died while parked does not count";
    EXPECT_EQ(pool->Prewarm("Missing", 3), 0u);
    EXPECT_EQ(pool->Prewarm(static_cast<engine::GameObject*>(nullptr), 3), 0u);
}

TEST_F(PoolTest, UnknownNamesAndClearing) {
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    // The pool has never made anything called "Stranger", so Recycle must not deactivate or move
    // it.
    pool->Recycle(stranger);
    EXPECT_TRUE(stranger->ActiveSelf()) << "no stack for its name: left alone";
    EXPECT_EQ(pool->CreateObject("Missing"), nullptr);
    PoolMgrExternal::Recycle(static_cast<engine::GameObject*>(nullptr));

    engine::Ref<engine::GameObject> parked(pool->CreateObject("Block"));
    // Passing a component recycles the object it sits on.
    PoolMgrExternal::Recycle(parked->GetComponent<Marker>());
    EXPECT_EQ(pool->PooledCount("Block"), 1u);
    pool->Clear("Block");
    Frames(1);
    EXPECT_FALSE(parked) << "parked instances are destroyed";
    EXPECT_NE(pool->CreateObject("Block"), nullptr) << "the template is fetched again";
}

// The registry is an asset: an entry whose members are of other types used to throw out of the lookup.
TEST_F(PoolTest, RegistryEntriesOfOtherTypesAreSkipped) {
    // Four entries: a name that is a number, a bare number, a path that is a list, and a sound
    // one. The first two give no result, the third falls back to its name, and the last must still
    // be found after them.
    WriteConfig(
        "ResManager",
        R"({"resDic":{"GameObject":[{"name":5},7,{"name":"Block","path":["x"]},{"name":"Tile","path":"t"}]}})");
    // The registry may already have been read, so it is dropped here to make Instance() read the
    // file just written.
    ResManager::Reset();
    ResManager* registry = ResManager::Instance();
    ASSERT_NE(registry, nullptr);
    // The number 5 must not be turned into the text "5" and match.
    EXPECT_EQ(registry->Find("GameObject", "5"), std::nullopt);
    EXPECT_EQ(registry->Find("GameObject", "Block"), "Block") << "a path that is not text: the name";
    EXPECT_EQ(registry->Find("GameObject", "Tile"), "t");
}

}  // namespace
}  // namespace VexFramework
