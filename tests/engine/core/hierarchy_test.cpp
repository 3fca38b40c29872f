/*
 * Checks how a Transform combines its local values with those of its parents, and how parenting,
 * sibling order, lookup, active state and destruction work across the tree. Each test starts from
 * the chain built in SetUp, and the expected numbers follow from it: a world position is the
 * parent's world position plus the local one, scaled and turned by the parent's world values. The
 * raw Transform pointers hold until the frame in which their object is destroyed has ended.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

class HierarchyTest : public ::testing::Test {
protected:
    // A scene of three objects: root (at 1,1 scaled 2) > mid (local 1,0) > leaf (local 0,1).
    void SetUp() override {
        root = GameObject::Create("root")->GetTransform();
        root->SetLocalPosition({1, 1, 0});
        root->SetLocalScale({2, 2, 1});
        mid = GameObject::Create("mid", root)->GetTransform();
        mid->SetLocalPosition({1, 0, 0});
        leaf = GameObject::Create("leaf", mid)->GetTransform();
        leaf->SetLocalPosition({0, 1, 0});
    }
    Engine engine;
    Transform* root = nullptr;
    Transform* mid = nullptr;
    Transform* leaf = nullptr;
};

// mid is (1,1) + 2 * (1,0) = (3,1), and leaf is (3,1) + 2 * (0,1) = (3,3). Setting a world
// position runs this backwards: ((5,5) - (3,1)) / 2 = (1,2).
TEST_F(HierarchyTest, WorldPositionFollowsParentsScaleAndOffset) {
    EXPECT_EQ(mid->Position(), Vec3(3, 1, 0));
    EXPECT_EQ(leaf->Position(), Vec3(3, 3, 0));
    EXPECT_EQ(leaf->LossyScale(), Vec3(2, 2, 1));
    leaf->SetPosition({5, 5, 0});
    EXPECT_EQ(leaf->LocalPosition(), Vec3(1, 2, 0));
}

TEST_F(HierarchyTest, ReparentKeepsWorldOrLocalPosition) {
    leaf->SetParent(nullptr, true);
    EXPECT_EQ(leaf->Position(), Vec3(3, 3, 0));
    // With no parent left to scale it, the leaf must take the factor 2 into its own local scale to
    // look the same.
    EXPECT_EQ(leaf->LocalScale(), Vec3(2, 2, 1));
    leaf->SetParent(mid, false);
    EXPECT_EQ(leaf->LocalPosition(), Vec3(3, 3, 0)) << "local values kept as they were";
    // The kept local (3,3) now counts from mid again: (3,1) + 2 * (3,3) = (9,7).
    EXPECT_EQ(leaf->Position(), Vec3(9, 7, 0));
}

TEST_F(HierarchyTest, RotationTurnsChildrenAroundTheParent) {
    root->SetLocalRotation(90);
    EXPECT_NEAR(mid->Position().x, 1, 1e-5);
    EXPECT_NEAR(mid->Position().y, 3, 1e-5) << "local (1,0) scaled 2 and turned a quarter";
    EXPECT_FLOAT_EQ(leaf->Rotation(), 90);
    // Undoes root's offset, turn and scale together: the leaf stands at (-1,3) in the world, which
    // is (1,1) in root's own terms.
    const Vec3 back = root->InverseTransformPoint(leaf->Position());
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
    const Vec3 before = leaf->Position();
    leaf->SetParent(nullptr, true);
    EXPECT_NEAR(leaf->Position().x, before.x, 1e-5);
    EXPECT_NEAR(leaf->Position().y, before.y, 1e-5);
    EXPECT_FLOAT_EQ(leaf->LocalRotation(), 90);
}

TEST_F(HierarchyTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    // Read first, so that every level holds its world values, then change something above the leaf.
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // transforms as arguments.
        void (*change)(Transform* root, Transform* mid);
        Vec3 leafPosition;
        Vec3 leafScale;
    };
    // Worked from the start state, with the leaf at (3,3). Turning mid by 90 swings the leaf's
    // local (0,1) to (-1,0), so it lands at (3,1) + 2 * (-1,0) = (1,1). Root has no turn, so
    // setting mid's world rotation gives the same.
    const Case cases[] = {
        {"root moved", [](Transform* r, Transform*) { r->SetLocalPosition({2, 1, 0}); }, {4, 3, 0}, {2, 2, 1}},
        {"root scaled", [](Transform* r, Transform*) { r->SetLocalScale({3, 3, 1}); }, {4, 4, 0}, {3, 3, 1}},
        {"mid moved", [](Transform*, Transform* m) { m->SetLocalPosition({0, 0, 0}); }, {1, 3, 0}, {2, 2, 1}},
        {"mid turned", [](Transform*, Transform* m) { m->SetLocalRotation(90); }, {1, 1, 0}, {2, 2, 1}},
        {"mid turned in world terms", [](Transform*, Transform* m) { m->SetRotation(90); }, {1, 1, 0}, {2, 2, 1}},
        {"mid to the root list", [](Transform*, Transform* m) { m->SetParent(nullptr, false); }, {1, 1, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back whatever the previous row changed, parent included, so the rows do not depend
        // on their order.
        root->SetLocalPosition({1, 1, 0});
        root->SetLocalScale({2, 2, 1});
        mid->SetParent(root, false);
        mid->SetLocalPosition({1, 0, 0});
        mid->SetLocalRotation(0);
        ASSERT_EQ(leaf->Position(), Vec3(3, 3, 0));
        c.change(root, mid);
        const Vec3 p = leaf->Position();
        EXPECT_NEAR(p.x, c.leafPosition.x, 1e-5);
        EXPECT_NEAR(p.y, c.leafPosition.y, 1e-5);
        EXPECT_EQ(leaf->LossyScale(), c.leafScale);
    }
}

// A parent taken from the object's own descendants is refused and the tree stays as it was; a loop
// would leave Root() without an end.
TEST_F(HierarchyTest, RefusesCycles) {
    root->SetParent(leaf);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(leaf->Root(), root);
}

TEST_F(HierarchyTest, SiblingOrderAndFind) {
    Transform* a = GameObject::Create("a", root)->GetTransform();
    Transform* b = GameObject::Create("b", root)->GetTransform();
    // The children are mid, a, b at this point, since mid was attached in SetUp.
    EXPECT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    // An index past the end is brought back to the last place: the order is b, mid, a.
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), a);
    mid->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), mid);

    EXPECT_EQ(root->Find("mid/leaf"), leaf);
    EXPECT_EQ(root->Find("mid/nope"), nullptr);
    // GameObject::Find takes a path from the top of the scene or a bare name at any depth, while
    // Transform::Find starts from the transform's own children.
    EXPECT_EQ(GameObject::Find("root/mid/leaf"), leaf->GetGameObject());
    EXPECT_EQ(GameObject::Find("leaf"), leaf->GetGameObject());
    mid->GetGameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(root->Find("mid/leaf"), leaf) << "a transform finds inactive descendants";
}

TEST_F(HierarchyTest, MovingUnderAnInactiveParentDeactivates) {
    GameObject* parked = GameObject::Create("pool");
    parked->SetActive(false);
    // The leaf's own active flag is not touched by the move, which is why it wakes again under an
    // active parent.
    leaf->SetParent(parked->GetTransform());
    EXPECT_FALSE(leaf->GetGameObject()->ActiveInHierarchy());
    leaf->SetParent(root);
    EXPECT_TRUE(leaf->GetGameObject()->ActiveInHierarchy());
}

TEST_F(HierarchyTest, DestroyingParentTakesChildren) {
    // A Ref is needed here, because the raw leaf pointer may not be used once the frame has
    // destroyed its object.
    Ref<Transform> leafRef(leaf);
    Destroy(mid->GetGameObject());
    engine.Step(1.0 / 60);
    EXPECT_FALSE(leafRef);
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_EQ(engine.world.ObjectCount(), 1u);
}

}  // namespace
}  // namespace engine
