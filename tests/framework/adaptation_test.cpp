// Screen adaptation on real headless screens of the shapes our players have: the camera keeps the
// design view visible, the canvas follows the narrower side, backgrounds fit the view.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "framework/adaptation_camera_2d.h"
#include "framework/adaptation_canvas.h"
#include "framework/adaptation_manager.h"
#include "tests/engine/ui/ui_test_fixture.h"
#include "framework/canvas_extensions.h"
#include "framework/safe_area.h"
#include "framework/singleton_registry.h"
#include "framework/sprite_adapter.h"

namespace VexFramework {
namespace {

using engine::Vec2;
using engine::Vec3;

// The singletons live outside the engine, so the registry is reset on both sides of each test.
// Otherwise a manager made in one test would still be found in the next.
class AdaptationTest : public engine::UiFixture {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAll();
        Open(720, 1280);
    }
    // The reverse order of SetUp: the engine shuts down while the singletons are still registered,
    // and only then are they dropped.
    void TearDown() override {
        engine::UiFixture::TearDown();
        SingletonRegistry::ResetAll();
    }
    // A screen of this many pixels from now on, as after a rotation or on another phone.
    void Screen(int width, int height) {
        // Only the display changes here; components that watch the screen notice in the next
        // Frame. A failed assertion in this helper ends the helper and not the test that called
        // it.
        Resize(width, height);
        ASSERT_EQ(engine::Camera::ScreenSize(), Vec2(width, height));
    }
};

TEST_F(AdaptationTest, CameraAndCanvasFollowTheScreenThroughPhonesAndRotation) {
    // The design view is 7.2 × 12.8 units. On 1080 × 2340 the full design width needs 7.2 × 2340 /
    // 1080 = 15.6 units of height, and the orthographic size is half of that, 7.8.
    Screen(1080, 2340);
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<AdaptationCamera2D>();
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    // Set to values the adaptation does not use, so the checks below prove it overwrites them.
    scaler->screenMatchMode = engine::ScreenMatchMode::Shrink;
    scaler->matchWidthOrHeight = 0.5f;
    canvas->GetGameObject()->AddComponent<AdaptationCanvas>();

    // Both adapt the moment they are made, before any frame.
    EXPECT_NEAR(camera->orthographicSize, 7.8f, 1e-4f);
    EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_EQ(scaler->referenceResolution, Vec2(720, 1280));
    // A weight of 0 scales the canvas by the screen width, 1 by its height.
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);

    // The expected state after the screen has changed and one frame has run.
    struct Case {
        int width, height;
        float orthographicSize, match;
        bool wide;
    };
    // In order, as one device moving between shapes: landscape keeps the last portrait weight.
    const std::vector<Case> cases = {
        {720, 1280, 6.4f, 0, false},
        {1536, 2048, 6.4f, 1, false},  // wider than the design: the design height fills the screen
        {1080, 1920, 6.4f, 0, false},  // exactly the design ratio: the height branch, width matched
        {2048, 1536, 12.8f * (0.75f / 0.5625f) / 2, 0, true},
        {2340, 1080, 6.4f, 0, true},
        {1280, 720, 6.4f, 0, true},  // r equal to the design ratio: the second landscape branch
        {1536, 2048, 6.4f, 1, false},
        {2340, 1080, 6.4f, 1, true},
        {1080, 2340, 7.8f, 0, false},  // narrower: the design width fills the screen
    };
    // The order of the rows matters: 2340 × 1080 appears twice and expects a weight of 0 after a
    // narrow portrait but 1 after 1536 × 2048. In landscape the short side over the long one is
    // compared with the design's 0.5625: 1536 / 2048 = 0.75 is larger and gives 12.8 × (0.75 /
    // 0.5625) / 2, about 8.53, while 1080 / 2340 is smaller and stays at 6.4.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        Screen(c.width, c.height);
        Frame();
        // No manager is placed in this scene; the adapting components work through the shared one.
        const AdaptationManager* manager = AdaptationManager::Instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->screenSize, Vec2(c.width, c.height));
        EXPECT_FLOAT_EQ(manager->actualRatio, static_cast<float>(c.width) / c.height);
        EXPECT_EQ(manager->wideMode, c.wide);
        EXPECT_NEAR(camera->orthographicSize, c.orthographicSize, 1e-4f);
        // The weights are whole numbers that a float holds exactly, so no tolerance is needed.
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    }
}

