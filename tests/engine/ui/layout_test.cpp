/*
 * Checks how a layout designed for 720 × 1280 maps to real screens: first the scale factor alone,
 * then anchored rectangles measured in screen pixels, then a canvas placed in a camera's world.
 * Canvas y runs up and screen y runs down, so a rectangle 20 below the top edge has an anchored y
 * of -20 but a screen yMin of +20 times the scale. Layout is updated before the first rectangles
 * are read.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace engine {
namespace {

TEST(CanvasScalerTest, ScaleFactorForScreens) {
    CanvasScaler scaler;
    struct Case {
        Vec2 screen;
        float match;
        ScreenMatchMode mode;
        float expected;
    };
    // The width and height ratios are weighed by the match value, or the mode picks one. For 1536
    // × 2048 they are 2.133 and 1.6: Expand takes the smaller, Shrink the larger. For 1440 × 1280
    // they are 2 and 1, and half way in log space is the square root of 2.
    const Case cases[] = {
        {{720, 1280}, 0, ScreenMatchMode::MatchWidthOrHeight, 1},
        {{1080, 2340}, 0, ScreenMatchMode::MatchWidthOrHeight, 1.5f},
        {{1080, 2340}, 1, ScreenMatchMode::MatchWidthOrHeight, 2340.0f / 1280},
        {{1440, 1280}, 0.5f, ScreenMatchMode::MatchWidthOrHeight, 1.41421356f},  // halfway in log space
        {{1536, 2048}, 0, ScreenMatchMode::Expand, 1.6f},
        {{1536, 2048}, 0, ScreenMatchMode::Shrink, 2048.0f / 720 > 1536.0f / 720 ? 1536.0f / 720 : 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        scaler.matchWidthOrHeight = c.match;
        scaler.screenMatchMode = c.mode;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.expected, 1e-4);
    }
}

// The parameter is the screen size in pixels.
class AnchorTest : public UiFixture, public ::testing::WithParamInterface<Vec2> {};

// A HUD laid out for 720 × 1280 keeps its corners on a taller, wider screen.
TEST_P(AnchorTest, AnchorsHoldAtEveryScreenSize) {
    const Vec2 screen = GetParam();
    Open(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Canvas* canvas = Canvas::Create("hud");
    RectTransform* topLeft = RectTransform::Create("settings", canvas->GetTransform());
    topLeft->Place({0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 80});
    RectTransform* bar = RectTransform::Create("bar", canvas->GetTransform());
    // The anchors span the full width, so the size of -40 is added to it: 720 - 40 = 680, centred,
    // leaves 20 on each side.
    bar->Place({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 120});
    RectTransform* centred = RectTransform::Create("card", canvas->GetTransform());
    centred->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    canvas->UpdateLayout();

    // 1 on the first screen and 1.5 on the second, where the height of 2340 is more than 1.5 ×
    // 1280, so the extra room must not shift the corners.
    const float k = screen.x / 720;  // match width
    const Rect settings = UiSystem::ScreenRectOf(*canvas, *topLeft);
    EXPECT_NEAR(settings.xMin, 20 * k, 0.5f);
    EXPECT_NEAR(settings.yMin, 20 * k, 0.5f);
    EXPECT_NEAR(settings.Width(), 100 * k, 0.5f);
    const Rect barRect = UiSystem::ScreenRectOf(*canvas, *bar);
    EXPECT_NEAR(barRect.xMin, 20 * k, 0.5f);
    EXPECT_NEAR(barRect.xMax, screen.x - 20 * k, 0.5f) << "stretched to the width less its margins";
    EXPECT_NEAR(barRect.yMin, 0, 0.5f);
    const Rect card = UiSystem::ScreenRectOf(*canvas, *centred);
    EXPECT_NEAR(card.Center().x, screen.x / 2, 0.5f);
    EXPECT_NEAR(card.Center().y, screen.y / 2, 0.5f);
    EXPECT_NEAR(card.Width(), 600 * k, 0.5f);

    // Moving by local position moves the anchored position, and the other way round.
    centred->SetLocalPosition({10, 30, 0});
    // The numbers are equal because the card's anchors and pivot are all at the centre.
    EXPECT_EQ(centred->AnchoredPosition(), Vec2(10, 30));
    topLeft->SetAnchoredPosition({40, -40});
    EXPECT_NEAR(UiSystem::ScreenRectOf(*canvas, *topLeft).xMin, 40 * k, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, AnchorTest, ::testing::Values(Vec2{720, 1280}, Vec2{1080, 2340}));

TEST_F(UiFixture, CameraCanvasLivesInTheCamerasWorld) {
    Open();
    GameObject* cameraObject = GameObject::Create("dialog camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    Canvas* canvas = Canvas::Create("dialogs", CanvasRenderMode::ScreenSpaceCamera, camera);
    RectTransform* card = RectTransform::Create("card", canvas->GetTransform());
    card->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 200});
    canvas->UpdateLayout();
    // 100 canvas units on a 720-wide design screen with orthographic size 6.4 is one world unit.
    EXPECT_NEAR(card->Position().x, 1, 1e-4);
    EXPECT_NEAR(card->Position().y, 0, 1e-4);
    Vec2 centre;
    ASSERT_TRUE(UiSystem::ScreenCentreOf(*card->GetGameObject(), centre));
    // 100 canvas units right of the centre: 360 + 100 = 460, with the height unchanged.
    EXPECT_NEAR(centre.x, 460, 0.5f);
    EXPECT_NEAR(centre.y, 640, 0.5f);
}

}  // namespace
}  // namespace engine
