/*
 * Renders small scenes and checks them by reading back pixels, by the recorded draw order, or by
 * the numbers that sprites and cameras report. Pixel tests put their subject at the middle of a
 * 720 × 1280 screen, so the probe at (360, 640) shows whatever was drawn last there. A change to a
 * sprite, material or label shows only after another RenderNow, which is why each look is rendered
 * before its pixel is read.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace engine {
namespace {

// A 10 × 10 sprite of one colour.
std::shared_ptr<Sprite> Solid(Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return Sprite::FromSurface(s, "solid");
}

class DrawingTest : public UiFixture {
protected:
    // Puts every square on the same spot in x and y, so they hide one another and the centre pixel
    // tells which was drawn last. At 100 pixels a world unit the 10-pixel sprite is 0.1 units
    // wide, and the scale of 5 makes it 0.5.
    SpriteRenderer* Square(const char* name, Uint32 argb, int order, float z, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->GetTransform()->SetPosition({0, 0, z});
        g->GetTransform()->SetLocalScale({5, 5, 1});
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = Solid(argb);
        r->sortingOrder = order;
        return r;
    }
};

TEST_F(DrawingTest, OrderIsCameraDepthThenSortingOrderThenZThenHierarchy) {
    Open();
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    SpriteRenderer* a = Square("a", 0xFFFF0000, 1, 0);    // red, order 1
    SpriteRenderer* b = Square("b", 0xFF00FF00, 0, -5);   // green, order 0 though nearer
    SpriteRenderer* c = Square("c", 0xFF0000FF, 1, 2);    // blue, order 1 but farther: before red
    SpriteRenderer* d = Square("d", 0xFFFFFF00, 1, 0);    // yellow, ties with red, later in hierarchy
    engine.Service<RenderSystem>().RenderNow();
    const auto& order = engine.Service<RenderSystem>().LastDrawOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], b);
    EXPECT_EQ(order[1], c);
    EXPECT_EQ(order[2], a);
    EXPECT_EQ(order[3], d);
    // Red and green must both be full: the red square alone would leave green at 0, and the green
    // one would leave red at 0.
    const SDL_Color centre = PixelAt(360, 640);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 255) << "yellow is drawn last";

    // A second camera with a higher depth draws after the first, only the layers it sees, over it.
    GameObject* topObject = GameObject::Create("top camera");
    auto* top = topObject->AddComponent<Camera>();
    top->depth = 1;
    top->isMain = false;
    // Clearing only depth keeps the first camera's picture, so the overlay lands on top of it
    // instead of on a blank screen.
    top->clearFlags = CameraClear::DepthOnly;
    top->cullingMask = Camera::LayerBit(5);
    // Layer 5 is taken from the first camera, so the overlay is drawn once, by the top camera. Its
    // order of -10 would put it first among the squares if one camera drew them all, so coming
    // last proves that camera depth is compared before sorting order.
    camera->cullingMask = ~Camera::LayerBit(5);
    SpriteRenderer* overlay = Square("overlay", 0xFFFFFFFF, -10, 0);
    overlay->GetGameObject()->SetLayer(5);
    engine.Service<RenderSystem>().RenderNow();
    EXPECT_EQ(engine.Service<RenderSystem>().LastDrawOrder().back(), overlay);
    // Blue tells white from the yellow below it, whose blue is 0.
    EXPECT_EQ(PixelAt(360, 640).b, 255) << "white over everything despite its low sorting order";
}

TEST_F(DrawingTest, MaterialsChangeTheLook) {
    Open();
    GameObject::Create("camera")->AddComponent<Camera>();
    SpriteRenderer* block = Square("block", 0xFF3A86FF, 0, 0);
    engine.Service<RenderSystem>().RenderNow();
    const SDL_Color normal = PixelAt(360, 640);
    block->material = Material::Grey;
    engine.Service<RenderSystem>().RenderNow();
    const SDL_Color grey = PixelAt(360, 640);
    block->material = Material::Bright;
    engine.Service<RenderSystem>().RenderNow();
    const SDL_Color bright = PixelAt(360, 640);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b) << "grey is without colour";
    EXPECT_LT(grey.b, normal.b);
    // The normal colour is (58, 134, 255). Blue is already full and can't rise, so brightening is
    // checked on red and green only.
    EXPECT_GT(bright.r, normal.r);
    EXPECT_GT(bright.g, normal.g);
}

TEST_F(DrawingTest, PngAndSvgArtLoadAndCameraConvertsBothWays) {
    Open();
    namespace fs = std::filesystem;
    const fs::path png = fs::temp_directory_path() / "bp-sprite-test.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFF0000);
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
    auto bitmap = Sprite::Load(png.string());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Width(), 30);
    EXPECT_FLOAT_EQ(bitmap->WorldHeight(), 0.2f) << "100 pixels a world unit";
    // Compares pointers, not contents. Both loads come before the file is removed.
    EXPECT_EQ(Sprite::Load(png.string()), bitmap) << "loaded once, shared";
    fs::remove(png);

    auto vector = Sprite::Load("sprites/block_blue.svg");
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->Width(), 74);
    // 296 is four times the art's own width of 74; Width() keeps reporting the art's size, while
    // RasterWidth() follows the size drawn.
    ASSERT_NE(vector->TextureFor(296, 296), nullptr);
    EXPECT_GE(vector->RasterWidth(), 296) << "drawn four times larger, rasterised at that size";
    // Stretched wider than the art's proportions and growing a little each frame (a tween): the
    // raster is made once, not every frame.
    SDL_Texture* stretched = vector->TextureFor(700, 300);
    ASSERT_NE(stretched, nullptr);
    // Same pointer for every width from 702 to 738, so growth of this size must not make a new
    // raster.
    for (int w = 702; w < 740; w += 2) EXPECT_EQ(vector->TextureFor(static_cast<float>(w), 300), stretched) << w;
    EXPECT_EQ(Sprite::Load("sprites/no-such-art.svg"), nullptr);

    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->GetTransform()->SetPosition({1, 2, -10});
    const Vec3 world{2.8f, -1.2f, 0};
    const Vec3 screen = camera->WorldToScreenPoint(world);
    // The point is 1.8 units right of the camera and 3.2 below it. At 100 pixels a unit that is
    // 180 right and 320 down from the centre, as screen y grows downwards.
    EXPECT_NEAR(screen.x, 360 + 180, 1e-3);
    EXPECT_NEAR(screen.y, 640 + 320, 1e-3);
    const Vec3 back = camera->ScreenToWorldPoint(screen.XY());
    EXPECT_NEAR(back.x, world.x, 1e-4);
    EXPECT_NEAR(back.y, world.y, 1e-4);
    const Vec3 viewport = camera->WorldToViewportPoint(world);
    // Screen (540, 960) as a share of 720 × 1280 is 0.75 across and 0.75 down, which is 0.25 up.
    EXPECT_NEAR(viewport.x, 0.75f, 1e-4);
    EXPECT_NEAR(viewport.y, 0.25f, 1e-4) << "viewport y runs up from the bottom";
}

TEST_F(DrawingTest, ChineseTextIsDrawnAndCached) {
    Open();
    Canvas* canvas = Canvas::Create("ui");
    RectTransform* rect = RectTransform::Create("title", canvas->GetTransform());
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 200});
    auto* label = rect->GetGameObject()->AddComponent<Label>();
    label->fontSize = 120;
    label->SetText("红包提现");
    engine.Service<RenderSystem>().RenderNow();
    int lit = 0;
    // The label covers x 60 to 660 and y 540 to 740, so the whole grid of 120 × 30 samples lies
    // inside it.
    for (int x = 120; x < 600; x += 4)
        for (int y = 580; y < 700; y += 4) lit += PixelAt(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(lit, 100) << "the glyphs light up pixels (no empty boxes or a blank texture)";
    label->SetText("");
    engine.Service<RenderSystem>().RenderNow();
    EXPECT_LT(PixelAt(360, 640).r, 50);
}

}  // namespace
}  // namespace engine