TEST_F(AdaptationTest, ManagerPlacedInASceneRefreshesWhenItsResizeTypeSays) {
    // The numbers are running totals of how often the event was raised since the object was made,
    // not counts for each step.
    struct Case {
        ResizeType type;
        int afterEnable, afterFirstFrame, afterSteadyFrame, afterReEnable, afterScreenChange;
    };
    // With OnEnable, switching the component off and on raises the event again but a new screen
    // does not. OnStart raises it once in all. OnScreenChange ignores the switching and answers
    // the new screen.
    const std::vector<Case> cases = {
        {ResizeType::OnEnable, 1, 1, 1, 2, 2},
        {ResizeType::OnStart, 0, 1, 1, 1, 1},
        {ResizeType::OnScreenChange, 0, 1, 1, 1, 2},  // the first frame always counts as a change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each round places its own manager, so the one known from the round before has to be
        // forgotten first.
        SingletonRegistry::ResetAll();
        Screen(720, 1280);
        engine::GameObject* object = engine::GameObject::Create("Placed");
        // Kept inactive while the component is added, so the design size, the resize type and the
        // listener are in place before anything reacts to being enabled. Otherwise the first event
        // would be missed.
        object->SetActive(false);
        auto* manager = object->AddComponent<AdaptationManager>();
        manager->defaultWidth = 750;
        manager->defaultHeight = 1334;
        manager->resizeType = c.type;
        int raised = 0;
        manager->onScreenResize.Add([&raised] { ++raised; });

        object->SetActive(true);
        EXPECT_EQ(AdaptationManager::Instance(), manager) << "found in the scene, not made anew";
        // The design size set above is used, 750 / 1334 or about 0.562, and not the 720 × 1280 of
        // the other tests.
        EXPECT_FLOAT_EQ(manager->defaultRatio, 750.0f / 1334.0f) << "ready without OnCreate";
        EXPECT_FLOAT_EQ(manager->actualRatio, 720.0f / 1280.0f);
        EXPECT_EQ(raised, c.afterEnable);
        Frame();
        EXPECT_EQ(raised, c.afterFirstFrame);
        Frame();
        EXPECT_EQ(raised, c.afterSteadyFrame);
        // Both calls come between two frames, so any event counted here was raised directly by the
        // enabling.
        manager->SetEnabled(false);
        manager->SetEnabled(true);
        EXPECT_EQ(raised, c.afterReEnable);
        Screen(1080, 2340);
        Frame();
        EXPECT_EQ(raised, c.afterScreenChange);
        // Destruction takes effect in the frame that follows. The manager has to be gone before
        // the round ends, because its listener refers to this round's counter.
        engine::Destroy(object);
        Frame();
    }
}

TEST_F(AdaptationTest, DestroyedComponentsAreNoLongerCalled) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* adapter = cameraObject->AddComponent<AdaptationCamera2D>();
    AdaptationManager* manager = AdaptationManager::Instance();
    // Checked first, so that the empty list after the destruction proves a removal and not that
    // nobody had ever registered.
    ASSERT_TRUE(manager->onScreenResize.HasReceivers());
    // Only the adapter goes; the camera and its object stay, so the camera can still be examined.
    engine::Destroy(adapter);
    Frame();
    EXPECT_FALSE(manager->onScreenResize.HasReceivers());
    // A marker value: an adapter still being called would set 7.8 on the new screen.
    camera->orthographicSize = 1;
    Screen(1080, 2340);
    Frame();
    EXPECT_EQ(camera->orthographicSize, 1);
}

