/*
 * Checks the order in which an Engine calls its components' methods, and when activation, enabling
 * and destruction take effect. Probe components write their calls to one shared journal; the tests
 * step frames one at a time and compare the journal with the calls they expect. On an active
 * object, Awake and OnEnable run while the component is being added, Start waits for the next
 * frame, and Destroy only marks its target, which goes at the end of the frame. Later tests cover
 * destroys made from inside callbacks, templates and cloning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Lives outside the fixture so that any probe can reach it, clones included; it would carry over
// between tests if SetUp did not clear it.
std::vector<std::string> journal;

// Writes every lifecycle call to the journal as "name:Call".
class Probe : public Component {
public:
    ENGINE_COMPONENT(Probe)
    explicit Probe(std::string tag = "probe") : tag(std::move(tag)) {}
    std::string tag;
    // The two hooks let a test act from inside a callback, where the engine is in the middle of
    // its own loop. An empty hook is skipped.
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onDestroy;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* call) { journal.push_back(tag + ":" + call); }
};

// A probe's subclass that adds nothing of its own: it still gets the updates it inherits. A class with
// no Update of its own anywhere gets none (and costs the frame nothing).
class QuietProbe : public Probe {
public:
    ENGINE_COMPONENT(QuietProbe)
    using Probe::Probe;
};
class Silent : public Component {
public:
    ENGINE_COMPONENT(Silent)
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    void Frame() { engine.Step(1.0 / 60); }
    Engine engine;
};

TEST_F(LifecycleTest, CallsRunInFrameOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"})) << "Awake and OnEnable run at once";
    Frame();
    // The second frame shows that Start runs once, while Update and LateUpdate repeat.
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                                 "a:Update", "a:LateUpdate"}));
    journal.clear();
    Destroy(go);
    EXPECT_TRUE(journal.empty()) << "Destroy waits for the end of the frame";
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}))
        << "a component waiting for destruction gets no more updates";
}

TEST_F(LifecycleTest, InheritedUpdatesRunAndClassesWithoutThemAreLeftOut) {
    GameObject* go = GameObject::Create("a");
    // The tag reaches Probe's constructor because QuietProbe inherits its constructors.
    go->AddComponent<QuietProbe>("q");
    auto* silent = go->AddComponent<Silent>();
    EXPECT_FALSE(silent->HasUpdate());
    EXPECT_FALSE(silent->HasLateUpdate());
    EXPECT_TRUE(go->GetComponent<QuietProbe>()->HasUpdate());
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"q:Start", "q:Update", "q:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    // Adding to an inactive object calls nothing, not even Awake. The first activation makes up
    // for that with Awake and OnEnable, and Start follows in the next frame.
    go->AddComponent<Probe>("a");
    Frame();
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    Frame();
    // Deactivation calls OnDisable at once, without a frame in between.
    go->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                                 "a:OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>("a");
    // Awake and OnEnable have already run when the component was added, so disabling it now holds
    // back only Start and the updates.
    p->SetEnabled(false);
    Frame();
    EXPECT_FALSE(p->HasStarted());
    p->SetEnabled(true);
    Frame();
    EXPECT_TRUE(p->HasStarted());
    EXPECT_EQ(journal.back(), "a:LateUpdate");
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->GetTransform());
    child->AddComponent<Probe>("c");
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    // The child is already asleep through its parent, so clearing its own flag adds no second
    // OnDisable to the journal.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable"}))
        << "a child that is itself inactive stays asleep when its parent comes back";
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyAtEndOfFrame) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>();
    Ref<GameObject> objectRef(go);
    Ref<Probe> probeRef(p);
    Destroy(go);
    Destroy(go);  // twice is harmless
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    EXPECT_TRUE(go->IsDestroyPending());
    Frame();
    EXPECT_FALSE(objectRef);
    // Destroying an object takes its components with it, so a Ref to one of them empties in the
    // same frame.
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    // A new object may take the freed slot; the old handle must not reach it.
    GameObject* newcomer = GameObject::Create("b");
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<GameObject>(newcomer));
}

TEST_F(LifecycleTest, DestroyFromOwnUpdateAndFromOnDestroy) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Ref<GameObject> bRef(b);
    Probe* pa = a->AddComponent<Probe>("a");
    pa->onUpdate = [](Probe& self) { Destroy(self.GetGameObject()); };
    // Captures a Ref instead of a raw pointer, so the hook would see null if b had gone first.
    pa->onDestroy = [bRef](Probe&) { Destroy(bRef.Get()); };
    b->AddComponent<Probe>("b");
    // One frame is enough for both: a marks itself in Update, the flush at the end of the frame
    // calls its OnDestroy, and that adds b to the flush still running.
    Frame();
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr) << "a destroy queued from OnDestroy is carried out in the same flush";
    EXPECT_FALSE(bRef);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesObjectAlive) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>("a");
    // Given a component, Destroy removes just that one and leaves its object in the world.
    Destroy(p);
    Frame();
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->GetTransform(), nullptr);
    // An object keeps its Transform for as long as it lives, so this request changes nothing.
    Destroy(go->GetTransform());  // refused with a log line
    Frame();
    EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, DestroysOverSeveralFramesLeaveTheRestUpdatingInOrder) {
    // Each round destroys some objects (by tag) and adds one, then checks the next frame's updates:
    // compaction renumbers what follows a hole, and a later destroy must still find its place.
    struct Round {
        std::vector<std::string> destroy;
        std::string add;
        std::vector<std::string> updated;  // in the frame after
    };
    // For example, once 5 and 2 are gone, 6 sits at place 4 of the update list, so the third
    // round's destroy must look for it there and not at its first place.
    const Round rounds[] = {
        {{}, "", {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {{"5", "2"}, "8", {"0", "1", "3", "4", "6", "7", "8"}},
        {{"6"}, "", {"0", "1", "3", "4", "7", "8"}},
        {{"0", "8"}, "9", {"1", "3", "4", "7", "9"}},
        {{"7", "9"}, "", {"1", "3", "4"}},
        {{"1", "3", "4"}, "10", {"10"}},
    };
    // Object name and probe tag are the same, so a round can find by name what the journal reports
    // by tag.
    const auto make = [](const std::string& tag) { GameObject::Create(tag)->AddComponent<Probe>(tag); };
    for (int i = 0; i < 8; ++i) make(std::to_string(i));
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.add + " after destroying " + std::to_string(round.destroy.size()));
        for (const std::string& tag : round.destroy) Destroy(GameObject::Find(tag));
        Frame();  // the destroys are carried out and the lists compacted at its end
        if (!round.add.empty()) make(round.add);
        // Drops the calls of the destroying frame, so only updates made after compaction are
        // compared.
        journal.clear();
        Frame();
        std::vector<std::string> updated;
        // The colon keeps LateUpdate lines out, as "3:LateUpdate" does not end in ":Update". The 7
        // characters cut off are that suffix, leaving the tag.
        for (const std::string& line : journal)
            if (line.ends_with(":Update")) updated.push_back(line.substr(0, line.size() - 7));
        EXPECT_EQ(updated, round.updated);
    }
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateWaitsForNextFrame) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>("a");
    p->onUpdate = [](Probe& self) {
        // Two components are the Transform and this probe, so the condition holds only in the
        // first frame; without it a new probe would be added in each one.
        if (self.GetGameObject()->Components().size() == 2) self.GetGameObject()->AddComponent<Probe>("late");
    };
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late:Update"), 0);
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late:Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late:Update"), 1);
}

TEST_F(LifecycleTest, ApplicationNoticesReachActiveComponents) {
    GameObject* on = GameObject::Create("on");
    on->AddComponent<Probe>("on");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Probe>("off");
    off->SetActive(false);
    // Setting up the two objects has already written Awake, OnEnable and OnDisable lines, which
    // would hide the notices.
    journal.clear();
    engine.DeliverPause(true);
    engine.DeliverPause(false);
    engine.DeliverQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"on:Pause", "on:Resume", "on:Quit"}));
}

TEST_F(LifecycleTest, TemplatesCloneDeeplyAndStayAsleep) {
    GameObject* prototype = GameObject::CreateTemplate("Block");
    prototype->AddComponent<Probe>("template");
    // A child made under a template belongs to it and stays asleep as well, so Create journals
    // nothing here.
    GameObject* child = GameObject::Create("Shine", prototype->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 2, 0});
    EXPECT_TRUE(journal.empty()) << "templates never wake";
    EXPECT_EQ(GameObject::Find("Block"), nullptr);
    // Even when called with true, the search passes templates over.
    EXPECT_EQ(engine.world.FindObjectOfType<Probe>(true), nullptr);

    GameObject* parent = GameObject::Create("board");
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    GameObject* clone = Instantiate(prototype, parent->GetTransform());
    EXPECT_EQ(clone->Name(), "Block");
    ASSERT_NE(clone->GetComponent<Probe>(), nullptr);
    EXPECT_NE(clone->GetComponent<Probe>(), prototype->GetComponent<Probe>());
    Transform* cloneChild = clone->GetTransform()->Find("Shine");
    ASSERT_NE(cloneChild, nullptr);
    // The clone sits at the board's origin and its child keeps its local (1,2), so the child
    // stands at (10 + 1, 2).
    EXPECT_EQ(cloneChild->Position(), Vec3(11, 2, 0));
    // These lines come from the clone, which copied the prototype's tag; the journal was still
    // empty after the prototype was built.
    EXPECT_EQ(journal, (std::vector<std::string>{"template:Awake", "template:OnEnable"}));
    EXPECT_EQ(engine.world.FindObjectOfType<Probe>(), clone->GetComponent<Probe>());
}

// A floating copy of a label is made under the label itself: the clone must not walk into itself.
TEST_F(LifecycleTest, AnObjectClonedUnderItselfCopiesOnlyWhatItHad) {
    GameObject* label = GameObject::Create("Score");
    GameObject::Create("Shadow", label->GetTransform());
    // The copy becomes a child of the object being copied. Were the children walked as they stand
    // at that moment, the copy would be among them and be cloned again.
    GameObject* copy = Instantiate(label, label->GetTransform());
    ASSERT_NE(copy, nullptr);
    // The label now holds Shadow and the copy, while the copy holds a Shadow of its own and
    // nothing else.
    EXPECT_EQ(label->ChildObjects().size(), 2u);
    ASSERT_EQ(copy->ChildObjects().size(), 1u);
    EXPECT_EQ(copy->ChildObjects()[0]->Name(), "Shadow");
}

}  // namespace
}  // namespace engine
