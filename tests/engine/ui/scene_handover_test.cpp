// A scene change and the art loaded by the scene left: a scene that hands its art over (a launcher
// showing the next scene's background) keeps its sprites loaded until the next scene is built, so the
// next takes them up as they are; any other scene's sprites go with it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/render/raster_cache.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace engine {
namespace {

const std::string SHARED = "sprites/block_blue.svg";
const std::string OWN = "sprites/block_green.svg";

class SceneHandoverTest : public UiFixture {
protected:
    void SetUp() override {
        Open();
        RasterCache::SetFolder({});  // every load rasterises: nothing comes back but a live sprite
        Sprite::ClearCache();
    }
    void TearDown() override {
        Sprite::ClearCache();
        UiFixture::TearDown();
    }
    static std::shared_ptr<Sprite> Show(const std::string& path) {
        auto* renderer = GameObject::Create(path)->AddComponent<SpriteRenderer>();
        renderer->sprite = Sprite::Load(path);
        return renderer->sprite;
    }
};

TEST_F(SceneHandoverTest, OnlyAHandingOverSceneKeepsItsArtForTheNextScene) {
    for (const auto handover : {SceneManager::Handover::Art, SceneManager::Handover::Nothing}) {
        SCOPED_TRACE(handover == SceneManager::Handover::Art ? "hands its art over" : "hands nothing over");
        std::weak_ptr<Sprite> firstShared, firstOwn;
        bool ownGoneAtNextBuild = false;
        std::shared_ptr<Sprite> nextShared;
        SceneManager scenes;
        scenes.SetArtHold([] { return Sprite::HoldLoaded(); });
        scenes.AddScene("Launcher", [&] {
            firstShared = Show(SHARED);
            firstOwn = Show(OWN);
        }, handover);
        scenes.AddScene("Next", [&] {
            ownGoneAtNextBuild = firstOwn.expired();
            nextShared = Show(SHARED);
        });
        scenes.LoadSceneNow(0);
        ASSERT_FALSE(firstShared.expired());
        scenes.LoadSceneNow(1);

        const bool art = handover == SceneManager::Handover::Art;
        EXPECT_EQ(nextShared == firstShared.lock(), art) << "the next scene shows the very sprite only when handed over";
        EXPECT_EQ(ownGoneAtNextBuild, !art);
        EXPECT_TRUE(firstOwn.expired()) << "what the next scene did not take up is let go once it is built";
        engine.world.UnloadScene();
        engine.world.FlushDestroys(0);
        Sprite::ClearCache();
    }
}

}  // namespace
}  // namespace engine