TEST_F(AdaptationTest, SafeAreaAnchorsTheRectangleToTheSafePart) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    engine::RectTransform* panel = engine::RectTransform::Create("Panel", canvas->GetTransform());
    // Anchors that differ from the expected result, so the component must have set them itself. It
    // does so as soon as it is added, with no frame in between.
    panel->Place({0.2f, 0.2f}, {0.4f, 0.4f}, {0.5f, 0.5f}, {}, {});
    panel->GetGameObject()->AddComponent<SafeArea>();
    EXPECT_EQ(panel->AnchorMin(), Vec2(0, 0)) << "the desktop's safe area is the whole screen";
    EXPECT_EQ(panel->AnchorMax(), Vec2(1, 1));

    struct Case {
        engine::Rect safe;
        Vec2 screen, min, max;
    };
    // The safe rectangle is given by its edges in pixels, with y counted from the bottom. Each
    // edge is divided by the screen side: a 102-pixel home bar on 2340 gives a lower anchor of
    // about 0.044, and a top edge at 2214 gives about 0.946.
    const std::vector<Case> cases = {
        {{0, 0, 1080, 2340}, {1080, 2340}, {0, 0}, {1, 1}},
        {{0, 102, 1080, 2214}, {1080, 2340}, {0, 102.0f / 2340}, {1, 2214.0f / 2340}},  // notch and home bar
        {{132, 63, 2208, 1080}, {2340, 1080}, {132.0f / 2340, 63.0f / 1080}, {2208.0f / 2340, 1}},  // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.safe.xMin << ", " << c.safe.yMin);
        // Fit takes the safe area and the screen as arguments, so phone shapes can be tried while
        // the display stays at 720 × 1280.
        SafeArea::Fit(*panel, c.safe, c.screen);
        EXPECT_FLOAT_EQ(panel->AnchorMin().x, c.min.x);
        EXPECT_FLOAT_EQ(panel->AnchorMin().y, c.min.y);
        EXPECT_FLOAT_EQ(panel->AnchorMax().x, c.max.x);
        EXPECT_FLOAT_EQ(panel->AnchorMax().y, c.max.y);
    }
}

// A plain sprite of this many pixels (100 make a world unit).
std::shared_ptr<engine::Sprite> SpriteOf(int width, int height) {
    // The pixels are left unpainted, since only the size of the sprite matters to the fit.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    return engine::Sprite::FromSurface(surface, "test");
}

TEST_F(AdaptationTest, SpriteAdapterFitsEachMemberToTheView) {
    // 720 × 1280 at size 6.4: the view is 7.2 × 12.8 units (ratio 0.5625).
    const auto square = SpriteOf(100, 100);  // wider than the view
    // Half a unit by two. Filling the width takes 7.2 / 0.5 = 14.4 and makes it 28.8 units high;
    // showing all of it takes 12.8 / 2 = 6.4 and makes it 3.2 wide.
    const auto tall = SpriteOf(50, 200);     // narrower than the view
    struct Case {
        std::shared_ptr<engine::Sprite> sprite;
        EFillModel model;
        float scale;
    };
    const std::vector<Case> cases = {
        {square, EFillModel::Full, 12.8f},      // covers: fits the height, overflows the sides
        {square, EFillModel::ShowAll, 7.2f},    // all visible: fits the width
        {square, EFillModel::WithWidth, 7.2f},
        {square, EFillModel::WithHeight, 12.8f},
        {tall, EFillModel::Full, 14.4f},        // fits the width, overflows top and bottom
        {tall, EFillModel::ShowAll, 6.4f},
    };

    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    // Inactive until the members are listed; they have to be there when the adapter is created.
    cameraObject->SetActive(false);
    cameraObject->AddComponent<engine::Camera>();
    auto* adapter = cameraObject->AddComponent<SpriteAdapter>();
    std::vector<engine::SpriteRenderer*> renderers;
    for (const Case& c : cases) {
        auto* renderer = engine::GameObject::Create("Background")->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = c.sprite;
        renderer->GetTransform()->SetLocalScale({2, 2, 2});  // the fit does not depend on the start scale
        // Added in the order of the cases, so the same index finds the case, the member and its
        // renderer.
        adapter->Members.push_back({renderer, c.model});
        renderers.push_back(renderer);
    }
    cameraObject->SetActive(true);  // the fit happens at creation

    // The first pass sees the fit made on activation, the second the one after a full frame. A fit
    // that built on the scale already set would drift between the two.
    for (int frame = 0; frame < 2; ++frame) {
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "member " << i << ", frame " << frame);
            const Vec3 s = renderers[i]->GetTransform()->LocalScale();
            EXPECT_NEAR(s.x, cases[i].scale, 1e-4f);
            EXPECT_NEAR(s.y, cases[i].scale, 1e-4f);
            EXPECT_NEAR(s.z, cases[i].scale, 1e-4f);
        }
        Frame();  // late update adapts again: a fitted sprite stays as it is
    }
    // Index 4 is the tall sprite with Full: 0.5 × 14.4 = 7.2 units wide, exactly the view, and 2 ×
    // 14.4 = 28.8 high.
    const engine::Rect bounds = renderers[4]->WorldBounds();
    EXPECT_NEAR(bounds.Width(), 7.2f, 1e-4f);
    EXPECT_GT(bounds.Height(), 12.8f);
}

