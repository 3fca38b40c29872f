#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/cached_cast.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

struct Touchable {
    virtual ~Touchable() = default;
    int touches = 0;
};

class Plain : public Component {
public:
    ENGINE_COMPONENT(Plain)
};

class Handler : public Component, public Touchable {
public:
    ENGINE_COMPONENT(Handler)
};

class DerivedHandler : public Handler {
public:
    ENGINE_COMPONENT(DerivedHandler)
};

TEST(CachedCastTest, GivesWhatDynamicCastGivesOnEveryAsking) {
    Engine engine;
    GameObject* object = GameObject::Create("object");
    const std::vector<Component*> components = {object->AddComponent<Plain>(), object->AddComponent<Handler>(),
                                                object->AddComponent<DerivedHandler>(), nullptr};
    // The second round reads the remembered answers.
    for (int round = 0; round < 2; ++round)
        for (Component* c : components) {
            EXPECT_EQ(CachedCast<Touchable>(c), dynamic_cast<Touchable*>(c)) << "round " << round;
            EXPECT_EQ(CachedCast<Handler>(c), dynamic_cast<Handler*>(c)) << "round " << round;
            EXPECT_EQ(CachedCast<DerivedHandler>(c), dynamic_cast<DerivedHandler*>(c)) << "round " << round;
        }
    CachedCast<Touchable>(components[1])->touches = 1;
    EXPECT_EQ(static_cast<Handler*>(components[1])->touches, 1) << "the interface of that very component";

    // What answers through it: the first component of a class, and a handle to an interface.
    Touchable* handler = static_cast<Handler*>(components[1]);
    EXPECT_EQ(object->GetComponent<Touchable>(), handler);
    EXPECT_EQ(object->GetComponent<DerivedHandler>(), components[2]);
    EXPECT_EQ(object->GetComponent<Plain>(), components[0]);
    const Ref<Touchable> ref(handler);
    for (int round = 0; round < 2; ++round) EXPECT_EQ(ref.Get(), handler) << "round " << round;
    Destroy(components[1]);
    engine.Step(1.0 / 60);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(object->GetComponent<Touchable>(), static_cast<Touchable*>(static_cast<DerivedHandler*>(components[2])));
}

// Threads asking at once about classes none has asked about before all get dynamic_cast's answers: an answer
// is seen only whole. More classes than the cast remembers, so the ones past its list are cast every time.
struct Shape {
    virtual ~Shape() = default;
};
struct Round {
    virtual ~Round() = default;
    int radius = 0;
};
template <int N>
struct Kind : Shape, Round {};

TEST(CachedCastTest, ThreadsAskingAtOnceGetWholeAnswers) {
    std::vector<std::unique_ptr<Shape>> shapes;
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (shapes.push_back(std::make_unique<Kind<N>>()), ...);
    }(std::make_integer_sequence<int, 64>());
    shapes.push_back(std::make_unique<Shape>());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round)
                for (size_t i = 0; i < shapes.size(); ++i) {
                    Shape* shape = shapes[(i + static_cast<size_t>(t) * 7) % shapes.size()].get();
                    wrong += CachedCast<Round>(shape) != dynamic_cast<Round*>(shape);
                }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace engine
