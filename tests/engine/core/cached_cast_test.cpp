#include <gtest/gtest.h>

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
}

}  // namespace
}  // namespace engine