TEST_F(AdaptationTest, WorldToCanvasGivesCanvasUnitsFromTheCentre) {
    Screen(1080, 1920);  // 1.5 pixels per canvas unit: the canvas stays 720 × 1280
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    engine::GameObject* mainObject = engine::GameObject::Create("Main");
    mainObject->AddComponent<engine::Camera>();
    engine::GameObject* otherObject = engine::GameObject::Create("Other");
    otherObject->GetTransform()->SetPosition({1, 2, 0});
    auto* other = otherObject->AddComponent<engine::Camera>();
    // Two cameras exist from here on, and a null camera has to mean the main one, although this
    // one was made later.
    other->isMain = false;
    // Half the height of the main camera's view, so one world unit spans 200 canvas units instead
    // of 100.
    other->orthographicSize = 3.2f;

    struct Case {
        engine::Camera* camera;
        Vec3 world;
        Vec2 canvasPoint;
    };
    // For the other camera the offset from its own position counts: (2.8 - 1, 5.2 - 2) is (1.8,
    // 3.2) units, and at 200 canvas units each that is the corner (360, 640).
    const std::vector<Case> cases = {
        {nullptr, {0, 0, 0}, {0, 0}},
        {nullptr, {3.6f, 6.4f, 0}, {360, 640}},  // top right corner of the view
        {nullptr, {-1.8f, -3.2f, 5}, {-180, -320}},  // depth plays no part
        {other, {1, 2, 0}, {0, 0}},
        {other, {2.8f, 5.2f, 0}, {360, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.world.x << ", " << c.world.y << (c.camera ? " other" : " main"));
        const Vec2 p = CanvasExtensions::WorldToCanvas(canvas, c.world, c.camera);
        EXPECT_NEAR(p.x, c.canvasPoint.x, 1e-2f);
        EXPECT_NEAR(p.y, c.canvasPoint.y, 1e-2f);
    }
}

TEST_F(AdaptationTest, RootCanvasIsTheOutermostAboveTheRectangle) {
    engine::Canvas* root = engine::Canvas::Create("Root");
    engine::RectTransform* inner = engine::RectTransform::Create("Inner", root->GetTransform());
    // A nested canvas between the button and the root: a search that stopped at the first canvas
    // it met would return this one.
    inner->GetGameObject()->AddComponent<engine::Canvas>();
    engine::RectTransform* button = engine::RectTransform::Create("Button", inner);
    EXPECT_EQ(CanvasExtensions::GetRootCanvas(button), root);
    // The rectangle that carries the root canvas counts as well, not only those below it.
    EXPECT_EQ(CanvasExtensions::GetRootCanvas(root->Rect()), root);
    // With no parent and no canvas of its own there is nothing to find, and the answer is null.
    engine::RectTransform* loose = engine::RectTransform::Create("Loose", nullptr);
    EXPECT_EQ(CanvasExtensions::GetRootCanvas(loose), nullptr);
}

}  // namespace
}  // namespace VexFramework
