/*
 * Drives a whole Engine through scene switches. LoadScene only requests a switch, and the next
 * Step carries it out at its end, dropping the old scene's objects but keeping those under a
 * persistent root. An unknown index changes nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

class Counter : public Component {
public:
    ENGINE_COMPONENT(Counter)
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(SceneTest, LoadHappensAtEndOfFrameAndKeepsPersistentObjects) {
    Engine engine;
    engine.scenes.AddScene("Launcher", [] { GameObject::Create("launcher"); });
    engine.scenes.AddScene("Game", [] { GameObject::Create("board")->AddComponent<Counter>(); });
    engine.scenes.LoadSceneNow(0);
    EXPECT_EQ(engine.scenes.ActiveSceneName(), "Launcher");

    GameObject* keeper = GameObject::Create("DataRoot");
    // A Ref turns false once its object is destroyed, so the checks after the switch can ask it
    // instead of touching a dangling pointer.
    Ref<Counter> keeperCounter(keeper->AddComponent<Counter>());
    GameObject* child = GameObject::Create("child", keeper->GetTransform());
    DontDestroyOnLoad(child);  // moves the whole root
    EXPECT_EQ(keeper->Scope(), ObjectScope::Persistent);
    Ref<GameObject> launcher(GameObject::Find("launcher"));

    engine.scenes.LoadScene("Game");
    EXPECT_TRUE(launcher) << "not before the end of the frame";
    engine.Step(1.0 / 60);
    EXPECT_FALSE(launcher);
    EXPECT_EQ(engine.scenes.ActiveSceneIndex(), 1);
    EXPECT_TRUE(keeperCounter);
    EXPECT_NE(GameObject::Find("DataRoot/child"), nullptr);
    // board is created at the end of the first Step, so exactly one Update is due after the
    // second.
    Ref<Counter> board(GameObject::Find("board")->GetComponent<Counter>());
    engine.Step(1.0 / 60);
    EXPECT_EQ(board->updates, 1) << "the new scene starts in the next frame";

    engine.scenes.LoadScene(7);  // unknown: logged, nothing happens
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.scenes.ActiveSceneIndex(), 1);
    EXPECT_TRUE(board);
}

}  // namespace
}  // namespace engine
